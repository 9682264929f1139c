// The journal of a batch: every run written down the moment it ends, so that
// an interrupted or failed batch keeps what finished and --resume runs only
// what is missing. It lives beside the batch's CSV ("<csv>.journal") while the
// batch goes and is removed once every output is complete.
//
// A text file of lines, each ending with " #" and the FNV-1a hash of what
// precedes it (8 hex digits), so that a line cut by a crash or changed by hand
// is seen for what it is:
//
//   mochila-experimentos diario 1
//   versao <the program's version>
//   ajuste <key = value>            one per setting that shapes a result
//   trajetorias <1|0>               whether each run's improvements follow it
//   instancia <k> <fingerprint> <csv name>
//   inicio                          the end of the header, written whole
//   otimo <k> <n> <value> <bound> <proven> <feasible value> <bound> <proven>
//         <seconds> <optimal set in hex, 4 items a digit, or ->
//   execucao <task> <method> <seed> <fo> <peso> <seconds> <evaluations>
//            <distance> <status> <failure status> <failure message> <count>
//            [<evaluations>:<seconds>:<fo>]...
//
// Names are written with every byte outside '!'..'~', and '%', as %XX. Each
// run's line is written at once (a killed process keeps it) and the file is
// synced to disk at least every half second, at each instance's end and on an
// interrupt.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/batch.h"
#include "engine/reference_optimum.h"

struct journal_instance {
    std::string csv_name;
    std::string fingerprint;  // instance_fingerprint
};

// What a journal is a journal of: the same for the batch that resumes it.
struct journal_header {
    std::string version;
    std::vector<std::string> settings;  // "key = value", in order
    bool trajectories = false;
    std::vector<journal_instance> instances;
};

// Why a journal could not be read, made or removed: a sentence without the
// program's name, and the system's error number when one caused it (the
// caller words its reason).
struct journal_failure {
    std::string what;
    int errnum = 0;
};

struct journal_contents {
    journal_header header;
    std::map<std::size_t, reference_optimum> optima;  // by instance
    std::map<long long, run_result> runs;             // by task, with its method's name below
    std::map<long long, std::string> methods;
    int unreadable = 0;    // lines after the header whose check failed (run again)
    long long length = 0;  // bytes up to the end of the last whole line
};

// Reads path. False when it cannot be read or its header is not a
// journal's; a line cut at the end is left out of length.
bool read_journal(const std::string& path, journal_contents& contents, journal_failure& failure);

// The first difference between the journal's header and the batch's, as a
// sentence ("runs = 30 nele, runs = 10 agora"); "" when they agree. A journal
// with trajectories serves a batch without them, not the other way round.
std::string journal_mismatch(const journal_header& journal, const journal_header& batch);

// An open journal. Runs are added from the batch's worker threads.
struct run_journal {
    std::string path;
    int fd = -1;
    std::mutex lock;
    std::atomic<long long> runs{0};  // run lines in the file, those of before included
    std::chrono::steady_clock::time_point synced;
    int write_errno = 0;  // the first write that failed; the batch goes on without it

    run_journal() = default;
    run_journal(const run_journal&) = delete;
    run_journal& operator=(const run_journal&) = delete;
    ~run_journal();
};

// A new journal at path with this header, made whole under a temporary name
// first; refused when path exists, and when another batch holds it.
bool create_journal(const std::string& path, const journal_header& header, run_journal& journal,
                    journal_failure& failure);
// Goes on writing the journal read into contents: a line cut at its end is
// dropped first.
bool reopen_journal(const std::string& path, const journal_contents& contents, run_journal& journal,
                    journal_failure& failure);

void journal_optimum(run_journal& journal, std::size_t instance, const reference_optimum& optimum);
void journal_run(run_journal& journal, const run_result& run, const std::string& method);
// Everything written so far on disk.
void sync_journal(run_journal& journal);
// Synced and closed; then, for a batch that completed, removed.
void close_journal(run_journal& journal);
bool remove_journal(run_journal& journal, journal_failure& failure);

// The journal beside a file: "<path>.journal".
std::string journal_path(const std::string& beside);

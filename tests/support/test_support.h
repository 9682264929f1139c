// Shared helpers for the tests: capturing the console, scripted input, a
// scratch directory, and child processes: a function of the library or the
// real binaries, run in it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/run_context.h"

// Sends the console to a string and reads replies from a script for the life
// of the object, with the menu's reporter; puts the thread's console back
// afterwards.
class console_capture {
  public:
    explicit console_capture(const std::string& input = "");
    ~console_capture();
    console_capture(const console_capture&) = delete;
    console_capture& operator=(const console_capture&) = delete;
    const std::string& output() const { return output_; }
    void clear() { output_.clear(); }
    // What is left of the scripted input.
    std::string remaining_input();
    run_reporter& report() { return context_->report(); }

  private:
    std::string output_;
    std::string input_;
    std::FILE* in_ = nullptr;
    std::unique_ptr<run_context> context_;
};

// A fresh directory under the system's temporary folder, removed with its
// contents on destruction.
class scratch_dir {
  public:
    scratch_dir();
    ~scratch_dir();
    scratch_dir(const scratch_dir&) = delete;
    scratch_dir& operator=(const scratch_dir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& contents) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // The two instance files, one integer per line.
    void write_instance(const std::vector<int>& weights, const std::vector<int>& benefits) const;

  private:
    std::string path_;
};

// How a child process ended and what it wrote.
struct program_result {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or -1 when killed by a signal
    int signal = 0;   // the signal that killed it, or 0
};

// What a child process starts with, where its standard output goes, and how
// long it may take.
struct run_options {
    // The folder it starts in; empty: this process's.
    std::string working_dir;
    // Its standard input.
    std::string input;
    // Variables set for it alone, over this process's environment.
    std::vector<std::pair<std::string, std::string>> environment;
    // A file to write instead of the captured text (out is then empty).
    std::string stdout_path;
    // Standard error to that same file, as a shell's >file 2>&1 sends it.
    bool stderr_with_stdout = false;
    // That file opened for reading only, so that every write to standard
    // output fails; standard error, when with it, appends to the file.
    bool stdout_read_only = false;
    // A pipe whose reader went away before the run started.
    bool reader_gone = false;
    // Above 0, only this many of the last bytes of the output are kept.
    std::size_t keep_last = 0;
    // Above 0, an alarm ends a run that hangs after this many seconds.
    unsigned watchdog_seconds = 0;
    // At 0 or above, the run's largest file (ulimit -f) in bytes; standard
    // error then goes through a pipe, which the limit does not bound.
    long long file_size_limit = -1;
    // Above 0, the run's address space (ulimit -v) in bytes.
    unsigned long long address_space_limit = 0;
    // Standard descriptors (0, 1, 2) it starts with closed, as a shell's >&-.
    std::vector<int> closed;
};

// An address space limit (RLIMIT_AS) cannot be set under the address
// sanitizer, which reserves far more than any such limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitizer = true;
#else
constexpr bool address_sanitizer = false;
#endif

// Runs body in a forked child set up as options say, and exits with what it
// returns (125 when it throws). When once_ready is given and the child calls
// tell_parent_ready, the parent calls once_ready with the child's pid (to
// signal it, say) before it reads the output and waits for the end; a child
// should tell before it writes more than a pipe holds.
program_result run_in_child(const std::function<int()>& body, const run_options& options = {},
                            const std::function<void(int pid)>& once_ready = nullptr);

// Tells the parent of run_in_child that the child is ready.
void tell_parent_ready();

// Runs a program in dir with these arguments and standard input (in place of
// the options' folder and input), started as a shell would start it (SIGPIPE
// at its default) whatever this program does. It is ready, for once_ready,
// when it is about to start.
program_result run_binary(const std::string& binary, const std::vector<std::string>& args,
                          const scratch_dir& dir, const std::string& input,
                          const run_options& options = {},
                          const std::function<void(int pid)>& once_ready = nullptr);

// Runs the mochila binary in dir with the given standard input.
program_result run_mochila(const scratch_dir& dir, const std::string& input,
                           const run_options& options = {});

// Integers joined one per line, with a final line end.
std::string lines_of(const std::vector<int>& values);

// Makes a directory; 0 on success.
int mkdir_for_test(const std::string& path);

// Reads a whole file; empty when it cannot be read.
std::string read_text_file(const std::string& path);

// Whether a process has ended within about two seconds. A zombie counts as
// ended: where the system's first process does not reap orphans, a killed
// grandchild stays one.
bool process_gone(int pid);

// The batch's side of its journal (engine/journal.h): made before the first
// run, or read back and checked by --resume; the optimum and the runs of
// each instance taken from it when there; removed once the batch completes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "commands/batch_options.h"
#include "engine/batch.h"
#include "engine/instance_set.h"
#include "engine/journal.h"
#include "engine/reference_optimum.h"

struct batch_journal {
    run_journal file;
    journal_contents before;  // what a resumed batch found; empty otherwise
    long long resumed = 0;    // runs of the shard taken from it
};

// Opens the journal beside the batch's CSV, when it writes one (path empty:
// none). With --resume the one there is read and must be this batch's (a
// batch without one runs whole); without it, one there is refused, so that
// no finished run is lost. Returns 0, or the status of a refusal after its
// message.
int open_batch_journal(const experiment_options& options, const std::string& path,
                       const batch_config& config, const std::vector<batch_instance>& instances,
                       batch_journal& journal);

// Instance i's optimum: the journal's, or solved now and written to it.
reference_optimum journaled_optimum(batch_journal& journal, std::size_t i,
                                    const batch_instance& entry, double seconds);

// Once the batch is over with this status: a complete batch's journal is
// removed; otherwise it is kept and standard error says what it holds.
void close_batch_journal(batch_journal& journal, int status, bool incomplete);

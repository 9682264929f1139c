// Silent, repeatable runs of the menu's methods, many seeds at a time, spread
// over threads with results that do not depend on how many there are.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/progress.h"
#include "methods/starts.h"
#include "mochila/run.h"
#include "model/instance.h"
#include "model/method_descriptor.h"
#include "runtime/evaluations.h"

struct run_journal;

struct batch_config {
    // Every method the program knows (the CSV has a column for each of their
    // parameters), and those that run, in the order run.
    const method_list* all_methods = nullptr;
    std::vector<const method_descriptor*> methods;
    start_kind start = start_kind::greedy;
    int runs = 30;
    std::uint32_t first_seed = 1000;
    int threads = 1;
    parameter_values values;  // by the columns of the methods' parameter rows
    // The grid is instances x methods x runs, in that order; this instance's
    // runs are its tasks task_offset, task_offset + 1, ... and only those with
    // task mod shard_count = shard_index - 1 are run.
    long long task_offset = 0;
    int shard_index = 1;
    int shard_count = 1;
    // The rest of what the CSV records of the grid: its instances, and the
    // exact solver's limit, which shapes an optimum it stops before proving.
    long long instance_count = 1;
    double exact_seconds = 60.0;
    // Told of each run's start and end, when given.
    progress_monitor* progress = nullptr;
    // Once it has passed no run starts; the runs not started are left out,
    // so that results[i] holds the first runs of method i only.
    const batch_deadline* deadline = nullptr;
    run_limits limits;
    // When set (n entries), each run's distance to it is measured and its
    // solution released, so a batch keeps O(runs) memory, not O(runs * n).
    const std::vector<int>* reference = nullptr;
    // Runs that finished before, by task (a resumed batch): taken as they
    // are, not run again.
    const std::map<long long, run_result>* finished = nullptr;
    // When set, each run is written to it as soon as it ends (engine/journal.h).
    run_journal* journal = nullptr;
};

// How many of this instance's runs fall in the config's shard.
long long shard_task_count(const batch_config& config);

// results[i] holds the runs of config.methods[i] in the shard, seeds
// ascending (all of them, seeds first_seed + k, without a shard), those of
// config.finished among them. Worker
// threads are silent and read no input. A run that fails stops the batch and
// ends it here (run_exit, or memory_exhausted for an allocation), with
// failed_method and failed_seed set.
std::vector<std::vector<run_result>> run_batch(const instance& inst, const batch_config& config,
                                               const method_descriptor*& failed_method,
                                               std::uint32_t& failed_seed);

// How many runs of every_run failed (run_result::failure_status) and, when
// some did, the others into counted, as every output but the CSV shows them;
// counted is left empty when none failed.
long long count_failed_runs(const std::vector<std::vector<run_result>>& every_run,
                            std::vector<std::vector<run_result>>& counted);

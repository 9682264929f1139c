// What the command line sets for a batch besides its outputs: where the
// instances come from, the grid of runs, their budgets and the limits of the
// whole batch. The outputs read them to settle their own options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "instances/formats.h"
#include "methods/starts.h"
#include "model/instance.h"
#include "model/method_descriptor.h"

struct batch_settings {
    std::vector<std::string> instance_paths;  // --instance, in order; empty: the two files
    const instance_format* format = nullptr;  // --format, a row of the program's; nullptr: detected
    bool strict = false;
    double exact_seconds = 60.0;
    bool optimum_only = false;
    std::string weights_path = default_weights_file;
    std::string benefits_path = default_benefits_file;
    int n = default_item_count;
    int capacity = default_capacity;
    // Of the program's list; empty: every method of it, in its order.
    std::vector<const method_descriptor*> methods;
    start_kind start = start_kind::greedy;
    int runs = 30;
    std::uint32_t seed = 1000;
    int threads = 0;                    // 0: one per hardware thread
    long long budget_evaluations = -1;  // none when negative
    double budget_seconds = -1.0;       // none when negative
    bool restarts = false;
    double max_seconds = 0.0;  // --max-seconds; 0: no limit
    bool progress = false;     // --progress: plain progress lines off a terminal
    // The methods' parameters (every row of the list, at its default unless
    // given) and the slice of the grid this process runs.
    parameter_values values;
    int shard_index = 1;  // --shard I/N, 1 <= I <= N
    int shard_count = 1;
    bool resume = false;  // --resume: the runs of the batch's journal are not run again
    // The batch as its study file records it (cli/config_file.h): every
    // option given, with all that shape a result written out; and the lines
    // of it that shape a result, which a resumed batch must share with its
    // journal. Empty when nothing parsed a command line.
    std::string study_options;
    std::vector<std::string> study_identity;
    // merge: the shards joined (0 for a batch), and whether they were run
    // without --log, so that no run has its trajectory.
    int merged_shards = 0;
    bool no_trajectories = false;
};

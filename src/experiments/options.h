// The command line of the experiments program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/instance.h"
#include "core/method_descriptor.h"
#include "experiments/batch.h"
#include "experiments/generate_command.h"
#include "experiments/statistics_output.h"
#include "instances/instance_data.h"
#include "methods/starts.h"

namespace CLI {
class App;
}

struct experiment_options {
    std::vector<std::string> instance_paths;  // --instance, in order; empty: the two files
    instance_format format = instance_format::automatic;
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
    int threads = 0;  // 0: one per hardware thread
    std::string csv_path;
    long long budget_evaluations = -1;  // none when negative
    double budget_seconds = -1.0;       // none when negative
    bool restarts = false;
    std::string log_path;  // the trajectories' folder; none when empty
    double max_seconds = 0.0;  // --max-seconds; 0: no limit
    bool progress = false;     // --progress: plain progress lines off a terminal
    // The methods' parameters (every row of the list, at its default unless
    // given) and the slice of the grid this process runs.
    parameter_values values;
    int shard_index = 1;  // --shard I/N, 1 <= I <= N
    int shard_count = 1;
    statistics_options stats;  // --stats, --stats-csv, --cd-data, --stats-by, --alpha
    // --report: the batch's page in this folder; --plots-dir: its gnuplot scripts.
    std::string report_dir;
    std::string plots_dir;
    bool help = false;
    bool version = false;
    bool generate = false;  // the generate subcommand, with its options below
    generate_options generator;
};

// Parses the arguments after the program's name, for a program that knows
// these methods. On a bad option or value returns false with a message for
// the user in error.
bool parse_options(const std::vector<std::string>& args, const method_list& methods,
                   experiment_options& options, std::string& error);

// The text of --help, laid out for 80 columns, with the defaults above.
std::string usage_text(const method_list& methods);
// The text of generate --help.
std::string generate_usage_text();
// Lays out the help of another command of the program (run-one, merge) as
// --help's: 80 columns, in Portuguese.
void use_help_layout(CLI::App& app);
// The line of --version.
const char* version_text();

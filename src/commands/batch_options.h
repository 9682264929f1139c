// The command line of the batch: the program's own options (instances, runs,
// exact optimum, progress, help), then each output's and each method's
// parameters, and the generate subcommand's.
#pragma once

#include <string>
#include <vector>

#include "cli/config_file.h"
#include "cli/option_set.h"
#include "commands/generate_command.h"
#include "commands/program_parts.h"
#include "engine/batch_settings.h"
#include "outputs/batch_output.h"

struct experiment_options : batch_settings {
    // One of each output of the program's list, holding its own options.
    output_set outputs;
    bool help = false;
    bool version = false;
    bool generate = false;  // the generate subcommand, with its options below
    generate_options generator;
    // Warnings of the parse, each a line for standard error ("aviso: ...").
    std::vector<std::string> warnings;
    // Set before the parse: the options of the commands run as methods, taken
    // out of the arguments first (commands/program.cpp), for the study file.
    std::vector<config_entry> external_entries;
};

// Parses the arguments after the program's name, for a program made of these
// parts. On a bad option or value returns false with a message for the user
// in error.
bool parse_options(const std::vector<std::string>& args, const program_parts& parts,
                   experiment_options& options, std::string& error);

// The keys of a study file (cli/config_file.h) that shape a result: the
// instances, the grid, the budgets, the exact solver's limit and every
// parameter of these methods; a resumed batch and merged shards share them.
std::vector<std::string> shaping_keys(const method_list& methods);

// The options that bound each run, the same rows in the batch and in run-one:
// --budget-evaluations, --budget-seconds (none when negative) and --restarts,
// in this group of the help.
void declare_budget_options(option_set& declared, const std::string& group, long long& evaluations,
                            double& seconds, bool& restarts);
// The refusal of --restarts without a budget; "" when they agree.
std::string budget_conflict(long long evaluations, double seconds, bool restarts);
// The user's message for CLI11's ArgumentMismatch, from its text: an option
// without its value, or a flag given one.
std::string mismatch_message(const std::string& message);

// Help text from the formats' rows: their names ("single, collection ou
// two-files"), with their words ("single (arquivo unico), ..."), and the
// formats a file given with --instance may be in ("arquivo unico ou de
// colecao").
std::string format_names(const format_list& formats);
std::string format_choices(const format_list& formats);
std::string one_file_formats(const format_list& formats);

// --external, --external-param and --external-time: name, value, help, for
// the help of the batch and of run-one.
struct option_help {
    std::string name;
    std::string value_name;
    std::string help;
};
std::vector<option_help> external_option_help();

// The text of --help, laid out for 80 columns, with the defaults above.
std::string usage_text(const program_parts& parts);
// The text of generate --help.
std::string generate_usage_text();
// The line of --version.
const char* version_text();

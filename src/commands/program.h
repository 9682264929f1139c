// The whole experiments program: options, instances, optima, batches, tables,
// summary, CSV; and the generate, run-one and merge subcommands. It runs the
// methods it is given: the built-in ones, and any a caller adds.
#pragma once

#include <string>
#include <vector>

#include "commands/program_parts.h"

// Runs with the arguments after the program's name and returns the exit
// status: 0; 1 when a file fails (unreadable, malformed, too large, a warning
// under --strict, the CSV or generate's output) or a run fails; 2 for a bad
// option, or a list of methods that cannot be used (method_list_error).
int run_experiments(const std::vector<std::string>& args, const program_parts& parts);

// The program's main: standard streams, interrupt clean-up, the console, and
// run_experiments on the arguments. The list outlives the call.
int batch_main(int argc, char** argv, const program_parts& parts);

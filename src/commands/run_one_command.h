// mochila-experimentos run-one: one run of one method for a tuner, which
// prints the cost to minimise and nothing else on standard output.
#pragma once

#include <string>
#include <vector>

#include "commands/program_parts.h"

// The arguments after "run-one". Prints the cost (the gap to the proven
// optimum in percent, or minus the objective when no optimum is proven) and
// a line end; returns 0, or 1 with a message on standard error. The method
// is one of methods, with their parameters as options.
int run_one_command(const std::vector<std::string>& args, const program_parts& parts);

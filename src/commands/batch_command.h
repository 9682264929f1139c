// The batch itself: its instances read, its outputs checked and opened, each
// instance's optimum and runs, every output told of each, and at the end the
// outputs completed, or abandoned when anything failed.
#pragma once

#include <string>
#include <vector>

#include "commands/batch_options.h"
#include "commands/program_parts.h"

// Returns the exit status: 0, 1 when a file or a run fails, 2 for an output
// that is one of the inputs, 3 when --max-seconds ran out (what finished is
// written and marked).
int run_batch_command(const experiment_options& options, const program_parts& parts,
                      const std::vector<std::string>& args);

// Every error goes to standard error under the program's name, so that
// standard output holds the results alone.
void report_error(const char* format, ...) __attribute__((format(printf, 1, 2)));

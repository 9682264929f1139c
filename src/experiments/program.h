// The whole experiments program: options, instance, optima, batch, table, CSV.
#pragma once

#include <string>
#include <vector>

// Runs with the arguments after the program's name and returns the exit
// status: 0, 1 when a file fails, 2 for a bad option or an instance too large.
int run_experiments(const std::vector<std::string>& args);

// Running the real experiments binary in a scratch directory.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "commands/program_parts.h"
#include "support/test_support.h"
#include "support/text.h"

// Runs mochila-experimentos in dir with these arguments and no standard input.
program_result run_experiments_binary(const scratch_dir& dir, const std::vector<std::string>& args,
                                      const run_options& options = {});

// The batch program made of these parts, run by batch_main in a child
// process started in dir, with no standard input.
program_result run_batch_program(const program_parts& parts, const scratch_dir& dir,
                                 const std::vector<std::string>& args);

// Starts mochila-experimentos in dir with args (standard output thrown
// away), waits until a name starting with prefix appears in dir and then
// settle_seconds more (for the runs to be under way), sends it signal and
// waits for its end. signalled is false when the name never came within
// timeout_seconds; the program is then killed. options set its environment
// and limits; its standard output goes nowhere all the same.
struct signalled_run {
    program_result result;
    bool signalled = false;
};
signalled_run signal_experiments_when(const scratch_dir& dir, const std::vector<std::string>& args,
                                      const std::string& prefix, int signal,
                                      double settle_seconds = 0, double timeout_seconds = 60,
                                      run_options options = {});
// The same, once ready() holds (polled every few milliseconds).
signalled_run signal_experiments_once(const scratch_dir& dir, const std::vector<std::string>& args,
                                      const std::function<bool()>& ready, int signal,
                                      double settle_seconds = 0, double timeout_seconds = 60,
                                      run_options options = {});

// The names in a folder, sorted, without "." and "..".
std::vector<std::string> folder_entries(const std::string& path);

// The trajectories of a batch as files: one tidy CSV for any tool, and the
// layout of IOHexperimenter's analyzer logger from version 0.3.3 on (JSON
// meta-data with "evaluations raw_y" data files), which IOHanalyzer loads
// by its automatic detection and by its default loader.
//
// Under the log folder:
//
//   trajectories.csv
//       run_id,method,instance,seed,evaluations,seconds,best
//       one row per logged point of every run (logged_points in
//       analysis/trajectory.h): each improvement of the best so far, then the
//       run's end when it is not an improvement. Runs in the order given.
//   ioh/<method>/IOHprofiler_f<k>_<function>.json
//       the meta-data of one method on instance k, one JSON object:
//         version "0.3.3", suite "mochila", function_id k, function_name
//         "<function>", maximization true, algorithm {name "<method>", info
//         "mochila-experimentos"}, attributes ["evaluations", "raw_y"],
//         run_attributes ["seed"], and scenarios, a list of one scenario:
//         dimension <items>, path to the data file (relative to the .json),
//         runs: per run {instance 1, evals <evaluations>, best {evals <first
//         evaluation at the final best>, y <final best>}, seed <seed>}, in
//         the order of the data file's runs (the problem instance is always
//         1: the runs repeat one instance).
//   ioh/<method>/data_f<k>_<function>/IOHprofiler_f<k>_DIM<items>.dat
//       per run a line "evaluations raw_y", then one line "<evaluations>
//       <best>" per logged point, separated by single spaces; each run's block
//       ends at its last evaluation, as the format asks for the expected
//       running time.
//
// k is the instance's position in the list given, from 1. <function> is
// function_name below: only letters, digits and '-', so that no name carries
// an extension (.csv, .txt) that a reader takes for another format.
#pragma once

#include <string>
#include <vector>

#include "analysis/trajectory.h"

struct logged_instance {
    std::string name;  // as in the CSV
    int items = 0;     // the problem's dimension
};

// A name as it may appear in a file name and in the meta-data: letters,
// digits and '-', anything else made '-'; "sem-nome" for an empty name.
std::string log_name(const std::string& name);

// The function names of the instances, in their order: of each instance's
// name, the pieces between '+' and ':' (two files, a collection and its
// instance) without their folders and without a final extension of letters,
// joined by '-' and made a log_name; a name that an earlier instance already
// has gets "-f<k>" added, so that no two instances share one.
std::vector<std::string> function_names(const std::vector<logged_instance>& instances);

// "run_id,method,instance,seed,evaluations,seconds,best" and the rows above.
std::string trajectories_csv(const std::vector<run_trajectory>& runs);

// The meta-data and the data file of the given runs, all of one method on
// instance number function_id (from 1), named function.
std::string ioh_json_text(const std::string& method, int function_id, const std::string& function,
                          int items, const std::vector<const run_trajectory*>& runs);
std::string ioh_dat_text(const std::vector<const run_trajectory*>& runs);

// The files relative to the log folder.
std::string ioh_json_path(const std::string& method, int function_id, const std::string& function);
std::string ioh_dat_path(const std::string& method, int function_id, const std::string& function,
                         int items);

// Writes every file above under folder, making the folders it needs. Returns
// an empty string, or a message in Portuguese naming the file that could not
// be written or the run whose instance is not in instances.
std::string write_trajectory_logs(const std::string& folder, const std::vector<run_trajectory>& runs,
                                  const std::vector<logged_instance>& instances);

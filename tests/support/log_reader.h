// Readers of the trajectory logs that know only the documented layouts, not
// the writer.
//
// The IOHprofiler layout as IOHexperimenter writes it from version 0.3.3 on,
// with the rules by which IOHanalyzer tells formats apart:
//   - a meta-data file is any file whose name ends in ".json" or ".info"; a
//     .info file belongs to the older layout, which is told apart by the first
//     line of its data files and by the .csv and .txt files around it, so a
//     folder of this layout holds .json ones only;
//   - each is one JSON object with "version" (0.3.3 or later: the folder is
//     then read as this layout whatever else it holds), "suite",
//     "function_id" (an integer), "function_name", "maximization" (a
//     boolean), "algorithm" {"name", "info"}, "attributes" (the data files'
//     columns, "evaluations" and "raw_y" first, so that evaluations are read
//     and not counted 1, 2, 3...), "run_attributes" (keys every run has) and
//     "scenarios": per dimension "dimension", "path" (the data file, relative
//     to the .json) and "runs", each with "instance", "evals" (its
//     evaluations) and "best" {"evals", "y"};
//   - files named IOHprofiler_f<id>_<name>.json and
//     data_f<id>_<name>/IOHprofiler_f<id>_DIM<dimension>.dat, <name> the
//     function name;
//   - a data file holds one block per run, in the order of "runs": a header
//     line (its first field holds no digit) naming the attributes, then lines
//     of as many numbers, separated by single spaces; evaluations rise and,
//     when maximising, raw_y never falls; each block ends at its run's last
//     evaluation with its best.
// And the tidy CSV. Every departure is reported as "file[:line]: what".
#pragma once

#include <map>
#include <string>
#include <vector>

struct logged_row {
    long long evaluations = 0;
    long long best = 0;
};

struct ioh_run {
    long long instance = 0;
    long long evaluations = 0;       // "evals"
    long long best_evaluations = 0;  // "best" "evals"
    long long best = 0;              // "best" "y"
    std::map<std::string, std::string> attributes;  // of run_attributes, as written
    std::vector<logged_row> rows;    // from the data file
};

// One scenario of a meta-data file: one function, dimension and algorithm.
struct ioh_set {
    std::string meta_file;  // relative to the folder read
    std::string version;
    std::string suite;
    long long function_id = 0;
    std::string function_name;
    bool maximization = false;
    std::string algorithm;
    std::string algorithm_info;
    std::vector<std::string> attributes;
    std::vector<std::string> run_attributes;
    long long dimension = 0;
    std::string data_file;  // relative to the folder read
    std::vector<ioh_run> runs;
};

// Every meta-data file under folder, in path order.
std::vector<ioh_set> read_ioh_folder(const std::string& folder, std::vector<std::string>& errors);

struct csv_run {
    int run_id = 0;
    std::string method;
    std::string instance;
    unsigned long seed = 0;
    std::vector<logged_row> rows;
    std::vector<double> seconds;
};

// The runs of trajectories.csv in the order of their first row; a run's rows
// must follow each other, with evaluations rising and best never falling.
std::vector<csv_run> read_trajectories_csv(const std::string& path, std::vector<std::string>& errors);

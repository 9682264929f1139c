// The batch's statistical comparison of the methods (--stats, --stats-csv,
// --cd-data): per instance, the tests on the runs' final objectives; across
// instances, the tests on each method's mean or median per instance.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/comparison.h"
#include "engine/batch.h"
#include "outputs/batch_output.h"
#include "outputs/output_file.h"

enum class stats_summary { mean, median };

struct statistics_options {
    bool print = false;    // --stats: the text after each table and after the summary
    std::string csv_path;  // --stats-csv; empty: no file
    std::string cd_path;   // --cd-data; empty: no file
    stats_summary by = stats_summary::mean;
    double alpha = 0.05;
};

// Reads --stats-by's value; returns the message for one it refuses, or "".
std::string parse_stats_by(const std::string& text, stats_summary& by);

// The refusal for options that cannot go together, or "". by_or_alpha_given:
// --stats-by or --alpha was on the command line and nothing (the page
// neither) compares; sharded: --shard I/N with N > 1.
std::string statistics_options_error(const statistics_options& options, bool by_or_alpha_given,
                                     bool optimum_only, bool sharded);

// Whether the batch has anything to compute.
bool statistics_wanted(const statistics_options& options);

// What the comparisons keep over a batch: the files, opened before the runs
// (output_file.h: each replaces its destination only once complete), and each
// method's summary per instance for the comparison across them.
struct statistics_state {
    statistics_options options;
    std::vector<std::string> methods;
    std::vector<std::vector<double>> scores;  // scores[i][m]: method m on complete instance i
    output_file csv;                          // open when options.csv_path is set
    output_file cd;                           // open when options.cd_path is set
};

// Opens the files of options, refusing one that is one of inputs. Returns
// false with the error; what was opened is then abandoned.
bool open_statistics(const statistics_options& options, const std::vector<std::string>& methods,
                     const std::vector<std::string>& inputs, statistics_state& state,
                     output_error& error);

// The runs' final objectives (values[m][k]: run k of method m) as the tests
// on one instance read them: each is its place among the distinct values, so
// that order and ties are those of the exact objectives, which a double would
// blur past 2^53. The tests use only order and ties.
std::vector<std::vector<double>> ranked_objectives(
    const std::vector<std::vector<run_result>>& results);

// The comparison of one instance's runs (results[m][k]: run k of method m),
// printed under the instance's table with --stats and written to the CSV.
// Only a complete instance, every run of every method done, takes part in the
// comparison across instances.
instance_comparison add_instance_statistics(statistics_state& state, const std::string& label,
                                            const std::string& csv_name,
                                            const std::vector<std::vector<run_result>>& results,
                                            bool complete);

// The comparison across the complete instances added so far: printed with
// --stats (with fewer than two, only that it needs two), written to the CSV
// and the diagram's data file.
across_comparison finish_statistics(statistics_state& state);

// Finishes the files (commit_output). Returns false with the error of the
// first that fails; the others are still finished.
bool commit_statistics(statistics_state& state, output_error& error);

// A method's summary on one instance: the mean or the median of its runs' fo.
double summarize_runs(const std::vector<run_result>& runs, stats_summary by);

// The comparisons as an output: --stats on the console, --stats-csv and
// --cd-data as files; --stats-by and --alpha shape them and the page's.
class statistics_output final : public batch_output {
  public:
    void declare(option_set& options, const method_list& methods) override;
    std::string settle(const batch_settings& settings, const output_set& outputs) override;
    bool wanted() const override { return statistics_wanted(options_); }
    std::vector<output_destination> destinations() const override;
    bool open(const batch_plan& plan, output_error& error) override;
    void instance_done(const instance_view& view) override;
    bool finish(const batch_end& end, output_error& error) override;
    bool commit(const batch_end& end, output_error& error) override;
    void abandon() override;

    const statistics_options& options() const { return options_; }

  private:
    statistics_options options_;
    bool by_or_alpha_given_ = false;
    statistics_state state_;
};

std::unique_ptr<batch_output> make_statistics_output();

// The batch's console tables (per instance: its optima, a table per method;
// over all instances: a summary per method), as an output, and the pieces
// that merge prints the same way.
#pragma once

#include <string>
#include <vector>

#include "engine/batch.h"
#include "engine/instance_set.h"
#include "engine/reference_optimum.h"
#include "outputs/batch_output.h"

struct method_summary {
    int runs = 0;
    wide_int best = 0;
    wide_int worst = 0;
    double mean = 0.0;
    double stddev = 0.0;       // sample standard deviation; 0 for a single run
    bool has_gap = false;      // the gap is undefined when the optimum is 0
    double gap_percent = 0.0;  // (optimum - mean) / |optimum| * 100
    bool has_bound_gap = false;
    double bound_gap_percent = 0.0;  // the same against the upper bound
    int reached = 0;           // runs whose fo reaches the optimum (the best value when unproven)
    double mean_seconds = 0.0;
    double mean_evaluations = 0.0;  // see runtime/evaluations.h
    bool has_distance = false;
    double mean_distance = 0.0;  // flips from the optimal set found
};

// The optimum a file gives, checked against the best feasible benefit (it is
// a feasible benefit too): "367, igual ao melhor beneficio viavel". The page
// names the benefit with its accents.
std::string known_optimum_text(long long known, const exact_result& feasible,
                               const char* benefit = "beneficio viavel");

// A count in at most 6 characters: whole up to 999999, then with one decimal
// in millions (M), billions (G) and on (T, P, E): 1234567 is "1.2M".
std::string compact_count(double count);

method_summary summarize(const std::vector<run_result>& runs, long long optimum,
                         long long upper_bound);

// The lines about an instance: its size, both optima (or their bounds when
// unproven), the optimum its file gives checked against them, and the time
// the solvers took.
void print_instance(const batch_instance& entry, const reference_optimum& optimum);
// The parameters that differ from the menu's, of the methods that run, as
// options: "--sa-cooling 0.9 --ga-mutation 0.1"; empty when none does.
std::string changed_parameters(const batch_config& config);
// Those of the methods that run, all of them when not only_changed.
std::string parameter_options(const batch_config& config, bool only_changed);
// The lines about the runs to come.
void print_runs(const batch_config& config);
// The comparison table, one row per method, 80 columns wide while the values
// fit their columns; and, when the optimum is not proven, each method's gap to
// the upper bound.
void print_table(const batch_config& config, const reference_optimum& optimum,
                 const std::vector<std::vector<run_result>>& results);

// "ea-py 2 de 10; greedy 1 de 10": the runs that failed per method, of
// those that ran; "" when none did.
std::string failed_run_counts(const batch_config& config,
                              const std::vector<std::vector<run_result>>& every_run);
// Under the table, when some runs failed: how many per method, and why the
// first of each failed.
void print_failed_runs(const batch_config& config,
                       const std::vector<std::vector<run_result>>& every_run);
// What each method counts as one evaluation, from its descriptor, and what
// the batch's start counts when a method makes one; for the page in UTF-8,
// and after the console's tables without accents.
std::string start_evaluation_text(const batch_config& config);
void print_evaluation_costs(const batch_config& config);

// One line per method over every instance of the batch.
struct overall_summary {
    int instances = 0;
    int gaps = 0;  // instances with a gap
    double gap_sum = 0.0;
    double bound_gap_sum = 0.0;
    long long reached = 0;
    long long runs = 0;
    double seconds = 0.0;
    double evaluations = 0.0;
    double distance = 0.0;
};

// Adds one instance's results to totals (one entry per method of config).
void add_to_overall(const std::vector<std::vector<run_result>>& results,
                    const reference_optimum& optimum, std::vector<overall_summary>& totals);
void print_overall(const batch_config& config, const std::vector<overall_summary>& totals);

// The tables on standard output: before each instance's runs its lines, after
// them its table, and the summary over the instances at the end. Always
// wanted; under --optimum-only only the instances' lines.
class console_tables final : public batch_output {
  public:
    std::string settle(const batch_settings& settings, const output_set& outputs) override;
    bool wanted() const override { return true; }
    void begin_instance(const instance_view& view) override;
    void instance_done(const instance_view& view) override;
    bool finish(const batch_end& end, output_error& error) override;

  private:
    bool optimum_only_ = false;
    int shown_ = 0;  // instances begun
    std::vector<overall_summary> totals_;
};

std::unique_ptr<batch_output> make_console_tables();

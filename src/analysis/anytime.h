// How quickly each method gets close to the optimum, from the trajectories of
// its runs: the expected running time to a target, the fraction of runs that
// reach it, and the best objective after fixed numbers of evaluations.
//
// All of it reads a run through logged_points (analysis/trajectory.h), as the
// log files do. A target of p percent on an instance with optimum z is the
// smallest objective within p percent of z: z - floor(z * p / 100), worked in
// integers so that a run exactly p percent away reaches it. A run reaches a
// target at the evaluations of its first point at or above it.
//
// The expected running time (ERT) of a target is the standard estimate of the
// evaluations needed to reach it if runs were restarted until one does: the
// evaluations of every run until it reached the target, or all its
// evaluations when it did not, summed and divided by the number of runs that
// reached it; infinite when none did.
#pragma once

#include <string>
#include <vector>

#include "analysis/trajectory.h"

struct instance_optimum {
    std::string instance;
    wide_int optimum = 0;
};

struct target_result {
    double percent = 0.0;  // the gap allowed, in percent of the optimum
    wide_int target = 0;  // the smallest objective that reaches it
    int successes = 0;
    double success_rate = 0.0;  // successes / runs
    double ert = 0.0;           // in evaluations; +infinity when no run reached the target
};

struct budget_result {
    long long budget = 0;  // evaluations
    int runs = 0;          // runs with a point by then (the others had not evaluated yet)
    double mean_best = 0.0;    // NaN when runs is 0
    double median_best = 0.0;  // NaN when runs is 0
};

struct anytime_summary {
    std::string method;
    std::string instance;
    wide_int optimum = 0;
    // False when no optimum was given for the instance: the best objective of
    // any run of any method on it stands in.
    bool optimum_known = true;
    int runs = 0;
    double mean_evaluations = 0.0;
    std::vector<target_result> targets;
    std::vector<budget_result> budgets;
};

// The smallest objective within percent of optimum (see above). Percentages
// are taken to a millionth of a percent; an optimum of 0 or less is its own
// only target.
wide_int target_objective(wide_int optimum, double percent);

// Each instance of the runs with its optimum: the one given, or the best
// objective of any run on it when none is given.
std::vector<instance_optimum> reference_optima(const std::vector<run_trajectory>& runs,
                                               const std::vector<instance_optimum>& optima);

// How far best falls short of optimum, in percent of it; 0 at or above it.
// An optimum of 0 or less counts a shortfall as 100.
double gap_percent(wide_int optimum, wide_int best);

// The evaluations at which points first reach target, or false.
bool first_hit(const std::vector<trajectory_point>& points, wide_int target, long long& evaluations);

// The p-quantile (0 <= p <= 1) of sorted values, interpolated linearly
// between order statistics (the median of an even count is the mean of the two
// middle values); NaN for no values.
double quantile_of_sorted(const std::vector<double>& sorted, double p);

// Powers of ten from 10 up to the most evaluations of any run, the four
// largest of them; at least {10}.
std::vector<long long> default_budgets(const std::vector<run_trajectory>& runs);

// One summary per instance and method that have runs, instances in the order
// they first appear and methods within each in the order they first appear.
std::vector<anytime_summary> summarise_anytime(const std::vector<run_trajectory>& runs,
                                               const std::vector<instance_optimum>& optima,
                                               const std::vector<double>& target_percents = {0, 1, 5},
                                               const std::vector<long long>& budgets = {});

// Per instance, a table of the targets (ERT and the percentage of runs that
// reached each) and one of the mean best objective at each budget; methods
// are rows. Fits 80 columns for three targets and four budgets.
std::string format_anytime(const std::vector<anytime_summary>& summaries);

// "instance,method,optimum,optimum_known,runs,mean_evaluations,target_percent,
// target,successes,success_rate,ert" and one row per summary and target; an
// infinite ERT is written "inf".
std::string anytime_targets_csv(const std::vector<anytime_summary>& summaries);

// "instance,method,budget,runs,mean_best,median_best" and one row per summary
// and budget; undefined values are empty fields.
std::string anytime_budgets_csv(const std::vector<anytime_summary>& summaries);

// The course of one run: each time its best objective so far improved, with
// the evaluations and seconds spent until then. The anytime analysis and the
// log files are made from these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mochila/wide.h"

struct trajectory_point {
    long long evaluations = 0;  // evaluations spent, the improving one included
    double seconds = 0.0;
    wide_int best = 0;  // the best objective so far
};

struct run_trajectory {
    int run_id = 0;  // unique within a batch
    std::string method;
    std::string instance;
    std::uint32_t seed = 0;
    long long evaluations = 0;  // evaluations of the whole run
    double seconds = 0.0;       // length of the whole run
    wide_int final_objective = 0;
    // Strictly increasing in evaluations and in best.
    std::vector<trajectory_point> improvements;
};

// Appends (evaluations, seconds, value) when value beats the best so far (or
// there is none yet); returns whether it did. A later point at fewer
// evaluations than the last one is refused the same way, so that the order
// above always holds.
bool record_improvement(run_trajectory& run, long long evaluations, double seconds, wide_int value);

// The points as the log files write them: the improvements, then the run's
// end when that is not already the last improvement. The end is at the run's
// evaluations and seconds (never fewer than the last improvement's) with the
// larger of the final objective and the last improvement, so that the values
// stay a best so far even if a run reports a final objective below it. A run
// without improvements gives the end alone.
std::vector<trajectory_point> logged_points(const run_trajectory& run);

// The best so far after the given evaluations among points in increasing
// order of evaluations (logged_points): the last point at or before them, or
// false when there is none by then.
bool best_at(const std::vector<trajectory_point>& points, long long evaluations, wide_int& best);

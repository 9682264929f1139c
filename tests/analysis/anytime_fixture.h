// Trajectories small enough to work out by hand, shared by the anytime tests.
#pragma once

#include <string>
#include <vector>

#include "analysis/trajectory.h"

// A run of method on instance with the given improvements (evaluations, best)
// and end; seconds are a thousandth of the evaluations.
run_trajectory hand_run(int id, const std::string& method, const std::string& instance,
                        std::vector<std::pair<long long, wide_int>> improvements, long long evaluations,
                        wide_int final_objective);

// Three runs of "tabu" on "peso50" (optimum 100):
//   run 1: (1, 80) (5, 95) (20, 100), 50 evaluations
//   run 2: (1, 90) (10, 99), 40 evaluations
//   run 3: (1, 70) (30, 96), 60 evaluations
std::vector<run_trajectory> three_tabu_runs();

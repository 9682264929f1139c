// Exact optima of an instance by dynamic programming over weights: the
// yardstick against which the heuristics' results are measured.
#pragma once

#include <vector>

// The weight programme keeps one entry per total weight; above this sum of the
// weights its table would not fit in memory.
constexpr long long max_dp_weight_sum = 10000000;

// Largest benefit of a set whose total weight is at most capacity. Needs
// non-negative weights whose sum is at most max_dp_weight_sum.
long long best_feasible_benefit(int n, const std::vector<int>& weights,
                                const std::vector<int>& benefits, long long capacity);

// Largest objective the methods can reach: over every total weight w from 0 to
// the sum of the weights, the largest benefit of a set of weight w minus
// penalty * max(w - capacity, 0). Needs the same as above, and an instance
// whose weight sum fits the table.
long long best_penalised_objective(int n, const std::vector<int>& weights,
                                   const std::vector<int>& benefits, long long capacity,
                                   long long penalty);

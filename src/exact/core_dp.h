// Exact 0-1 knapsack by dynamic programming over an expanding core.
//
// The items are partitioned by efficiency p/w around the break item (the first
// that no longer fits when taking the most efficient first) by weighted
// selection; the ranges either side stay unsorted until the core reaches them.
// Starting from the break solution, a list of undominated (weight, profit)
// states grows by one item at a time, alternately one after the break that a
// state may add and one before it that a state may remove. A state is dropped
// once its bound cannot beat the incumbent z: under capacity, its profit plus
// the room left at the next addable item's efficiency; over capacity, its
// profit minus the excess at the next removable item's efficiency. Items are
// left out of the core altogether when the Dantzig bound with the item forced
// to the other side is no better than z. The search ends when no state is
// left or z reaches the global bound: Dantzig's, lowered by a Lagrangian
// cardinality bound (bounds.h) once the states grow numerous. Then too, each
// state is paired with the best single item outside the core, which often
// completes an exact fill early in the correlated families.
//
// Each state carries the changes of its latest 64 steps; the optimal set is
// rebuilt from those and, for older steps, by replaying the steps towards the
// state before them, so memory stays O(n + states). The states are capped
// (exact_parameters::max_states) and the clock is read once a step and every
// 16,384 states: on either limit the answer is the incumbent, a real set,
// with the largest bound of the live states, proven false.
//
// When every profit equals its weight (subset sum) the capacity is first
// filled exactly if it can be (subset_sum.h), which proves the set optimal;
// only otherwise does the programme run. When a sample shows the items to be
// copies of few kinds (same weight and profit), the programme runs on
// bundles of 1, 2, 4, ... copies of each kind instead of on the copies.
#pragma once

#include <cstdint>
#include <vector>

#include "exact/exact_result.h"

// Best benefit of a set whose weight is at most capacity.
exact_result solve_feasible(const std::vector<int>& weights, const std::vector<int>& benefits,
                            std::int64_t capacity, const exact_parameters& params);

// The same on 64-bit weights and benefits (non-negative, with sums that fit),
// for callers that add items of their own.
exact_result solve_feasible_wide(const std::vector<std::int64_t>& weights,
                                 const std::vector<std::int64_t>& benefits,
                                 std::int64_t capacity, const exact_parameters& params);

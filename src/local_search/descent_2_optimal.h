// Best-improvement descent over every pair of distinct items flipped together.
#pragma once

#include <vector>

#include "model/instance.h"
#include "model/method_descriptor.h"

// It has no parameters.
void descent_2_optimal(const instance& inst, run_state& state);
method_descriptor descent_2_method();

// The best pair flip of s, as the descent's pass finds it: the first pair (i <
// j, in order) of the largest delta; nothing_recorded for fewer than two items.
// peso is the weight of s. Books the n(n - 1) / 2 evaluations of the pass.
// In 64-bit arithmetic: for an instance within it.
struct pair_flip {
    long long delta;
    int i;
    int j;
};
pair_flip best_pair_flip(const instance& inst, const std::vector<int>& s, long long peso);

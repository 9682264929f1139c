// Best-improvement single-flip descent over a shuffled sample of the items.
#pragma once

#include <vector>

void descent_1_optimal(int n, std::vector<int>& s, const std::vector<int>& benefits,
                       const std::vector<int>& weights, int capacity, int penalty, int& peso,
                       int& fo, double sample_fraction);

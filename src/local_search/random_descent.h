// First-improvement descent on random single flips; stops after iter_max + 1
// samples in a row without improvement.
#pragma once

#include <vector>

void random_descent(int n, std::vector<int>& s, const std::vector<int>& benefits,
                    const std::vector<int>& weights, int capacity, int penalty, int& peso, int& fo,
                    int iter_max);

// Repeated randomised constructions; the best ever found is kept across calls.
#pragma once

#include <vector>

void grasp(int n, std::vector<int>& s, const std::vector<int>& benefits,
           const std::vector<int>& weights, int capacity, int penalty, int& peso, int& fo,
           int& inviabilidade, std::vector<int>& grasp_best, int& grasp_best_fo);

// Tabu search over single flips with aspiration; traces each iteration to a file.
#pragma once

#include <vector>

constexpr const char* tabu_trace_file = "valordefoBT.out";

// trace_path names the trace file; nullptr writes none (silent runs).
void tabu_search(int n, std::vector<int>& s, const std::vector<int>& benefits,
                 const std::vector<int>& weights, int capacity, int penalty, int& peso, int& fo,
                 int& inviabilidade, int tabu_size, int bt_max,
                 const char* trace_path = tabu_trace_file);

// Tabu search over single flips with aspiration; traces each iteration to a file.
#pragma once

#include <vector>

#include "metaheuristics/tabu_list.h"
#include "model/instance.h"
#include "model/method_descriptor.h"

constexpr const char* tabu_trace_file = "valordefoBT.out";

struct tabu_parameters {
    int tabu_size = 7;
    int bt_max = 20;  // iterations in a row without a new best that end it
    // The trace file; nullptr writes none. A run that is not shown (a
    // batch's) writes none either.
    const char* trace_path = tabu_trace_file;
};

// Pauses after its report; fails after a pause when the trace file cannot be
// written.
void tabu_search(const instance& inst, run_state& state, const tabu_parameters& params,
                 run_reporter& report);

// --tabu-size and --tabu-bt-max. A program may name another trace file, or
// none with "", by the text value "tabu_trace" (no option: the menu's file is
// fixed).
method_descriptor tabu_method();

// Evaluates every single flip (printing each delta) and returns the best
// admissible one: not tabu, or tabu but leading strictly above fo_star. Ties go
// to the lowest index. best_pos and best_bit (the item's value after the flip)
// are written only when some move is admissible; otherwise the result is
// nothing_recorded (lowest_objective<wide_int> in the wide form). s is left as it came.
long long best_neighbour(std::vector<int>& s, int n, long long peso,
                         const std::vector<int>& weights, const std::vector<int>& benefits,
                         long long penalty, long long capacity, long long fo, long long fo_star,
                         int& best_pos, int& best_bit, const tabu_list& head);
wide_int best_neighbour(std::vector<int>& s, int n, long long peso,
                        const std::vector<int>& weights, const std::vector<int>& benefits,
                        long long penalty, long long capacity, wide_int fo, wide_int fo_star,
                        int& best_pos, int& best_bit, const tabu_list& head);

// A solution is a 0/1 vector over the items, scored by its benefit minus a
// penalty on the weight over the capacity; infeasible vectors are allowed.
#pragma once

#include <vector>

#include "mochila/evaluations.h"

// "Nothing recorded yet" for a best objective or move, and "not evaluated yet,
// run the loop once".
constexpr long long nothing_recorded = -9223372036854775807;
constexpr long long force_one_pass = 9223372036854775807;

long long total_weight(const std::vector<int>& s, int n, const std::vector<int>& weights);
// One evaluation (mochila/evaluations.h).
long long objective(const std::vector<int>& s, int n, const std::vector<int>& benefits,
                    long long inviabilidade, long long penalty);
// The benefit of the items in s, which is no evaluation.
long long benefit_sum(const std::vector<int>& s, int n, const std::vector<int>& benefits);

// The moves below are defined here, inline, because the searches call them in
// their innermost loops: out of line they cost several times the arithmetic.

inline long long excess(long long peso, long long capacity) {
    return peso > capacity ? peso - capacity : 0;
}

inline void flip(std::vector<int>& s, int i) {
    s[i] = s[i] ? 0 : 1;
}

// Change of peso by a flip that leaves the item with value bit.
inline long long weight_change(int w, int bit) {
    return bit ? w : -w;
}

inline long long signed_benefit(const std::vector<int>& s, int j, const std::vector<int>& benefits) {
    return s[j] ? benefits[j] : -benefits[j];
}

// Change of fo by flipping item j, computed after the flip from the weight
// before it; constant time.
inline long long flip_delta(const std::vector<int>& s, int j, const std::vector<int>& benefits,
                            const std::vector<int>& weights, long long capacity, long long penalty,
                            long long peso) {
    count_evaluation();
    long long after = peso + weight_change(weights[j], s[j]);
    return signed_benefit(s, j, benefits) + penalty * excess(peso, capacity) -
           penalty * excess(after, capacity);
}

// The same for two distinct items i and j, both already flipped.
inline long long pair_flip_delta(const std::vector<int>& s, int i, int j,
                                 const std::vector<int>& benefits, const std::vector<int>& weights,
                                 long long capacity, long long penalty, long long peso) {
    count_evaluation();
    long long after = peso + weight_change(weights[j], s[j]) + weight_change(weights[i], s[i]);
    return signed_benefit(s, j, benefits) + signed_benefit(s, i, benefits) +
           penalty * excess(peso, capacity) - penalty * excess(after, capacity);
}

// Books a flip of item j (or i and j) already made in s.
inline void book_flip(const std::vector<int>& s, int j, long long delta,
                      const std::vector<int>& weights, long long& fo, long long& peso) {
    fo += delta;
    peso += weight_change(weights[j], s[j]);
    note_solution(s, fo);
}

inline void book_pair_flip(const std::vector<int>& s, int i, int j, long long delta,
                           const std::vector<int>& weights, long long& fo, long long& peso) {
    fo += delta;
    peso += weight_change(weights[i], s[i]) + weight_change(weights[j], s[j]);
    note_solution(s, fo);
}

// Takes a move whose delta is known: flips item j (or i and j) and books the
// change on fo and peso.
inline void apply_flip(std::vector<int>& s, int j, long long delta,
                       const std::vector<int>& weights, long long& fo, long long& peso) {
    flip(s, j);
    book_flip(s, j, delta, weights, fo, peso);
}

inline void apply_pair_flip(std::vector<int>& s, int i, int j, long long delta,
                            const std::vector<int>& weights, long long& fo, long long& peso) {
    flip(s, i);
    flip(s, j);
    book_pair_flip(s, i, j, delta, weights, fo, peso);
}

void print_solution(const std::vector<int>& s, int n);
// "peso dos objetos = .. inviabilidade = .." as the starts and several
// methods report a solution.
void print_weight_line(long long peso, long long inviabilidade);
// The five-line closing report of the descents, VND, VNS and the genetic algorithm.
void print_result_block(const char* title, long long fo, long long peso, long long capacity);

// A solution is a 0/1 vector over the items, scored by its benefit minus a
// penalty on the weight over the capacity; infeasible vectors are allowed.
#pragma once

#include <vector>

#include "mochila/evaluations.h"
#include "mochila/wide.h"

// "Nothing recorded yet" for a best objective or move, and "not evaluated yet,
// run the loop once".
constexpr long long nothing_recorded = -9223372036854775807;
constexpr long long force_one_pass = 9223372036854775807;

// The same two marks in a method's objective type Fo (long long or wide_int):
// an instance past 64 bits has objectives and moves below nothing_recorded.
template <typename Fo>
inline constexpr Fo lowest_objective = nothing_recorded;
template <>
inline constexpr wide_int lowest_objective<wide_int> = -static_cast<wide_int>(~static_cast<wide_uint>(0) >> 1);
template <typename Fo>
inline constexpr Fo highest_objective = force_one_pass;
template <>
inline constexpr wide_int highest_objective<wide_int> = static_cast<wide_int>(~static_cast<wide_uint>(0) >> 1);

// Loops over items in blocks of this many: a loop of a fixed count is one
// that g++ -O2 makes into vector instructions.
constexpr int item_block = 16;

// The sum of values[i] over the items i in s (s[i] not 0), for rows of ints
// or of bytes. A mask in place of a branch: whether an item is in is as good
// as a coin toss.
template <typename Bit>
long long selected_sum(const Bit* s, int n, const int* values) {
    long long sum = 0;
    int i = 0;
    for (; i + item_block <= n; i += item_block) {
        for (int k = 0; k < item_block; k++) {
            sum += values[i + k] & -static_cast<int>(s[i + k] != 0);
        }
    }
    for (; i < n; i++) {
        sum += values[i] & -static_cast<int>(s[i] != 0);
    }
    return sum;
}

long long total_weight(const std::vector<int>& s, int n, const std::vector<int>& weights);
// The benefit of the items in s, which is no evaluation.
long long benefit_sum(const std::vector<int>& s, int n, const std::vector<int>& benefits);
// One evaluation (mochila/evaluations.h), in the objective type Fo.
template <typename Fo = long long>
Fo objective(const std::vector<int>& s, int n, const std::vector<int>& benefits,
             long long inviabilidade, long long penalty) {
    count_evaluation();
    return benefit_sum(s, n, benefits) - static_cast<Fo>(inviabilidade) * penalty;
}

// The moves below are defined here, inline, because the searches call them in
// their innermost loops: out of line they cost several times the arithmetic.
// They have no branches on the data either: near the capacity, whether a flip
// brings an excess and whether an item is in follow no pattern that a branch
// predictor could learn.

// x when positive, 0 otherwise.
inline long long positive_part(long long x) {
    return x & ~(x >> 63);
}

inline long long excess(long long peso, long long capacity) {
    return positive_part(peso - capacity);
}

inline void flip(std::vector<int>& s, int i) {
    s[i] = s[i] == 0;
}

// v for an item in the knapsack (bit not 0), -v for one out of it.
inline long long signed_by(int bit, long long v) {
    const long long out = -static_cast<long long>(bit == 0);  // all ones when out
    return (v ^ out) - out;
}

// Change of peso by a flip that leaves the item with value bit.
inline long long weight_change(int w, int bit) {
    return signed_by(bit, w);
}

inline long long signed_benefit(const std::vector<int>& s, int j, const std::vector<int>& benefits) {
    return signed_by(s[j], benefits[j]);
}

// Change of fo by flipping item j, computed after the flip from the weight
// before it; constant time. The moves are templates on the objective type
// Fo: only the penalty's product needs it, the weights stay long long.
template <typename Fo = long long>
inline Fo flip_delta(const std::vector<int>& s, int j, const std::vector<int>& benefits,
                            const std::vector<int>& weights, long long capacity, long long penalty,
                            long long peso) {
    count_evaluation();
    const int bit = s[j];
    const long long after = peso + signed_by(bit, weights[j]);
    return signed_by(bit, benefits[j]) +
           static_cast<Fo>(penalty) * (excess(peso, capacity) - excess(after, capacity));
}

// The same for two distinct items i and j, both already flipped.
template <typename Fo = long long>
inline Fo pair_flip_delta(const std::vector<int>& s, int i, int j,
                                 const std::vector<int>& benefits, const std::vector<int>& weights,
                                 long long capacity, long long penalty, long long peso) {
    count_evaluation();
    const int bit_i = s[i];
    const int bit_j = s[j];
    const long long after = peso + signed_by(bit_j, weights[j]) + signed_by(bit_i, weights[i]);
    return signed_by(bit_j, benefits[j]) + signed_by(bit_i, benefits[i]) +
           static_cast<Fo>(penalty) * (excess(peso, capacity) - excess(after, capacity));
}

// Books a flip of item j (or i and j) already made in s.
template <typename Fo>
inline void book_flip(const std::vector<int>& s, int j, Fo delta,
                      const std::vector<int>& weights, Fo& fo, long long& peso) {
    fo += delta;
    peso += weight_change(weights[j], s[j]);
    note_solution(s, fo);
}

template <typename Fo>
inline void book_pair_flip(const std::vector<int>& s, int i, int j, Fo delta,
                           const std::vector<int>& weights, Fo& fo, long long& peso) {
    fo += delta;
    peso += weight_change(weights[i], s[i]) + weight_change(weights[j], s[j]);
    note_solution(s, fo);
}

// Takes a move whose delta is known: flips item j (or i and j) and books the
// change on fo and peso.
template <typename Fo>
inline void apply_flip(std::vector<int>& s, int j, Fo delta,
                       const std::vector<int>& weights, Fo& fo, long long& peso) {
    flip(s, j);
    book_flip(s, j, delta, weights, fo, peso);
}

template <typename Fo>
inline void apply_pair_flip(std::vector<int>& s, int i, int j, Fo delta,
                            const std::vector<int>& weights, Fo& fo, long long& peso) {
    flip(s, i);
    flip(s, j);
    book_pair_flip(s, i, j, delta, weights, fo, peso);
}

void print_solution(const std::vector<int>& s, int n);
// "peso dos objetos = .. inviabilidade = .." as the starts and several
// methods report a solution.
void print_weight_line(long long peso, long long inviabilidade);
// The five-line closing report of the descents, VND, VNS and the genetic algorithm.
void print_result_block(const char* title, wide_int fo, long long peso, long long capacity);

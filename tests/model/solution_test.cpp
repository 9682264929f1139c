/*
 * Checks the evaluation and move functions of the knapsack model against values recomputed from
 * scratch. The parameterized cases flip one or two items and compare the incremental delta with
 * the difference of two full evaluations; the wide cases repeat this in 128-bit arithmetic against
 * a separate reference. The calls share one order: take the weight, flip the vector, then ask for
 * the delta with the flipped vector and the weight from before the flip. Smaller tests fix the
 * capacity boundary, the printed text and the vector helpers.
 */
#include "model/solution.h"

#include <gtest/gtest.h>

#include <ostream>

#include "model/instance.h"
#include "runtime/vectors.h"
#include "support/test_support.h"
#include "support/wide_instances.h"

namespace {

// The full evaluation the deltas are measured against: weight first, then the excess over the
// capacity, then benefits less penalty. It keeps nothing between calls, so a wrong delta cannot
// leak into it.
int score(const instance& inst, const std::vector<int>& s) {
    int n = static_cast<int>(s.size());
    long long peso = total_weight(s, n, inst.weights);
    return objective(s, n, inst.benefits, excess(peso, inst.capacity), inst.penalty);
}

struct delta_case {
    const char* name;
    // Held by value, so cases can share four_items without depending on each other.
    instance inst;
    std::vector<int> s;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const delta_case& c, std::ostream* os) {
    *os << c.name;
}

// Weights come first, then benefits, then the capacity. The weights add up to 18 against a
// capacity of 10, so the four solutions of zeros and ones below weigh 0, 8, 10 and 18.
const instance four_items = make_instance({3, 5, 2, 8}, {4, 6, 1, 9}, 10);

// Solutions below, at and above the capacity, so that moves cross it both ways.
const delta_case delta_cases[] = {
    {"empty", four_items, {0, 0, 0, 0}},
    {"just_below", four_items, {1, 1, 0, 0}},
    {"at_capacity", four_items, {1, 1, 1, 0}},
    {"over_capacity", four_items, {1, 1, 1, 1}},
    {"far_over", make_instance({9, 9, 9, 9, 9}, {1, 2, 3, 4, 5}, 4), {1, 0, 1, 1, 1}},
    {"zero_weights", make_instance({0, 4, 0, 6}, {5, 3, 0, 2}, 5), {0, 1, 1, 0}},
    {"non_binary_in", four_items, {2, 0, 1, 0}},
};

class Delta : public testing::TestWithParam<delta_case> {};

// For just_below and item 3, the weight goes from 8 to 16, so the delta must be the benefit 9 less
// 6 times the penalty.
TEST_P(Delta, FlipDeltaEqualsTheChangeOfTheObjective) {
    const delta_case& c = GetParam();
    int n = static_cast<int>(c.s.size());
    for (int j = 0; j < n; j++) {
        // A fresh copy for each item, so the flips do not add up.
        std::vector<int> s = c.s;
        long long peso = total_weight(s, n, c.inst.weights);
        int before = score(c.inst, s);
        flip(s, j);
        // The vector is already flipped here, while peso is still the weight before the flip;
        // passing the new weight would count the item twice.
        long long delta = flip_delta(s, j, c.inst.benefits, c.inst.weights, c.inst.capacity,
                                     c.inst.penalty, peso);
        EXPECT_EQ(delta, score(c.inst, s) - before) << "item " << j;
        // weight_change reads the entry after the flip: it adds the weight when the item is now in
        // and subtracts it when it is now out.
        EXPECT_EQ(peso + weight_change(c.inst.weights[j], s[j]),
                  total_weight(s, n, c.inst.weights));
    }
}

TEST_P(Delta, PairFlipDeltaEqualsTheChangeOfTheObjective) {
    const delta_case& c = GetParam();
    int n = static_cast<int>(c.s.size());
    for (int i = 0; i < n; i++) {
        // Starting at i + 1 visits each unordered pair once and never flips the same item twice.
        for (int j = i + 1; j < n; j++) {
            std::vector<int> s = c.s;
            long long peso = total_weight(s, n, c.inst.weights);
            int before = score(c.inst, s);
            flip(s, i);
            flip(s, j);
            // Both flips come before the call, and peso still describes the solution without
            // either of them. Adding two single deltas would not do in general, because the
            // penalty bends at the capacity.
            long long delta = pair_flip_delta(s, i, j, c.inst.benefits, c.inst.weights,
                                              c.inst.capacity, c.inst.penalty, peso);
            EXPECT_EQ(delta, score(c.inst, s) - before) << "items " << i << ", " << j;
        }
    }
}

TEST_P(Delta, FlippingInAndOutRestoresTheSolutionAndTheDeltasCancel) {
    const delta_case& c = GetParam();
    int n = static_cast<int>(c.s.size());
    int pen = c.inst.penalty;
    for (int j = 0; j < n; j++) {
        std::vector<int> s = c.s;
        for (int& bit : s) {
            // The final comparison is with the exact vector, and a 2 flipped out and back in need
            // not return as 2, so entries are first brought to 0 or 1.
            bit = bit ? 1 : 0;
        }
        std::vector<int> original = s;
        long long peso = total_weight(s, n, c.inst.weights);
        flip(s, j);
        int there = flip_delta(s, j, c.inst.benefits, c.inst.weights, c.inst.capacity, pen, peso);
        // The way back starts from the weight the first flip led to. At at_capacity with item 3 it
        // is 18: the first delta is 9 less 8 penalties, the second is its negative.
        int moved = peso + weight_change(c.inst.weights[j], s[j]);
        flip(s, j);
        int back = flip_delta(s, j, c.inst.benefits, c.inst.weights, c.inst.capacity, pen, moved);
        EXPECT_EQ(s, original);
        EXPECT_EQ(there + back, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Solutions, Delta, testing::ValuesIn(delta_cases),
                         [](const testing::TestParamInfo<delta_case>& info) {
                             // Becomes part of the test's name, so case names must be unique and
                             // hold just letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// On instances past 64 bits the moves and the objective in wide_int give what
// the objective recomputed item by item in __int128 gives, for every subset
// of the first eight items (the rest in) and every single and pair flip.
TEST(WideMoves, EqualTheChangeOfTheObjectiveRecomputedInWideArithmetic) {
    for (const tiny_instance& wide : wide_instances()) {
        SCOPED_TRACE(wide.name);
        const instance& p = wide.inst;
        const int n = p.n;
        const int varied = n < 8 ? n : 8;
        for (int mask = 0; mask < (1 << varied); mask++) {
            // Everything starts in, so items from the ninth on stay in while the mask sets the
            // first eight.
            std::vector<int> s(static_cast<std::size_t>(n), 1);
            for (int k = 0; k < varied; k++) {
                s[k] = (mask >> k) & 1;
            }
            const long long peso = total_weight(s, n, p.weights);
            const wide_int before = wide_objective_of(p, s);
            // An assertion rather than an expectation, since the deltas below are measured from
            // this value. Comparing inside ASSERT_TRUE also avoids needing a printer for wide_int.
            ASSERT_TRUE(objective<wide_int>(s, n, p.benefits, excess(peso, p.capacity),
                                            p.penalty) == before)
                << "mask " << mask;
            for (int i = 0; i < n; i++) {
                std::vector<int> v = s;
                flip(v, i);
                wide_int delta =
                    flip_delta<wide_int>(v, i, p.benefits, p.weights, p.capacity, p.penalty, peso);
                EXPECT_TRUE(delta == wide_objective_of(p, v) - before) << "mask " << mask << " item " << i;
                for (int j = i + 1; j < n; j++) {
                    // Copied from v, which already has i flipped, so w differs from s in exactly i
                    // and j while peso remains the weight of s.
                    std::vector<int> w = v;
                    flip(w, j);
                    wide_int pair = pair_flip_delta<wide_int>(w, i, j, p.benefits, p.weights,
                                                              p.capacity, p.penalty, peso);
                    EXPECT_TRUE(pair == wide_objective_of(p, w) - before)
                        << "mask " << mask << " items " << i << ", " << j;
                }
            }
        }
    }
}

// A weight equal to the capacity still fits; the excess starts at one unit more.
TEST(Evaluation, ExcessIsZeroUpToTheCapacity) {
    EXPECT_EQ(excess(99, 100), 0);
    EXPECT_EQ(excess(100, 100), 0);
    EXPECT_EQ(excess(101, 100), 1);
}

TEST(Evaluation, AnyNonZeroEntryCountsAsAnItemInTheKnapsack) {
    std::vector<int> s = {1, 0, 5, -1};
    std::vector<int> weights = {1, 2, 3, 4};
    std::vector<int> benefits = {10, 20, 30, 40};
    // The entries 1, 5 and -1 count once each, not by their value: weights 1 + 3 + 4 = 8 and
    // benefits 10 + 30 + 40 = 80.
    EXPECT_EQ(total_weight(s, 4, weights), 8);
    // The excess is an argument, not derived from the vector: 3 units at a penalty of 2 take off
    // 6.
    EXPECT_EQ(objective(s, 4, benefits, 3, 2), 80 - 6);
}

TEST(Evaluation, AddingAnItemAboveCapacityCostsThePenalty) {
    // With the penalty at the sum of the weights, an item of positive weight
    // added at or above the capacity is a loss unless its benefit outweighs it.
    instance inst = make_instance({4, 6, 3}, {5, 5, 1000}, 10);
    // Weighs 4 + 6 = 10, exactly the capacity, so the whole weight of the third item becomes
    // excess: 1000 - 13 * 3 = 961.
    std::vector<int> s = {1, 1, 0};
    long long peso = total_weight(s, 3, inst.weights);
    flip(s, 2);
    EXPECT_EQ(flip_delta(s, 2, inst.benefits, inst.weights, 10, inst.penalty, peso), 1000 - 13 * 3);
    // Same move with a benefit of 1: 1 - 39 = -38, a loss.
    inst.benefits[2] = 1;
    EXPECT_LT(flip_delta(s, 2, inst.benefits, inst.weights, 10, inst.penalty, peso), 0);
}

TEST(Printing, SolutionListingAndResultBlock) {
    console_capture console;
    print_solution({1, 0, 1}, 3);
    print_result_block("Titulo:\n", 42, 101, 100);
    // Compared character by character, including the spaces before the line ends. The
    // infeasibility of 1 is 101 - 100.
    EXPECT_EQ(console.output(),
              "s[ 0]=1 \n"
              "s[ 1]=0 \n"
              "s[ 2]=1 \n"
              "-------------------------------------------------\n"
              "Titulo:\n"
              "Funcao objetivo: 42\n"
              "Peso da mochila: 101    Inviabilidade = 1 \n"
              "-------------------------------------------------\n");
}

TEST(Vectors, UtilitiesWorkOnTheFirstNEntries) {
    std::vector<int> v = alloc_vector(4);
    EXPECT_EQ(v, (std::vector<int>{0, 0, 0, 0}));
    std::vector<int> src = {1, 2, 3, 4};
    // Copies three of four entries, so the last keeps its zero and the sum is 1 + 2 + 3 = 6.
    copy_vector(src, v, 3);
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(sum_vector(v, 4), 6);
    zero_vector(v, 2);
    EXPECT_EQ(v, (std::vector<int>{0, 0, 3, 0}));
    free_vector(v);
    EXPECT_TRUE(v.empty());
}

}  // namespace

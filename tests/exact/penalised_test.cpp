#include "exact/penalised.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/optimum.h"
#include "exact/core_dp.h"
#include "exact/exact_support.h"
#include "model/instance.h"

namespace {

class PenalisedFamilies : public ::testing::TestWithParam<family> {};

// The program's penalty (the weight sum) and small penalties, under which an
// overweight set often wins, against brute force and the weight programme.
TEST_P(PenalisedFamilies, MatchesBruteForceAndTheWeightProgramme) {
    family f = GetParam();
    std::mt19937_64 rng(5003 + static_cast<int>(f));
    int max_n = f == family::similar_weights ? 14 : 40;
    int overweight_wins = 0;
    for (int round = 0; round < 500; round++) {
        small_case c = random_small_case(f, max_n, rng);
        const auto& w = c.inst.weights;
        const auto& p = c.inst.benefits;
        int n = static_cast<int>(w.size());
        std::int64_t penalty =
            round % 2 == 0 ? c.inst.weight_sum : std::uniform_int_distribution<int>(0, 3)(rng);
        std::int64_t expected;
        if (n <= 14) {
            expected = brute_force(w, p, c.capacity, penalty).penalised;
        } else {
            expected = best_penalised_objective(n, w, p, static_cast<int>(c.capacity),
                                                static_cast<int>(penalty));
        }
        exact_result r = solve_penalised(w, p, c.capacity, penalty, exact_parameters{});
        ASSERT_EQ(r.value, expected) << c.text() << ", penalty " << penalty;
        ASSERT_TRUE(r.proven) << c.text();
        ASSERT_EQ(inconsistency(r, w, p, c.capacity, penalty, false), "") << c.text();
        overweight_wins += r.weight > c.capacity ? 1 : 0;
    }
    // Otherwise the rounds would not exercise the overweight search.
    EXPECT_GT(overweight_wins, 10);
}

INSTANTIATE_TEST_SUITE_P(All, PenalisedFamilies, ::testing::ValuesIn(all_families()),
                         family_test_name());

struct penalised_case {
    const char* what;
    std::vector<int> weights;
    std::vector<int> benefits;
    std::int64_t capacity;
    std::int64_t penalty;
    std::int64_t optimum;
    std::int64_t weight;
};

void PrintTo(const penalised_case& c, std::ostream* os) { *os << c.what; }

class PenalisedCases : public ::testing::TestWithParam<penalised_case> {};

TEST_P(PenalisedCases, FindsTheOptimum) {
    const penalised_case& c = GetParam();
    exact_result r = solve_penalised(c.weights, c.benefits, c.capacity, c.penalty, exact_parameters{});
    EXPECT_EQ(r.value, c.optimum);
    EXPECT_EQ(r.weight, c.weight);
    EXPECT_TRUE(r.proven);
    EXPECT_EQ(inconsistency(r, c.weights, c.benefits, c.capacity, c.penalty, false), "");
}

INSTANTIATE_TEST_SUITE_P(
    Edges, PenalisedCases,
    ::testing::Values(
        penalised_case{"one valuable item over capacity", {10}, {100}, 5, 3, 85, 10},
        penalised_case{"penalty zero takes everything", {5, 7}, {1, 2}, 3, 0, 3, 12},
        penalised_case{"heavy penalty keeps within capacity", {10, 4}, {100, 5}, 5, 1000, 5, 4},
        // Excess up to 40 is worth trying: slack of 1, 2, 4, 8, 16 and 9 units.
        penalised_case{"many light rich items",
                       std::vector<int>(50, 1), std::vector<int>(50, 1000), 10, 2, 49920, 50},
        penalised_case{"capacity zero", {2, 3}, {10, 1}, 0, 4, 2, 2},
        penalised_case{"capacity above the weight sum", {2, 3}, {10, 1}, 9, 4, 11, 5}),
    [](const ::testing::TestParamInfo<penalised_case>& info) { return name_from(info.param.what); });

// Stopped at once, the answer is still a real set with bounds around the
// optimum, overweight sets included.
TEST(PenalisedLimits, StoppedEarlyGivesValidBounds) {
    std::mt19937_64 rng(77);
    knapsack_instance inst = make_instance(family::strongly_correlated, 2000, 100000, rng);
    std::int64_t capacity = inst.weight_sum / 2;
    for (std::int64_t penalty : {inst.weight_sum, std::int64_t{1}}) {
        exact_result full =
            solve_penalised(inst.weights, inst.benefits, capacity, penalty, exact_parameters{});
        ASSERT_TRUE(full.proven);
        exact_parameters no_time;
        no_time.time_limit_seconds = 0.0;
        exact_result r = solve_penalised(inst.weights, inst.benefits, capacity, penalty, no_time);
        EXPECT_EQ(inconsistency(r, inst.weights, inst.benefits, capacity, penalty, false), "");
        EXPECT_LE(r.value, full.value);
        EXPECT_GE(r.upper_bound, full.value);
    }
}

// Weights near 2^31, so that W * (W - C) passes 2^63 and only 128 bits hold
// the penalised value of a heavy set; the optima the solver gives are below the
// benefit sum all the same. Against every subset, scored in 128 bits.
TEST(PenalisedWide, BeyondSixtyFourBitsMatchesEverySubset) {
    __extension__ typedef __int128 i128;
    std::mt19937_64 rng(31);
    std::uniform_int_distribution<int> big(1 << 30, 2147483647);
    for (int round = 0; round < 40; round++) {
        const int n = 12;
        std::vector<int> w(n);
        std::vector<int> p(n);
        std::int64_t total = 0;
        for (int j = 0; j < n; j++) {
            w[j] = big(rng);
            p[j] = round % 2 == 0 ? big(rng) : w[j];
            total += w[j];
        }
        std::int64_t capacity = std::uniform_int_distribution<std::int64_t>(0, total / 2)(rng);
        ASSERT_FALSE(fits_64_bit_arithmetic(w, p, n, capacity)) << round;
        i128 best = 0;
        for (unsigned set = 0; set < (1u << n); set++) {
            i128 weight = 0;
            i128 benefit = 0;
            for (int j = 0; j < n; j++) {
                if (set >> j & 1) {
                    weight += w[j];
                    benefit += p[j];
                }
            }
            i128 value = benefit - (weight > capacity ? (weight - capacity) * total : 0);
            best = set == 0 || value > best ? value : best;
        }
        exact_result r = solve_penalised(w, p, capacity, total, exact_parameters{});
        ASSERT_TRUE(r.proven) << round;
        EXPECT_EQ(static_cast<i128>(r.value), best) << round;
        EXPECT_LE(r.weight, capacity) << round;
        EXPECT_EQ(inconsistency(r, w, p, capacity, total, true), "") << round;
    }
}

}  // namespace

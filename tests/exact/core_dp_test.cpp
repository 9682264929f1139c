#include "exact/core_dp.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <vector>

#include "engine/optimum.h"
#include "exact/exact_support.h"
#include "exact/hard_classes.h"

namespace {

class CoreDpFamilies : public ::testing::TestWithParam<family> {};

// Small instances of every family, with ties, weightless and worthless items,
// oversized items and capacities from 0 to beyond the weight sum: the optimum
// matches brute force (n <= 14) and the weight programme (larger n).
TEST_P(CoreDpFamilies, MatchesBruteForceAndTheWeightProgramme) {
    family f = GetParam();
    std::mt19937_64 rng(7001 + static_cast<int>(f));
    // The weight programme is too slow for the large weights of this family.
    int max_n = f == family::similar_weights ? 14 : 40;
    for (int round = 0; round < 500; round++) {
        small_case c = random_small_case(f, max_n, rng);
        const auto& w = c.inst.weights;
        const auto& p = c.inst.benefits;
        int n = static_cast<int>(w.size());
        std::int64_t expected =
            n <= 14 ? brute_force(w, p, c.capacity, 0).feasible
                    : best_feasible_benefit(n, w, p, static_cast<int>(c.capacity));
        exact_result r = solve_feasible(w, p, c.capacity, exact_parameters{});
        ASSERT_EQ(r.value, expected) << c.text();
        ASSERT_TRUE(r.proven) << c.text();
        ASSERT_EQ(inconsistency(r, w, p, c.capacity, 0, true), "") << c.text();
    }
}

// Hundreds of items, where the core takes many steps.
TEST_P(CoreDpFamilies, MatchesTheWeightProgrammeOnLargerInstances) {
    family f = GetParam();
    std::mt19937_64 rng(9001 + static_cast<int>(f));
    int r = f == family::similar_weights ? 1 : 300;
    int n = f == family::similar_weights ? 20 : 200;
    for (int round = 0; round < 3; round++) {
        knapsack_instance inst = make_instance(f, n, r, rng);
        int capacity = static_cast<int>(inst.weight_sum * (round + 1) / 4);
        exact_result got = solve_feasible(inst.weights, inst.benefits, capacity, exact_parameters{});
        ASSERT_TRUE(got.proven);
        std::int64_t expected =
            n <= 20 ? brute_force(inst.weights, inst.benefits, capacity, 0).feasible
                    : best_feasible_benefit(n, inst.weights, inst.benefits, capacity);
        EXPECT_EQ(got.value, expected);
        EXPECT_EQ(inconsistency(got, inst.weights, inst.benefits, capacity, 0, true), "");
    }
}

// Capacity half the weight sum, as in the benchmark: the states grow numerous
// enough for the count bound and for pairing states with outside items, whose
// sets must come back whole.
TEST_P(CoreDpFamilies, ProvesHalfCapacityInstances) {
    family f = GetParam();
    for (int n : {100, 400}) {
        for (unsigned seed = 1; seed <= 8; seed++) {
            std::mt19937_64 rng(seed);
            knapsack_instance inst = make_instance(f, n, 1000, rng);
            std::int64_t capacity = inst.weight_sum / 2;
            exact_result got = solve_feasible(inst.weights, inst.benefits, capacity, exact_parameters{});
            ASSERT_TRUE(got.proven) << "n " << n << ", seed " << seed;
            ASSERT_EQ(inconsistency(got, inst.weights, inst.benefits, capacity, 0, true), "")
                << "n " << n << ", seed " << seed;
            // The weight programme is too slow for the larger ones.
            if (n == 100 && f != family::similar_weights) {
                ASSERT_EQ(got.value, best_feasible_benefit(n, inst.weights, inst.benefits,
                                                           static_cast<int>(capacity)))
                    << "seed " << seed;
            }
        }
    }
}

// Enough items that the break is first looked for from a sample, with light
// weights and a small capacity so that the weight programme stays quick: as
// drawn, and with the items at the sampled places made the most (or the
// least) efficient, which puts the estimate on the wrong side of the break.
TEST(CoreDpManyItems, SampledBreakMatchesTheWeightProgramme) {
    const int n = 17000;
    struct sampled_case {
        family f;
        int r;
        int arrangement;  // 0 as drawn, 1 sampled places most efficient, 2 least
        int share;        // the capacity is the weight sum over this
    };
    for (sampled_case c : {sampled_case{family::uncorrelated, 4, 0, 25}, sampled_case{family::uncorrelated, 4, 1, 8},
                           sampled_case{family::strongly_correlated, 10, 2, 25}}) {
        std::mt19937_64 rng(31 + c.arrangement);
        knapsack_instance inst = make_instance(c.f, n, c.r, rng);
        for (int t = 0; c.arrangement != 0 && t < 4096; t++) {
            std::size_t j = static_cast<std::size_t>(static_cast<std::int64_t>(t) * n / 4096);
            inst.weights[j] = c.arrangement == 1 ? 1 : 10;
            inst.benefits[j] = c.arrangement == 1 ? 10 : 1;
        }
        std::int64_t weight_sum = 0;
        for (int w : inst.weights) weight_sum += w;
        std::int64_t capacity = weight_sum / c.share;
        exact_result got = solve_feasible(inst.weights, inst.benefits, capacity, exact_parameters{});
        std::string where = "arrangement " + std::to_string(c.arrangement);
        ASSERT_TRUE(got.proven) << where;
        ASSERT_EQ(got.value, best_feasible_benefit(n, inst.weights, inst.benefits, capacity)) << where;
        ASSERT_EQ(inconsistency(got, inst.weights, inst.benefits, capacity, 0, true), "") << where;
    }
}

// On this instance the optimum turns up more steps into the core than a state
// remembers, so its set is rebuilt by replaying the search.
TEST(CoreDpRebuild, RecoversStepsOlderThanAStateRemembers) {
    std::mt19937_64 rng(1);
    knapsack_instance inst = make_instance(family::almost_strongly_correlated, 400, 1000, rng);
    int capacity = static_cast<int>(inst.weight_sum / 2);
    exact_result got = solve_feasible(inst.weights, inst.benefits, capacity, exact_parameters{});
    ASSERT_TRUE(got.proven);
    EXPECT_EQ(got.value, best_feasible_benefit(400, inst.weights, inst.benefits, capacity));
    EXPECT_EQ(inconsistency(got, inst.weights, inst.benefits, capacity, 0, true), "");
}

INSTANTIATE_TEST_SUITE_P(All, CoreDpFamilies, ::testing::ValuesIn(all_families()),
                         family_test_name());

class CoreDpHardClasses : public ::testing::TestWithParam<int> {};

// The hard classes, from a few items to a few hundred with R up to 1,000 and
// capacities through the series: the optimum of the weight programme, proven.
TEST_P(CoreDpHardClasses, MatchTheWeightProgramme) {
    int c = GetParam();
    for (int n : {5, 40, 200}) {
        for (int r : {100, 1000}) {
            for (int h : {1, 50, 90}) {
                instance_data inst = hard_classes::make(c, n, r, h, 100, 1000u * n + h);
                std::string where = inst.name;
                exact_result got = solve_feasible(inst.weights, inst.benefits, inst.capacity, exact_parameters{});
                ASSERT_TRUE(got.proven) << where;
                ASSERT_EQ(got.value, best_feasible_benefit(n, inst.weights, inst.benefits, inst.capacity))
                    << where;
                ASSERT_EQ(inconsistency(got, inst.weights, inst.benefits, inst.capacity, 0, true), "")
                    << where;
            }
        }
    }
}

// Copies of few kinds of item (the spanner classes have twenty, strongly
// correlated items with R = 20 as many), which the search takes in bundles:
// the optimum of the weight programme, proven, from the copies themselves.
TEST(CoreDpBundles, CopiesOfFewKindsMatchTheWeightProgramme) {
    for (int n : {300, 2000}) {
        for (int h : {10, 50}) {
            std::vector<instance_data> cases;
            for (int c : {11, 12, 13}) cases.push_back(hard_classes::make(c, n, 100, h, 100, 77u * n + h));
            std::mt19937_64 rng(5u * n + h);
            knapsack_instance strong = make_instance(family::strongly_correlated, n, 20, rng);
            instance_data made;
            made.name = "strongly correlated, R 20";
            made.weights = strong.weights;
            made.benefits = strong.benefits;
            made.capacity = strong.weight_sum * h / 101;
            cases.push_back(made);
            for (const instance_data& inst : cases) {
                std::string where = inst.name;
                exact_result got = solve_feasible(inst.weights, inst.benefits, inst.capacity, exact_parameters{});
                ASSERT_TRUE(got.proven) << where;
                ASSERT_EQ(got.value, best_feasible_benefit(n, inst.weights, inst.benefits, inst.capacity)) << where;
                ASSERT_EQ(inconsistency(got, inst.weights, inst.benefits, inst.capacity, 0, true), "") << where;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, CoreDpHardClasses, ::testing::ValuesIn(hard_classes::all()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return name_from(hard_classes::name(info.param).c_str());
                         });

struct feasible_case {
    const char* what;
    std::vector<int> weights;
    std::vector<int> benefits;
    std::int64_t capacity;
    std::int64_t optimum;
};

void PrintTo(const feasible_case& c, std::ostream* os) { *os << c.what; }

class CoreDpCases : public ::testing::TestWithParam<feasible_case> {};

TEST_P(CoreDpCases, FindsTheOptimum) {
    const feasible_case& c = GetParam();
    exact_result r = solve_feasible(c.weights, c.benefits, c.capacity, exact_parameters{});
    EXPECT_EQ(r.value, c.optimum);
    EXPECT_TRUE(r.proven);
    EXPECT_EQ(inconsistency(r, c.weights, c.benefits, c.capacity, 0, true), "");
}

INSTANTIATE_TEST_SUITE_P(
    Edges, CoreDpCases,
    ::testing::Values(
        feasible_case{"no items", {}, {}, 10, 0},
        feasible_case{"capacity zero takes only weightless items", {0, 1, 0}, {5, 9, 0}, 0, 5},
        feasible_case{"capacity above the weight sum", {3, 4, 5}, {1, 2, 3}, 100, 6},
        feasible_case{"every item too heavy", {11, 12}, {50, 60}, 10, 0},
        feasible_case{"worthless items are left", {1, 1, 1}, {0, 0, 0}, 2, 0},
        feasible_case{"greedy by efficiency is wrong", {6, 5, 5}, {9, 7, 7}, 10, 14},
        feasible_case{"break item alone is best", {1, 10}, {2, 15}, 10, 15},
        feasible_case{"all efficiencies equal", {4, 6, 3, 7, 5}, {4, 6, 3, 7, 5}, 12, 12},
        // Profit equal to weight: the subset-sum path, and its way back to
        // the general programme when the capacity cannot be met exactly.
        feasible_case{"subset sum with capacity zero", {3, 5}, {3, 5}, 0, 0},
        feasible_case{"subset sum where all fit", {3, 5, 7}, {3, 5, 7}, 20, 15},
        feasible_case{"subset sum of one item", {9}, {9}, 10, 9},
        feasible_case{"subset sum of equal weights", {5, 5, 5, 5, 5, 5, 5}, {5, 5, 5, 5, 5, 5, 5}, 23, 20},
        feasible_case{"subset sum with no exact fill", {6, 10, 15}, {6, 10, 15}, 20, 16},
        feasible_case{"subset sum of even weights under an odd capacity", {4, 6, 8, 10}, {4, 6, 8, 10}, 11,
                      10},
        feasible_case{"profits equal to weights until the last item", {3, 5, 7, 4}, {3, 5, 7, 9}, 10, 14}),
    [](const ::testing::TestParamInfo<feasible_case>& info) { return name_from(info.param.what); });

// A hard instance stopped by the clock or by the state cap still answers with
// a real set and a bound around the optimum.
TEST(CoreDpLimits, StoppedEarlyGivesValidBounds) {
    std::mt19937_64 rng(424242);
    knapsack_instance inst = make_instance(family::strongly_correlated, 2000, 100000, rng);
    std::int64_t capacity = inst.weight_sum / 2;
    exact_result full = solve_feasible(inst.weights, inst.benefits, capacity, exact_parameters{});
    ASSERT_TRUE(full.proven);
    exact_parameters no_time;
    no_time.time_limit_seconds = 0.0;
    exact_parameters no_room;
    no_room.max_states = 1;
    for (const exact_parameters& params : {no_time, no_room}) {
        exact_result r = solve_feasible(inst.weights, inst.benefits, capacity, params);
        EXPECT_EQ(inconsistency(r, inst.weights, inst.benefits, capacity, 0, true), "");
        EXPECT_LE(r.value, full.value);
        EXPECT_GE(r.upper_bound, full.value);
        EXPECT_FALSE(r.proven && r.value != full.value);
    }
}

TEST(CoreDpLimits, RejectsMalformedInput) {
    exact_parameters params;
    EXPECT_THROW(solve_feasible({1, 2}, {1}, 3, params), std::invalid_argument);
    EXPECT_THROW(solve_feasible({1}, {1}, -1, params), std::invalid_argument);
    EXPECT_THROW(solve_feasible({-1}, {1}, 3, params), std::invalid_argument);
}

}  // namespace

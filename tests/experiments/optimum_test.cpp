#include "experiments/optimum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

namespace {

struct brute_force_optima {
    long long feasible = 0;
    long long penalised = LLONG_MIN;
};

// Every subset, scored the way the methods score it.
brute_force_optima enumerate(const std::vector<int>& weights, const std::vector<int>& benefits,
                             int capacity, int penalty) {
    brute_force_optima best;
    int n = static_cast<int>(weights.size());
    for (unsigned mask = 0; mask < (1u << n); mask++) {
        long long w = 0;
        long long b = 0;
        for (int i = 0; i < n; i++) {
            if (mask & (1u << i)) {
                w += weights[i];
                b += benefits[i];
            }
        }
        long long over = std::max(0LL, w - capacity);
        best.penalised = std::max(best.penalised, b - over * penalty);
        if (w <= capacity) {
            best.feasible = std::max(best.feasible, b);
        }
    }
    return best;
}

int sum_of(const std::vector<int>& v) {
    int sum = 0;
    for (int x : v) {
        sum += x;
    }
    return sum;
}

struct optimum_case {
    const char* what;
    std::vector<int> weights;
    std::vector<int> benefits;
    int capacity;
    int feasible;
    int penalised;
};

class OptimumCases : public ::testing::TestWithParam<optimum_case> {};

TEST_P(OptimumCases, MatchesHandWorkedValues) {
    const optimum_case& c = GetParam();
    int n = static_cast<int>(c.weights.size());
    int penalty = sum_of(c.weights);
    EXPECT_EQ(best_feasible_benefit(n, c.weights, c.benefits, c.capacity), c.feasible);
    EXPECT_EQ(best_penalised_objective(n, c.weights, c.benefits, c.capacity, penalty), c.penalised);
}

INSTANTIATE_TEST_SUITE_P(Instances, OptimumCases,
                         ::testing::Values(
                             // Penalty 3: item 1 alone is 1 over the capacity and scores 100 - 3.
                             optimum_case{"benefit outweighs penalty", {1, 2}, {1, 100}, 1, 1, 97},
                             optimum_case{"classic", {5, 4, 6, 3}, {10, 40, 30, 50}, 10, 90, 90},
                             optimum_case{
                                 "capacity above every weight", {3, 4}, {5, 6}, 1000, 11, 11},
                             optimum_case{"nothing fits", {7, 8}, {3, 4}, 0, 0, 0},
                             // An item of weight 0 is always worth taking, and only once.
                             optimum_case{"weightless item", {0, 5, 5}, {9, 4, 6}, 5, 15, 15},
                             optimum_case{"no benefit at all", {2, 3}, {0, 0}, 4, 0, 0}),
                         [](const ::testing::TestParamInfo<optimum_case>& info) {
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Random small instances against every subset; the large benefits make some of
// them prefer an overweight set, so both programmes are tested where they differ.
TEST(Optimum, BothProgrammesMatchBruteForceOnRandomInstances) {
    std::mt19937 rng(20261222);
    int differing = 0;
    for (int trial = 0; trial < 300; trial++) {
        int n = 1 + static_cast<int>(rng() % 12);
        std::vector<int> weights(n);
        std::vector<int> benefits(n);
        bool heavy_benefits = trial % 3 == 0;
        for (int i = 0; i < n; i++) {
            weights[i] = static_cast<int>(rng() % 16);
            benefits[i] = static_cast<int>(rng() % (heavy_benefits ? 2000 : 41));
        }
        int penalty = sum_of(weights);
        int capacity = static_cast<int>(rng() % (penalty + 2));
        brute_force_optima expected = enumerate(weights, benefits, capacity, penalty);
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_EQ(best_feasible_benefit(n, weights, benefits, capacity), expected.feasible);
        ASSERT_EQ(best_penalised_objective(n, weights, benefits, capacity, penalty),
                  expected.penalised);
        differing += expected.feasible != expected.penalised;
    }
    EXPECT_GT(differing, 0);
}

}  // namespace

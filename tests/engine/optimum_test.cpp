/*
 * Checks the two exact optima of a knapsack instance, the best benefit within the capacity and the
 * best objective when excess weight is only penalised. Hand-worked instances pin known values, and
 * random ones are compared with an enumeration of all subsets. Both optima are computed from the
 * same instance, penalty included, so a disagreement points at the algorithm and not at its input.
 */
#include "engine/optimum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <ostream>
#include <random>
#include <vector>

#include "support/tiny_instances.h"

namespace {

// The feasible optimum can start at 0 because the empty set fits any capacity that is not
// negative. The penalised one starts at the lowest value, so the first subset replaces it.
struct brute_force_optima {
    long long feasible = 0;
    long long penalised = LLONG_MIN;
};

// Every subset, scored the way the methods score it.
brute_force_optima enumerate(const std::vector<int>& weights, const std::vector<int>& benefits,
                             long long capacity, long long penalty) {
    brute_force_optima best;
    int n = static_cast<int>(weights.size());
    // Bit i of the mask says whether item i is taken. The shift needs n below 32, and the time
    // doubles with each item; the random test stops at 12 items, 4096 subsets.
    for (unsigned mask = 0; mask < (1u << n); mask++) {
        long long w = 0;
        long long b = 0;
        for (int i = 0; i < n; i++) {
            if (mask & (1u << i)) {
                w += weights[i];
                b += benefits[i];
            }
        }
        // The excess is 0 for a set that fits, so such sets compete here with their plain benefit
        // and the penalised optimum is never below the feasible one.
        long long over = std::max(0LL, w - capacity);
        best.penalised = std::max(best.penalised, b - over * penalty);
        if (w <= capacity) {
            best.feasible = std::max(best.feasible, b);
        }
    }
    return best;
}

struct optimum_case {
    tiny_instance tiny;
    int feasible;
    int penalised;
};

void PrintTo(const optimum_case& c, std::ostream* os) {
    *os << c.tiny.name;
}

class OptimumCases : public ::testing::TestWithParam<optimum_case> {};

TEST_P(OptimumCases, MatchesHandWorkedValues) {
    const optimum_case& c = GetParam();
    const instance& p = c.tiny.inst;
    EXPECT_EQ(best_feasible_benefit(p.n, p.weights, p.benefits, p.capacity), c.feasible);
    EXPECT_EQ(best_penalised_objective(p.n, p.weights, p.benefits, p.capacity, p.penalty),
              c.penalised);
}

// In the classic case the weights 4 and 3 give 40 + 50 = 90 under both rules. The weightless item
// adds its 9 to the better of the two others, 9 + 6 = 15.
INSTANTIATE_TEST_SUITE_P(
    Instances, OptimumCases,
    ::testing::Values(
        // Penalty 3: item 1 alone is 1 over the capacity and scores 100 - 3.
        optimum_case{make_tiny("benefit_outweighs_penalty", {1, 2}, {1, 100}, 1), 1, 97},
        optimum_case{make_tiny("classic", {5, 4, 6, 3}, {10, 40, 30, 50}, 10), 90, 90},
        optimum_case{make_tiny("capacity_above_every_weight", {3, 4}, {5, 6}, 1000), 11, 11},
        optimum_case{make_tiny("nothing_fits", {7, 8}, {3, 4}, 0), 0, 0},
        // An item of weight 0 is always worth taking, and only once.
        optimum_case{make_tiny("weightless_item", {0, 5, 5}, {9, 4, 6}, 5), 15, 15},
        optimum_case{make_tiny("no_benefit_at_all", {2, 3}, {0, 0}, 4), 0, 0}),
    [](const ::testing::TestParamInfo<optimum_case>& info) { return info.param.tiny.name; });

// Random small instances against every subset; the large benefits make some of
// them prefer an overweight set, so both programmes are tested where they differ.
TEST(Optimum, BothProgrammesMatchBruteForceOnRandomInstances) {
    // The fixed seed and plain remainders, rather than a library distribution, give the same
    // instances with any standard library.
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
        int weight_sum = std::accumulate(weights.begin(), weights.end(), 0);
        // The capacity runs from 0 to one above the total weight, so the extremes are covered.
        // Adding 2 also keeps the divisor above zero when all weights are 0.
        const instance p =
            make_instance(weights, benefits, static_cast<int>(rng() % (weight_sum + 2)));
        brute_force_optima expected = enumerate(p.weights, p.benefits, p.capacity, p.penalty);
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_EQ(best_feasible_benefit(n, p.weights, p.benefits, p.capacity), expected.feasible);
        ASSERT_EQ(best_penalised_objective(n, p.weights, p.benefits, p.capacity, p.penalty),
                  expected.penalised);
        differing += expected.feasible != expected.penalised;
    }
    // Without one instance where the optima differ, the comparison could pass even if both
    // functions solved the same problem.
    EXPECT_GT(differing, 0);
}

}  // namespace

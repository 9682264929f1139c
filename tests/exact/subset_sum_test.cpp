#include "exact/subset_sum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "exact/core_dp.h"
#include "exact/exact_support.h"
#include "engine/optimum.h"

namespace {

enum class order { drawn, ascending, descending };

struct fill_case {
    int n;
    int r;
    order arrangement;
};

void PrintTo(const fill_case& c, std::ostream* os) {
    *os << "n " << c.n << ", R " << c.r << ", order " << static_cast<int>(c.arrangement);
}

knapsack_instance arranged(const fill_case& c, unsigned seed) {
    std::mt19937_64 rng(seed);
    knapsack_instance inst = make_instance(family::subset_sum, c.n, c.r, rng);
    if (c.arrangement != order::drawn) {
        std::sort(inst.weights.begin(), inst.weights.end());
        if (c.arrangement == order::descending) std::reverse(inst.weights.begin(), inst.weights.end());
        inst.benefits = inst.weights;
    }
    return inst;
}

class FillExactly : public ::testing::TestWithParam<fill_case> {};

// Subset-sum instances of a hundred items or more, as drawn or sorted either
// way, at capacities from 1% to 98% of the weight sum: the capacity is met
// exactly by distinct items, and solve_feasible answers it as proven, equal
// to the weight programme where that is quick.
TEST_P(FillExactly, MeetsTheCapacityOfRandomInstances) {
    const fill_case& c = GetParam();
    for (unsigned seed = 1; seed <= 3; seed++) {
        knapsack_instance inst = arranged(c, seed);
        for (int h : {1, 25, 50, 99}) {
            std::int64_t capacity = inst.weight_sum * h / 101;
            std::vector<sized_item> items;
            for (int j = 0; j < c.n; j++) items.push_back({inst.weights[j], j});
            std::vector<int> chosen;
            ASSERT_TRUE(fill_exactly(items, 1, capacity, chosen)) << "seed " << seed << ", h " << h;
            std::set<int> distinct(chosen.begin(), chosen.end());
            ASSERT_EQ(distinct.size(), chosen.size());
            std::int64_t sum = 0;
            for (int j : chosen) {
                ASSERT_GE(j, 0);
                ASSERT_LT(j, c.n);
                sum += inst.weights[j];
            }
            ASSERT_EQ(sum, capacity) << "seed " << seed << ", h " << h;

            exact_result r = solve_feasible(inst.weights, inst.benefits, capacity, exact_parameters{});
            ASSERT_TRUE(r.proven);
            ASSERT_EQ(r.value, capacity);
            ASSERT_EQ(inconsistency(r, inst.weights, inst.benefits, capacity, 0, true), "");
            // The weight programme costs n times the capacity.
            if (static_cast<double>(c.n) * static_cast<double>(capacity) <= 1e8 && seed == 1) {
                ASSERT_EQ(r.value, best_feasible_benefit(c.n, inst.weights, inst.benefits, capacity));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FillExactly,
    ::testing::Values(fill_case{100, 1000, order::drawn}, fill_case{1000, 1000, order::drawn},
                      fill_case{1000, 100000, order::drawn}, fill_case{5000, 1000000, order::drawn},
                      fill_case{1000, 10000, order::ascending}, fill_case{1000, 10000, order::descending},
                      fill_case{5000, 1000000, order::ascending}));

// Where no set meets the capacity the general programme answers: weights
// just over a third of it (no three fit, every pair falls short or passes),
// and weights that share a divisor the capacity lacks.
TEST(SubsetSumUnreachable, FallsBackToTheGeneralProgramme) {
    std::mt19937_64 rng(11);
    std::vector<int> weights;
    for (int j = 0; j < 300; j++) weights.push_back(std::uniform_int_distribution<int>(1000, 1010)(rng));
    exact_result r = solve_feasible(weights, weights, 1999, exact_parameters{});
    EXPECT_TRUE(r.proven);
    EXPECT_EQ(r.value, best_feasible_benefit(300, weights, weights, 1999));
    EXPECT_EQ(inconsistency(r, weights, weights, 1999, 0, true), "");

    knapsack_instance inst = make_instance(family::subset_sum, 2000, 100000, rng);
    for (int& w : inst.weights) w *= 6;
    std::int64_t capacity = 6 * inst.weight_sum / 2 + 5;
    r = solve_feasible(inst.weights, inst.weights, capacity, exact_parameters{});
    EXPECT_TRUE(r.proven);
    EXPECT_EQ(r.value, capacity - 5);
    EXPECT_EQ(inconsistency(r, inst.weights, inst.weights, capacity, 0, true), "");
}

}  // namespace

#include "exact/bounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "exact/exact_support.h"

namespace {

// The linear-programming bound by sorting everything, to compare with.
wide_int sorted_lp(std::vector<bound_item> items, std::int64_t capacity) {
    std::sort(items.begin(), items.end(), [](const bound_item& a, const bound_item& b) {
        return static_cast<wide_int>(a.p) * b.w > static_cast<wide_int>(b.p) * a.w;
    });
    wide_int w = 0, p = 0;
    for (const bound_item& it : items) {
        if (it.p <= 0) continue;
        if (w + it.w > capacity) {
            wide_int share = (capacity - w) * it.p;
            return p + share / it.w;
        }
        w += it.w;
        p += it.p;
    }
    return p;
}

std::vector<bound_item> as_bound_items(const knapsack_instance& inst, std::int64_t capacity) {
    std::vector<bound_item> items;
    for (std::size_t j = 0; j < inst.weights.size(); j++) {
        if (inst.weights[j] >= 1 && inst.weights[j] <= capacity && inst.benefits[j] >= 1) {
            items.push_back({inst.weights[j], inst.benefits[j]});
        }
    }
    return items;
}

class BoundsFamilies : public ::testing::TestWithParam<family> {};

// Both bounds hold on every small instance (value above z: z just below the
// optimum), and the selection-based ones agree with sorting.
TEST_P(BoundsFamilies, BoundTheOptimumAndMatchSorting) {
    std::mt19937_64 rng(3100 + static_cast<int>(GetParam()));
    for (int round = 0; round < 300; round++) {
        small_case c = random_small_case(GetParam(), 14, rng);
        std::vector<bound_item> items = as_bound_items(c.inst, c.capacity);
        std::int64_t optimum = brute_force(c.inst.weights, c.inst.benefits, c.capacity, 0).feasible;
        // Weightless items are not the bounds' business.
        std::int64_t weightless = 0;
        for (std::size_t j = 0; j < c.inst.weights.size(); j++) {
            if (c.inst.weights[j] == 0) weightless += c.inst.benefits[j];
        }
        wide_int lp = lp_bound(items, c.capacity);
        ASSERT_TRUE(lp == sorted_lp(items, c.capacity)) << c.text();
        ASSERT_GE(lp + weightless, optimum) << c.text();
        std::int64_t counted = cardinality_bound(items, c.capacity, optimum - weightless - 1);
        ASSERT_GE(counted + weightless, optimum) << c.text();

        std::vector<std::int64_t> w;
        for (const bound_item& it : items) w.push_back(it.w);
        std::vector<std::int64_t> sorted = w;
        std::sort(sorted.begin(), sorted.end());
        std::int64_t expected = 0;
        for (std::int64_t sum = 0; expected < static_cast<std::int64_t>(sorted.size()) &&
                                   sum + sorted[expected] <= c.capacity;) {
            sum += sorted[expected++];
        }
        ASSERT_EQ(count_within(w, c.capacity, true), expected) << c.text();
    }
}

// Thousands of items, so that the buckets hold many each, with profits
// lowered by shifts that leave them spread, bunched or all of one
// efficiency (strongly correlated less R/10): the linear bound and the count
// agree with sorting everything.
TEST_P(BoundsFamilies, BucketsMatchSortingOnManyItems) {
    std::mt19937_64 rng(4100 + static_cast<int>(GetParam()));
    knapsack_instance inst = make_instance(GetParam(), 5000, 1000, rng);
    std::vector<bound_item> items = as_bound_items(inst, inst.weight_sum);
    for (std::int64_t shift : {std::int64_t{0}, std::int64_t{100}, std::int64_t{-500}, std::int64_t{999}}) {
        for (std::int64_t capacity : {inst.weight_sum / 100, inst.weight_sum / 2, inst.weight_sum - 1}) {
            std::vector<bound_item> lowered = items;
            for (bound_item& it : lowered) it.p -= shift;
            ASSERT_TRUE(lp_bound(items, capacity, shift) == sorted_lp(lowered, capacity))
                << "shift " << shift << ", capacity " << capacity;
        }
    }
    std::vector<std::int64_t> p;
    for (const bound_item& it : items) p.push_back(it.p);
    std::vector<std::int64_t> sorted = p;
    std::sort(sorted.begin(), sorted.end(), std::greater<std::int64_t>());
    for (wide_int limit : {wide_int{0}, wide_int{inst.benefit_sum / 3}, wide_int{inst.benefit_sum}}) {
        std::int64_t expected = 0;
        for (wide_int sum = 0; expected < static_cast<std::int64_t>(sorted.size()) && sum + sorted[expected] <= limit;) {
            sum += sorted[expected++];
        }
        ASSERT_EQ(count_within(p, limit, false), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(All, BoundsFamilies, ::testing::ValuesIn(all_families()),
                         family_test_name());

// Strongly correlated: p = w + k, so a set worth C + k * (most items that
// fit) is optimal, which the plain bound cannot show.
TEST(CardinalityBound, IsTightOnStronglyCorrelatedItems) {
    std::vector<bound_item> items{{10, 15}, {11, 16}, {12, 17}, {13, 18}, {20, 25}};
    // At most 3 items fit in 45 (10 + 11 + 12 + 13 = 46): bound 45 + 3 * 5,
    // where the plain bound gives 48 + 12 * 18 / 13.
    EXPECT_EQ(cardinality_bound(items, 45, 0), 60);
    EXPECT_TRUE(lp_bound(items, 45) == 64);
}

}  // namespace

// The two descents and the VND: where they stop, what they print, how they
// break ties and what they draw.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "local_search/descent_1_optimal.h"
#include "local_search/descent_2_optimal.h"
#include "local_search/vnd.h"
#include "model/solution.h"
#include "runtime/random.h"
#include "support/reports.h"
#include "support/test_support.h"
#include "support/tiny_instances.h"
#include "support/wide_instances.h"

namespace {

using method_fn = std::function<void(const instance&, run_state&)>;

method_fn descent_1(double fraction) {
    return [fraction](const instance& p, run_state& e) {
        descent_1_optimal(p, e, descent_1_parameters{fraction});
    };
}

const method_fn descent_2 = [](const instance& p, run_state& e) { descent_2_optimal(p, e); };
const method_fn run_vnd = [](const instance& p, run_state& e) { vnd(p, e, vnd_parameters{}); };

const std::string d1_title = method_title("descida1");
const std::string d2_title = method_title("descida2");
const std::string vnd_title = method_title("vnd");

enum class neighbourhood { single_flip, pair_flip };

struct descent_case {
    const char* name;
    method_fn run;
    // The neighbourhood the method must leave without an improving move.
    std::vector<neighbourhood> optimal_for;
    std::string last_title;
};

void PrintTo(const descent_case& c, std::ostream* os) {
    *os << c.name;
}

const descent_case descent_cases[] = {
    {"descent_1_full_sample", descent_1(1.0), {neighbourhood::single_flip}, d1_title},
    // A fraction above 1 samples every flip once, never beyond the permutation.
    {"descent_1_oversized_fraction", descent_1(1.7), {neighbourhood::single_flip}, d1_title},
    {"descent_2", descent_2, {neighbourhood::pair_flip}, d2_title},
    {"vnd", run_vnd, {neighbourhood::pair_flip}, vnd_title},
};

class DescentEnd : public ::testing::TestWithParam<std::tuple<descent_case, tiny_instance>> {};

TEST_P(DescentEnd, StopsAtLocalOptimumWithExactFigures) {
    const descent_case& method = std::get<0>(GetParam());
    const instance& p = std::get<1>(GetParam()).inst;
    for (unsigned seed = 1; seed <= 25; seed++) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        seed_generator(seed);
        std::vector<int> start(p.n);
        random_solution(start, p.n);
        run_state e = evaluated(p, start);
        int start_fo = e.fo;
        console_capture console;
        method.run(p, e);

        run_state fresh = evaluated(p, e.s);
        EXPECT_EQ(e.peso, fresh.peso);
        EXPECT_EQ(e.fo, fresh.fo);
        EXPECT_GE(e.fo, start_fo);
        for (neighbourhood nb : method.optimal_for) {
            if (nb == neighbourhood::single_flip) {
                EXPECT_LE(best_single_flip_gain(p, e.s), 0);
            } else {
                EXPECT_LE(best_pair_flip_gain(p, e.s), 0);
            }
        }
        std::string report = report_block(method.last_title, e.fo, e.peso, p.capacity);
        const std::string& out = console.output();
        ASSERT_GE(out.size(), report.size());
        EXPECT_EQ(out.substr(out.size() - report.size()), report);
    }
}

INSTANTIATE_TEST_SUITE_P(MethodsByInstance, DescentEnd,
                         ::testing::Combine(::testing::ValuesIn(descent_cases),
                                            ::testing::ValuesIn(tiny_instances())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// Methods started where they cannot improve: the solution stays, only reports are printed.
struct unchanged_case {
    const char* name;
    method_fn run;
    bool from_optimum;  // otherwise from the empty knapsack
    std::vector<std::string> titles;
};

void PrintTo(const unchanged_case& c, std::ostream* os) {
    *os << c.name;
}

const unchanged_case unchanged_cases[] = {
    {"descent_1_menu_fraction", descent_1(0.8), true, {d1_title}},
    {"descent_1_full_sample", descent_1(1.0), true, {d1_title}},
    // No sample at all: one empty pass, whatever the solution.
    {"descent_1_zero_fraction", descent_1(0.0), false, {d1_title}},
    {"descent_1_tiny_fraction", descent_1(0.05), false, {d1_title}},
    {"descent_2", descent_2, true, {d2_title}},
    // One call of each descent, then the VND's own report.
    {"vnd", run_vnd, true, {d1_title, d2_title, vnd_title}},
};

class LeftAlone : public ::testing::TestWithParam<unchanged_case> {};

TEST_P(LeftAlone, OnlyReports) {
    const unchanged_case& c = GetParam();
    for (const tiny_instance& tiny : tiny_instances()) {
        SCOPED_TRACE(tiny.name);
        const instance& p = tiny.inst;
        run_state start =
            c.from_optimum ? brute_force_optimum(p) : evaluated(p, std::vector<int>(p.n));
        run_state e = start;
        seed_generator(1000);
        console_capture console;
        c.run(p, e);
        EXPECT_EQ(e.s, start.s);
        EXPECT_EQ(e.fo, start.fo);
        EXPECT_EQ(e.peso, start.peso);
        std::string expected;
        for (const std::string& title : c.titles) {
            expected += report_block(title, start.fo, start.peso, p.capacity);
        }
        EXPECT_EQ(console.output(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, LeftAlone, ::testing::ValuesIn(unchanged_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two items of the capacity's weight, the worse one packed: only swapping
// them improves, and that takes a flip out and a flip in at once.
const instance full_exchange = make_instance({5, 5}, {3, 4}, 5);

TEST(FullCapacityExchange, SingleFlipsCannotMakeIt) {
    run_state e = evaluated(full_exchange, {1, 0});
    seed_generator(1000);
    console_capture console;
    descent_1(1.0)(full_exchange, e);
    EXPECT_EQ(e.s, (std::vector<int>{1, 0}));
    EXPECT_EQ(e.fo, 3);
}

TEST(FullCapacityExchange, PairFlipDescentSwapsTheItems) {
    run_state e = evaluated(full_exchange, {1, 0});
    console_capture console;
    descent_2(full_exchange, e);
    EXPECT_EQ(e.s, (std::vector<int>{0, 1}));
    EXPECT_EQ(e.fo, 4);
    EXPECT_EQ(e.peso, 5);
    EXPECT_EQ(console.output(), report_block(d2_title, 4, 5, 5));
}

TEST(FullCapacityExchange, VndReturnsToFirstNeighbourhoodAfterPairImprovement) {
    run_state e = evaluated(full_exchange, {1, 0});
    seed_generator(1000);
    console_capture console;
    run_vnd(full_exchange, e);
    EXPECT_EQ(e.s, (std::vector<int>{0, 1}));
    EXPECT_EQ(e.fo, 4);
    EXPECT_EQ(e.peso, 5);
    EXPECT_EQ(console.output(), report_block(d1_title, 3, 5, 5) + report_block(d2_title, 4, 5, 5) +
                                    report_block(d1_title, 4, 5, 5) +
                                    report_block(d2_title, 4, 5, 5) +
                                    report_block(vnd_title, 4, 5, 5));
}

// Three unit items, room for two: every pair of the empty knapsack gains the same.
const instance three_equal = make_instance({1, 1, 1}, {1, 1, 1}, 2);

TEST(PairFlipDescent, TakesFirstPairInLoopOrderOnTies) {
    run_state e = evaluated(three_equal, {0, 0, 0});
    console_capture console;
    descent_2(three_equal, e);
    EXPECT_EQ(e.s, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(e.fo, 2);
}

TEST(PairFlipDescent, DrawsNothing) {
    const instance& p = tiny_instances()[0].inst;
    seed_generator(77);
    long untouched = long_draw();
    seed_generator(77);
    run_state e = evaluated(p, std::vector<int>(p.n));
    console_capture console;
    descent_2(p, e);
    EXPECT_GT(e.fo, 0);
    EXPECT_EQ(long_draw(), untouched);
}

// Unit items, room for two: the first pass ties on every item, the second on
// every item left, and each tie goes to the first in the shuffled order. The
// second pass shuffles the first pass's permutation further.
TEST(SampledFlipDescent, TiesGoToFirstInShuffledOrderAndOrderCarriesOver) {
    const instance four_equal = make_instance({1, 1, 1, 1}, {1, 1, 1, 1}, 2);
    for (unsigned seed : {1000u, 1u, 2u, 3u, 4u, 5u, 6u, 7u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        seed_generator(seed);
        std::vector<int> order = {0, 1, 2, 3};
        shuffle(order, 4);
        int first = order[0];
        shuffle(order, 4);
        int second = order[0] != first ? order[0] : order[1];
        std::vector<int> expected(4);
        expected[first] = 1;
        expected[second] = 1;

        seed_generator(seed);
        run_state e = evaluated(four_equal, {0, 0, 0, 0});
        console_capture console;
        descent_1(1.0)(four_equal, e);
        EXPECT_EQ(e.s, expected);
        EXPECT_EQ(e.fo, 2);
    }
}

// Each pass shuffles the whole permutation, sampled or not.
TEST(SampledFlipDescent, ShufflesOncePerPass) {
    seed_generator(1000);
    std::vector<int> order = {0, 1, 2, 3, 4, 5};
    shuffle(order, 6);
    long after_one_pass = long_draw();

    const instance& p = tiny_instances()[2].inst;
    const instance six = make_instance({p.weights.begin(), p.weights.begin() + 6},
                                       {p.benefits.begin(), p.benefits.begin() + 6}, p.capacity);
    run_state e = evaluated(six, std::vector<int>(6));
    seed_generator(1000);
    console_capture console;
    descent_1(0.0)(six, e);
    EXPECT_EQ(long_draw(), after_one_pass);
}

// The pass's best pair against every pair flipped and scored one at a time:
// the same pair (the first of the largest delta) and the same delta.
void expect_the_first_pair_of_the_largest_delta(const instance& inst, const std::vector<int>& s,
                                                const std::string& label) {
    const int n = inst.n;
    long long peso = total_weight(s, n, inst.weights);
    pair_flip expected{nothing_recorded, 0, 0};
    for (int i = 0; i < n - 1; i++) {
        for (int j = i + 1; j < n; j++) {
            std::vector<int> t = s;
            flip(t, i);
            flip(t, j);
            long long delta = pair_flip_delta(t, i, j, inst.benefits, inst.weights,
                                              inst.capacity, inst.penalty, peso);
            if (delta > expected.delta) {
                expected = {delta, i, j};
            }
        }
    }
    long long evaluations_before = evaluations_so_far();
    pair_flip found = best_pair_flip(inst, s, peso);
    ASSERT_EQ(evaluations_so_far() - evaluations_before, static_cast<long long>(n) * (n - 1) / 2)
        << label;
    ASSERT_EQ(found.delta, expected.delta) << label;
    if (expected.delta != nothing_recorded) {
        ASSERT_EQ(found.i, expected.i) << label;
        ASSERT_EQ(found.j, expected.j) << label;
    }
}

struct pair_pass_shape {
    const char* name;
    int rounds;
    int max_n;
    int range;           // weights and benefits below it, 0 for ranges of 3 and 40 in turn
    int heavy;            // added to every weight, for sums of weights beyond 32 bits
    unsigned in_percent;  // the share of items in the knapsack
    bool field_by_field;  // an instance without its orders
};

void PrintTo(const pair_pass_shape& shape, std::ostream* os) {
    *os << shape.name;
}

class BestPairFlip : public testing::TestWithParam<pair_pass_shape> {};

// Solutions infeasible or not, on weights and benefits full of ties, of
// weight 0 among them, and capacities from 0 to beyond the total weight.
TEST_P(BestPairFlip, IsTheFirstPairOfTheLargestDelta) {
    const pair_pass_shape& shape = GetParam();
    std::mt19937 rng(11);
    for (int round = 0; round < shape.rounds; round++) {
        int n = static_cast<int>(rng() % static_cast<unsigned>(shape.max_n));
        int range = shape.range != 0 ? shape.range : round % 2 == 0 ? 3 : 40;
        std::vector<int> weights(n);
        std::vector<int> benefits(n);
        std::vector<int> s(n);
        long long weight_sum = 0;
        for (int i = 0; i < n; i++) {
            weights[i] = shape.heavy + static_cast<int>(rng() % static_cast<unsigned>(range));
            benefits[i] = static_cast<int>(rng() % static_cast<unsigned>(range));
            s[i] = rng() % 100 < shape.in_percent ? 1 : 0;
            weight_sum += weights[i];
        }
        // Heavy items leave only a capacity near the total weight within 64
        // bits, and a penalty times a weight beyond them.
        long long capacity =
            shape.heavy != 0
                ? weight_sum - static_cast<long long>(rng() % 300000000u)
                : static_cast<long long>(rng() % static_cast<unsigned>(2 * range * (n + 1)));
        instance inst = make_instance(weights, benefits, capacity);
        ASSERT_TRUE(fits_64_bit_arithmetic(inst.weights, inst.benefits, n, capacity));
        if (shape.field_by_field) {
            inst.orders = item_orders{};
        }
        expect_the_first_pair_of_the_largest_delta(inst, s, "round " + std::to_string(round));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Instances, BestPairFlip,
    testing::Values(pair_pass_shape{"SmallWithTies", 300, 30, 0, 0, 50, false},
                    pair_pass_shape{"Larger", 40, 200, 60, 0, 50, false},
                    pair_pass_shape{"WithoutTheInstancesOrders", 100, 30, 0, 0, 50, true},
                    // Nearly full, so that a pair can go over a capacity near the total.
                    pair_pass_shape{"HeavyItems", 200, 12, 5, 1000000000, 90, false}),
    [](const testing::TestParamInfo<pair_pass_shape>& info) { return info.param.name; });

// On instances past 64 bits every local search runs in 128-bit arithmetic: it
// leaves the objective its solution scores, recomputed from the bits, and a
// descent over a whole neighbourhood stops where no neighbour is better.
struct wide_search_case {
    const char* method;
    double descent_sample;  // 1: the sampled descent looks at every flip
    bool single_flip_optimal;
    bool pair_flip_optimal;
};

void PrintTo(const wide_search_case& c, std::ostream* os) {
    *os << c.method;
}

class WideLocalSearch : public testing::TestWithParam<wide_search_case> {};

TEST_P(WideLocalSearch, EndsOnTheFiguresOfItsSolutionComputedInWideArithmetic) {
    const wide_search_case& c = GetParam();
    parameter_values values;
    values.set("descent_sample", c.descent_sample);
    expect_exact_wide_runs(c.method, values, [&c](const instance& inst, const run_state& st) {
        if (c.single_flip_optimal) {
            EXPECT_TRUE(no_better_single_flip(inst, st.s));
        }
        if (c.pair_flip_optimal) {
            EXPECT_TRUE(no_better_pair_flip(inst, st.s));
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Methods, WideLocalSearch,
                         testing::Values(wide_search_case{"descida1", 1.0, true, false},
                                         wide_search_case{"descida1", 0.5, false, false},
                                         wide_search_case{"descida2", 0.8, false, true},
                                         wide_search_case{"randomica", 0.8, false, false},
                                         wide_search_case{"nao-ascendente", 0.8, false, false},
                                         wide_search_case{"vnd", 1.0, true, true}));

}  // namespace

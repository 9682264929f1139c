#include "model/instance.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>

#include "local_search/descent_2_optimal.h"
#include "model/solution.h"
#include "support/test_support.h"

namespace {

// The shared test instances are built this way, and the tests' own evaluation
// sums the weights afresh rather than trusting this penalty.
TEST(MakeInstance, TakesNFromTheWeightsAndThePenaltyAsTheirSum) {
    instance inst = make_instance({3, 0, 7}, {1, 2, 3}, 5);
    EXPECT_EQ(inst.n, 3);
    EXPECT_EQ(inst.capacity, 5);
    EXPECT_EQ(inst.penalty, 10);
    EXPECT_EQ(inst.weights, (std::vector<int>{3, 0, 7}));
    EXPECT_EQ(inst.benefits, (std::vector<int>{1, 2, 3}));
}

TEST(MakeInstance, RefusesVectorsOfTwoLengths) {
    EXPECT_THROW(make_instance({3, 0, 7}, {1, 2}, 5), std::invalid_argument);
}

struct width_case {
    const char* what;
    long long weight_sum;
    long long benefit_sum;
    long long capacity;
    arithmetic_width width;
};

void PrintTo(const width_case& c, std::ostream* os) { *os << c.what; }

class ObjectiveWidth : public ::testing::TestWithParam<width_case> {};

// W * max(W - C, 0) + B against 2^63 - 1 = 9223372036854775807, with W = 3037000499
// (W^2 = 9223372030926249001); in 128 bits even at the types' extremes, where a
// 64-bit product would overflow (the sanitizer build would say so).
TEST_P(ObjectiveWidth, SwitchesToWideArithmeticPastTheSixtyFourBitBound) {
    const width_case& c = GetParam();
    EXPECT_EQ(objective_width(c.weight_sum, c.benefit_sum, c.capacity), c.width);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, ObjectiveWidth,
    ::testing::Values(
        width_case{"exactly_at_the_bound", 3037000499, 5928526806, 0, arithmetic_width::bits_64},
        width_case{"one_past_it", 3037000499, 5928526807, 0, arithmetic_width::bits_128},
        width_case{"no_excess_possible", LLONG_MAX, 0, LLONG_MAX, arithmetic_width::bits_64},
        width_case{"benefits_alone", 0, LLONG_MAX, 0, arithmetic_width::bits_64},
        width_case{"the_types_extremes", LLONG_MAX, LLONG_MAX, LLONG_MIN,
                   arithmetic_width::bits_128}),
    [](const ::testing::TestParamInfo<width_case>& info) { return std::string(info.param.what); });

// The vectors' sums are what is judged: the bound's two sides as items. The
// instance made of them keeps the width its runs compute in, and a fresh run
// state's GRASP best is below every objective of that width.
TEST(ObjectiveWidth, OfTheItemsIsThatOfTheirSums) {
    std::vector<int> weights = {2147483647, 889516852, 0};
    std::vector<int> benefits = {2147483647, 2147483647, 1633559512};
    EXPECT_EQ(objective_width(weights, benefits, 3, 0), arithmetic_width::bits_64);
    EXPECT_TRUE(fits_64_bit_arithmetic(weights, benefits, 3, 0));
    EXPECT_EQ(make_instance(weights, benefits, 0).width, arithmetic_width::bits_64);
    run_state st;
    reset_run_state(make_instance(weights, benefits, 0), st);
    EXPECT_TRUE(st.grasp_best_fo == nothing_recorded);
    benefits[2]++;
    EXPECT_EQ(objective_width(weights, benefits, 3, 0), arithmetic_width::bits_128);
    EXPECT_FALSE(fits_64_bit_arithmetic(weights, benefits, 3, 0));
    EXPECT_EQ(make_instance(weights, benefits, 0).width, arithmetic_width::bits_128);
    reset_run_state(make_instance(weights, benefits, 0), st);
    EXPECT_TRUE(st.grasp_best_fo < -static_cast<wide_int>(2147483647) * 2147483647 * 2147483647 * 3);
}

// Refused by 32-bit arithmetic (W * (W - C) = 46361 * 46351 > 2^31), it runs
// now with the figures a hand computation gives.
TEST(WideArithmetic, AnInstanceBeyondThirtyTwoBitsRunsAsComputedByHand) {
    instance inst = make_instance({46351, 4, 6, 0, 0}, {5, 7, 3, 0, 0}, 10);
    EXPECT_TRUE(fits_64_bit_arithmetic(inst.weights, inst.benefits, inst.n, inst.capacity));
    run_state st;
    reset_run_state(inst, st);
    st.s = {1, 1, 0, 0, 0};
    st.peso = total_weight(st.s, inst.n, inst.weights);
    st.inviabilidade = excess(st.peso, inst.capacity);
    st.fo = objective(st.s, inst.n, inst.benefits, st.inviabilidade, inst.penalty);
    // 12 - (46355 - 10) * 46361
    EXPECT_EQ(st.fo, -2148600533LL);
    console_capture console;
    descent_2_optimal(inst, st);
    // Out with the heavy item, in with the third: weight 10, benefit 10.
    EXPECT_EQ(st.s, (std::vector<int>{0, 1, 1, 0, 0}));
    EXPECT_EQ(st.fo, 10);
    EXPECT_EQ(st.peso, 10);
}

}  // namespace

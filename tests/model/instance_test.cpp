#include "model/instance.h"

#include <gtest/gtest.h>

#include <stdexcept>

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

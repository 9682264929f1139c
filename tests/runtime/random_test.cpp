#include "runtime/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

// Known raw outputs of the engine seeded with 1000: 2807145907, 882709079, 493951047.
TEST(Draws, LongAndShortDrawsFollowTheSeededEngine) {
    seed_generator(1000);
    EXPECT_EQ(long_draw(), 2807145907L >> 1);
    EXPECT_EQ(short_draw(), static_cast<int>(882709079u >> 17));
    EXPECT_EQ(long_draw(), 493951047L >> 1);
}

TEST(Draws, RandomIndexReducesTheLongDraw) {
    seed_generator(1000);
    EXPECT_EQ(random_index(50), static_cast<int>((2807145907L >> 1) % 50));
    EXPECT_EQ(random_index(7), static_cast<int>((882709079L >> 1) % 7));
}

TEST(Draws, DegenerateRangesDrawNothing) {
    seed_generator(1000);
    EXPECT_EQ(random_index(0), 0);
    EXPECT_EQ(random_real(0.5, 0.5), 0.5);
    // The first output is still unused.
    EXPECT_EQ(long_draw(), 2807145907L >> 1);
}

TEST(Draws, RandomIndexOfOneStillConsumesADraw) {
    seed_generator(1000);
    EXPECT_EQ(random_index(1), 0);
    EXPECT_EQ(long_draw(), 882709079L >> 1);
}

TEST(Draws, RandomRealUsesTheShortDrawModulo10000) {
    seed_generator(1000);
    EXPECT_DOUBLE_EQ(random_real(0, 1), (2807145907u >> 17) % 10000 * 0.0001);
    EXPECT_DOUBLE_EQ(random_real(2, 4), (882709079u >> 17) % 10000 * 0.0001 * 2 + 2);
}

TEST(Draws, RandomRealStaysInsideItsRangeAndNeverReachesTheTop) {
    seed_generator(1000);
    double lowest = 1;
    double highest = 0;
    for (int i = 0; i < 200000; i++) {
        double x = random_real(0, 1);
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
    }
    EXPECT_DOUBLE_EQ(lowest, 0.0);
    EXPECT_DOUBLE_EQ(highest, 0.9999);
}

TEST(Draws, RandomSolutionDrawsOneBitPerItemInOrder) {
    seed_generator(1000);
    std::vector<int> expected(5);
    for (int& bit : expected) {
        bit = static_cast<int>(long_draw() % 2);
    }
    seed_generator(1000);
    std::vector<int> s(5, 7);
    random_solution(s, 5);
    EXPECT_EQ(s, expected);
}

TEST(Draws, ShufflePermutesWhatItIsGivenAndIsReproducible) {
    std::vector<int> v(50);
    std::iota(v.begin(), v.end(), 0);
    seed_generator(1000);
    shuffle(v, 50);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> identity(50);
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(sorted, identity);
    EXPECT_NE(v, identity);

    std::vector<int> again = identity;
    seed_generator(1000);
    shuffle(again, 50);
    EXPECT_EQ(again, v);
}

TEST(Draws, ShuffleOfTwoRedrawsUntilThePositionsDiffer) {
    // Each of the n swaps exchanges two distinct places: with two entries every
    // swap exchanges them, so an even count restores the order.
    std::vector<int> v = {0, 1};
    seed_generator(1000);
    shuffle(v, 2);
    EXPECT_EQ(v, (std::vector<int>{0, 1}));
}

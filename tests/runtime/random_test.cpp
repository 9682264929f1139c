/*
 * Pins the runtime's random draws to exact values, so that a seed keeps giving the same run. The
 * draw functions share one generator: apart from the remainder check, each test calls
 * seed_generator before it draws, then compares with known engine outputs or with a second pass
 * from the same seed. Ranges, index_draws and discard_draws are held to plain draws taken one at a
 * time. What a call consumes matters as much as what it returns, so several tests end by looking
 * at the next long_draw.
 */
#include "runtime/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

// Known raw outputs of the engine seeded with 1000: 2807145907, 882709079, 493951047.
TEST(Draws, LongAndShortDrawsFollowTheSeededEngine) {
    seed_generator(1000);
    EXPECT_EQ(long_draw(), 2807145907L >> 1);
    // Each call uses up one engine output, whichever kind it is. The shift by 17 leaves 15 bits,
    // so a short draw lies in 0 to 32767.
    EXPECT_EQ(short_draw(), static_cast<int>(882709079u >> 17));
    EXPECT_EQ(long_draw(), 493951047L >> 1);
}

TEST(Draws, RandomIndexReducesTheLongDraw) {
    seed_generator(1000);
    // 2807145907 >> 1 is 1403572953, whose remainder by 50 is 3.
    EXPECT_EQ(random_index(50), static_cast<int>((2807145907L >> 1) % 50));
    EXPECT_EQ(random_index(7), static_cast<int>((882709079L >> 1) % 7));
}

TEST(Draws, DegenerateRangesDrawNothing) {
    seed_generator(1000);
    // There is no remainder by 0 to take, so 0 comes back and the engine stays where it was.
    EXPECT_EQ(random_index(0), 0);
    EXPECT_EQ(random_real(0.5, 0.5), 0.5);
    // The first output is still unused.
    EXPECT_EQ(long_draw(), 2807145907L >> 1);
}

TEST(Draws, RandomIndexOfOneStillConsumesADraw) {
    seed_generator(1000);
    EXPECT_EQ(random_index(1), 0);
    // The result for 1 is known beforehand, yet an output is spent on it: the next draw is the
    // second output, not the first.
    EXPECT_EQ(long_draw(), 882709079L >> 1);
}

// The remainder by multiplication against the division's, at the ends of the
// dividends and on many between, for divisors of every size.
TEST(Draws, ARangesRemainderIsTheDivisions) {
    const int divisors[] = {1, 2, 3, 7, 10, 50, 641, 1000, 65535, 65537, 1000000, 2147483647};
    std::uint32_t value = 12345u;
    for (int k : divisors) {
        const index_range r = range_of(k);
        const std::uint32_t d = r.k;
        // All of this is unsigned: for d = 1 the entry d - 1 is 0, and for d = 2147483647 the
        // entry d + 1 still fits in 32 bits.
        const std::uint32_t ends[] = {0u, 1u, d - 1, d, d + 1, 2147483646u, 2147483647u,
                                      4294967294u, 4294967295u};
        for (std::uint32_t v : ends) {
            ASSERT_EQ(remainder_of(r, v), v % d) << v << " % " << d;
        }
        for (int i = 0; i < 100000; i++) {
            // Wraps modulo 2^32, and value is not reset between divisors, so each divisor is tried
            // on a different stretch of the sequence.
            value = value * 1664525u + 1013904223u;
            ASSERT_EQ(remainder_of(r, value), value % d) << value << " % " << d;
        }
    }
}

TEST(Draws, ARangeDrawsAsRandomIndexDoes) {
    for (int k : {0, 1, 2, 9, 50, 1000, 1 << 20}) {
        seed_generator(77);
        std::vector<int> by_division;
        for (int i = 0; i < 1000; i++) {
            by_division.push_back(random_index(k));
        }
        seed_generator(77);
        const index_range r = range_of(k);
        for (int i = 0; i < 1000; i++) {
            // Both passes start from seed 77, so a range that used more or fewer outputs than the
            // division would drift out of step and soon differ.
            ASSERT_EQ(random_index(r), by_division[i]) << "k = " << k;
        }
    }
}

// Runs of draws from wherever the block stands, across its end and refills:
// the same indices as random_index, and the engine where they leave it.
TEST(Draws, IndexDrawsAreRandomIndexDrawsTakenAhead) {
    for (int k : {1, 2, 7, 1000}) {
        // Starting after 623 draws leaves one output of a 624-output block, so a longer count has
        // to cross into the next; 700 indices cross from any start.
        for (int before : {0, 1, 590, 600, 623}) {
            for (int count : {0, 1, 31, 32, 33, 700}) {
                seed_generator(9);
                for (int i = 0; i < before; i++) {
                    long_draw();
                }
                std::vector<int> expected;
                for (int i = 0; i < count; i++) {
                    expected.push_back(random_index(k));
                }
                // The output right after the run records where the engine must stand once count
                // indices are taken.
                const long after = long_draw();

                seed_generator(9);
                for (int i = 0; i < before; i++) {
                    long_draw();
                }
                {
                    // The enclosing braces destroy draws before the engine is read again, so the
                    // last check sees the position it leaves behind.
                    index_draws draws(range_of(k));
                    for (int i = 0; i < count; i++) {
                        ASSERT_EQ(draws.next(), expected[i]) << k << " " << before << " " << i;
                    }
                }
                ASSERT_EQ(long_draw(), after) << k << " " << before << " " << count;
            }
        }
    }
}

// Across refills, from wherever the block stands.
TEST(Draws, DiscardedDrawsMoveTheEngineOnAsDrawsWould) {
    for (long long k : {0LL, 1LL, 623LL, 624LL, 625LL, 10000LL}) {
        seed_generator(5);
        // One draw first, so that the discard starts inside a block and not at its edge.
        long_draw();
        for (long long i = 0; i < k; i++) {
            long_draw();
        }
        const long expected = long_draw();
        seed_generator(5);
        long_draw();
        discard_draws(k);
        EXPECT_EQ(long_draw(), expected) << k;
    }
}

TEST(Draws, RandomRealUsesTheShortDrawModulo10000) {
    seed_generator(1000);
    EXPECT_DOUBLE_EQ(random_real(0, 1), (2807145907u >> 17) % 10000 * 0.0001);
    EXPECT_DOUBLE_EQ(random_real(2, 4), (882709079u >> 17) % 10000 * 0.0001 * 2 + 2);
}

TEST(Draws, RandomRealStaysInsideItsRangeAndNeverReachesTheTop) {
    seed_generator(1000);
    // Each bound starts at the opposite end of the range, so the first draws replace both.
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
    // With steps of 0.0001 the largest value is 9999 * 0.0001; 200000 draws are enough to meet it
    // and 0 from this seed.
    EXPECT_DOUBLE_EQ(highest, 0.9999);
}

TEST(Draws, RandomSolutionDrawsOneBitPerItemInOrder) {
    seed_generator(1000);
    std::vector<int> expected(5);
    for (int& bit : expected) {
        bit = static_cast<int>(long_draw() % 2);
    }
    seed_generator(1000);
    // Filled with 7, which is no bit value, so an entry left unwritten would show.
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
    // Holds for this fixed seed; a permutation may in general be the identity.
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

// The thread's engine against the library's std::mt19937: every program trace,
// and every test that predicts draws with std::mt19937, relies on the two
// giving the same words.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "runtime/random.h"
#include "runtime/run_context.h"

namespace {

// Enough words for over three thousand refills.
constexpr int long_run = 2'000'000;

class SameStreamAsLibrary : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(SameStreamAsLibrary, OverManyRefills) {
    mersenne_twister own = seeded_twister(GetParam());
    std::mt19937 reference(GetParam());
    for (int i = 0; i < long_run; i++) {
        std::uint32_t expected = static_cast<std::uint32_t>(reference());
        ASSERT_EQ(twister_output(own), expected) << "output " << i;
    }
}

// The thread's draws, mixed as the methods mix them, over a few refills.
TEST_P(SameStreamAsLibrary, ThroughTheThreadsDraws) {
    seed_generator(GetParam());
    std::mt19937 reference(GetParam());
    for (int i = 0; i < 5000; i++) {
        if (i % 3 == 2) {
            ASSERT_EQ(short_draw(), static_cast<int>(reference() >> 17)) << "draw " << i;
        } else {
            ASSERT_EQ(long_draw(), static_cast<long>(reference() >> 1)) << "draw " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SameStreamAsLibrary,
                         ::testing::Values(0u, 1u, 1000u, 5489u, 2147483647u, 4294967295u, 42u,
                                           0x80000000u, 0x9908b0dfu, 20261222u),
                         [](const ::testing::TestParamInfo<std::uint32_t>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

// The value the C++ standard gives for the 10000th output of a default
// std::mt19937, so that a fault shared with the library would still show.
TEST(TwisterEngine, TenThousandthOutputOfSeed5489) {
    mersenne_twister own = seeded_twister(5489u);
    std::uint32_t output = 0;
    for (int i = 0; i < 10000; i++) {
        output = twister_output(own);
    }
    EXPECT_EQ(output, 4123659995u);
}

std::vector<long> next_draws(int count) {
    std::vector<long> draws(count);
    for (long& d : draws) {
        d = long_draw();
    }
    return draws;
}

TEST(TwisterEngine, StateSavedMidBlockContinuesIdentically) {
    seed_generator(1000);
    next_draws(1000);
    mersenne_twister saved = generator_state();
    std::vector<long> first = next_draws(3000);
    restore_generator(saved);
    EXPECT_EQ(next_draws(3000), first);

    std::mt19937 reference(1000);
    reference.discard(1000);
    for (int i = 0; i < 3000; i++) {
        ASSERT_EQ(first[i], static_cast<long>(reference() >> 1)) << "draw " << i;
    }
}

// A seeded run in the middle of a block hands the engine back where it was.
TEST(TwisterEngine, SeededRunContextPutsTheEngineBack) {
    seed_generator(7);
    next_draws(300);
    {
        run_context run(run_settings::quiet(1000u));
        EXPECT_EQ(long_draw(), 2807145907L >> 1);
        next_draws(5000);
    }
    std::mt19937 reference(7);
    reference.discard(300);
    for (int i = 0; i < 2000; i++) {
        ASSERT_EQ(long_draw(), static_cast<long>(reference() >> 1)) << "draw " << i;
    }
}

// A thread that never seeds draws as if seeded with default_seed, whatever
// the thread that started it did to its own engine.
TEST(TwisterEngine, UnseededThreadStartsFromTheDefaultSeed) {
    seed_generator(5);
    next_draws(10);
    std::vector<long> drawn;
    std::thread other([&drawn] { drawn = next_draws(1500); });
    other.join();

    std::mt19937 reference(default_seed);
    for (int i = 0; i < 1500; i++) {
        ASSERT_EQ(drawn[i], static_cast<long>(reference() >> 1)) << "draw " << i;
    }
    std::mt19937 own_reference(5);
    own_reference.discard(10);
    EXPECT_EQ(long_draw(), static_cast<long>(own_reference() >> 1));
}

}  // namespace

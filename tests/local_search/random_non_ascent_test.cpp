// The random non-ascent walk: plateau moves are taken but not counted as
// progress, and the objective never falls.
#include "local_search/random_non_ascent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "local_search/random_non_ascent.h"
#include "local_search/random_walk_checks.h"
#include "runtime/random.h"
#include "support/reports.h"
#include "support/test_support.h"
#include "support/tiny_instances.h"

namespace {

const std::string title = method_title("nao-ascendente");

void run(const instance& p, run_state& e, int iter_max) {
    random_non_ascent(p, e, random_non_ascent_parameters{iter_max});
}

// Items that weigh and earn nothing: every flip is a zero move, so each one is
// made and the walk still stops after 101 samples.
TEST(RandomNonAscentPlateau, AppliesAndCountsEveryZeroMove) {
    const instance flat = make_instance({0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 3);
    std::vector<int> start = {1, 0, 1, 0, 0};
    seed_generator(1000);
    std::vector<int> expected_s = start;
    std::string expected;
    for (int iter = 0; iter <= 100; iter++) {
        int j = random_index(flat.n);
        expected_s[j] = !expected_s[j];
        expected += "\niter = " + std::to_string(iter) + " | delta = 0";
    }
    expected += report_block(title, 0, 0, flat.capacity);

    seed_generator(1000);
    run_state e = evaluated(flat, start);
    console_capture console;
    run(flat, e, 100);
    EXPECT_EQ(console.output(), expected);
    EXPECT_EQ(e.s, expected_s);
}

class RandomNonAscentWalk : public ::testing::TestWithParam<tiny_instance> {};

TEST_P(RandomNonAscentWalk, NeverFallsAndStopsAfterLimitWithoutGain) {
    check_walks(GetParam().inst, "nao-ascendente", true);
}

INSTANTIATE_TEST_SUITE_P(Instances, RandomNonAscentWalk, ::testing::ValuesIn(tiny_instances()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The random descent: its per-sample trace, its stop rule and its figures.
#include "local_search/random_descent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "local_search/random_descent.h"
#include "local_search/random_walk_checks.h"
#include "runtime/random.h"
#include "support/reports.h"
#include "support/test_support.h"
#include "support/tiny_instances.h"

namespace {

const std::string title = method_title("randomica");

void run(const instance& p, run_state& e, int iter_max) {
    random_descent(p, e, random_descent_parameters{iter_max});
}

class RandomDescentAtOptimum : public ::testing::TestWithParam<int> {};

// Nothing improves: iter_max + 1 samples, counted from 0, then the report.
TEST_P(RandomDescentAtOptimum, PrintsOneSampleMoreThanTheLimit) {
    int iter_max = GetParam();
    const instance& p = tiny_instances()[0].inst;
    run_state optimum = brute_force_optimum(p);

    seed_generator(1000);
    std::string expected;
    for (int iter = 0; iter <= iter_max; iter++) {
        std::vector<int> t = optimum.s;
        int j = random_index(p.n);
        t[j] = !t[j];
        int gain = evaluated(p, t).fo - optimum.fo;
        expected += "\niter = " + std::to_string(iter) + " | delta = " + std::to_string(gain);
    }
    expected += report_block(title, optimum.fo, optimum.peso, p.capacity);

    seed_generator(1000);
    run_state e = optimum;
    console_capture console;
    run(p, e, iter_max);
    EXPECT_EQ(console.output(), expected);
    EXPECT_EQ(e.s, optimum.s);
}

INSTANTIATE_TEST_SUITE_P(Limits, RandomDescentAtOptimum, ::testing::Values(0, 1, 100));

class RandomDescentWalk : public ::testing::TestWithParam<tiny_instance> {};

TEST_P(RandomDescentWalk, TraceFollowsTheStopRule) {
    check_walks(GetParam().inst, "randomica", false);
}

INSTANTIATE_TEST_SUITE_P(Instances, RandomDescentWalk, ::testing::ValuesIn(tiny_instances()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

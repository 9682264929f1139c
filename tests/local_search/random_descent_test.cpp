// The random descent: its per-sample trace, its stop rule and its figures.
#include "local_search/random_descent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random.h"
#include "local_search/local_search_fixture.h"
#include "local_search/random_walk_checks.h"
#include "support/test_support.h"

namespace {

const std::string title = "Melhor solucao encontrada pelo Metodo da Randomico de descida:\n";

void run(const tiny_problem& p, evaluated& e, int iter_max) {
    random_descent(p.n(), e.s, p.benefits, p.weights, p.capacity, p.penalty(), e.peso, e.fo,
                   iter_max);
}

class random_descent_at_optimum : public ::testing::TestWithParam<int> {};

// Nothing improves: iter_max + 1 samples, counted from 0, then the report.
TEST_P(random_descent_at_optimum, PrintsOneSampleMoreThanTheLimit) {
    int iter_max = GetParam();
    const tiny_problem& p = tiny_problems()[0];
    evaluated optimum = brute_force_optimum(p);

    seed_generator(1000);
    std::string expected;
    for (int iter = 0; iter <= iter_max; iter++) {
        std::vector<int> t = optimum.s;
        int j = random_index(p.n());
        t[j] = !t[j];
        int gain = evaluate(p, t).fo - optimum.fo;
        expected += "\niter = " + std::to_string(iter) + " | delta = " + std::to_string(gain);
    }
    expected += report_block(title, optimum.fo, optimum.peso, p.capacity);

    seed_generator(1000);
    evaluated e = optimum;
    console_capture console;
    run(p, e, iter_max);
    EXPECT_EQ(console.output(), expected);
    EXPECT_EQ(e.s, optimum.s);
}

INSTANTIATE_TEST_SUITE_P(limits, random_descent_at_optimum, ::testing::Values(0, 1, 100));

class random_descent_walk : public ::testing::TestWithParam<tiny_problem> {};

TEST_P(random_descent_walk, TraceFollowsTheStopRule) {
    const tiny_problem& p = GetParam();
    int resets_after_misses = 0;
    for (int iter_max : {0, 3, 100}) {
        for (unsigned seed = 1; seed <= 10; seed++) {
            SCOPED_TRACE("iter_max " + std::to_string(iter_max) + ", seed " + std::to_string(seed));
            seed_generator(seed);
            std::vector<int> s(p.n());
            random_solution(s, p.n());
            evaluated start = evaluate(p, s);
            evaluated e = start;
            console_capture console;
            run(p, e, iter_max);
            check_walk_trace(p, start, e, console.output(), iter_max, false, title,
                             resets_after_misses);
        }
    }
    EXPECT_GT(resets_after_misses, 0);
}

INSTANTIATE_TEST_SUITE_P(problems, random_descent_walk, ::testing::ValuesIn(tiny_problems()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

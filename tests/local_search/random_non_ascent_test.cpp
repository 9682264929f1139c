// The random non-ascent walk: plateau moves are taken but not counted as
// progress, and the objective never falls.
#include "local_search/random_non_ascent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/random.h"
#include "local_search/local_search_fixture.h"
#include "local_search/random_walk_checks.h"
#include "support/test_support.h"

namespace {

const std::string title = "Melhor solucao encontrada pelo Metodo Randomico Nao Ascendente:\n";

void run(const tiny_problem& p, evaluated& e, int iter_max) {
    random_non_ascent(p.n(), e.s, p.benefits, p.weights, p.capacity, p.penalty(), e.peso, e.fo,
                      iter_max);
}

// Items that weigh and earn nothing: every flip is a zero move, so each one is
// made and the walk still stops after 101 samples.
TEST(random_non_ascent_plateau, AppliesAndCountsEveryZeroMove) {
    const tiny_problem flat{"flat", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 3};
    std::vector<int> start = {1, 0, 1, 0, 0};
    seed_generator(1000);
    std::vector<int> expected_s = start;
    std::string expected;
    for (int iter = 0; iter <= 100; iter++) {
        int j = random_index(flat.n());
        expected_s[j] = !expected_s[j];
        expected += "\niter = " + std::to_string(iter) + " | delta = 0";
    }
    expected += report_block(title, 0, 0, flat.capacity);

    seed_generator(1000);
    evaluated e = evaluate(flat, start);
    console_capture console;
    run(flat, e, 100);
    EXPECT_EQ(console.output(), expected);
    EXPECT_EQ(e.s, expected_s);
}

class random_non_ascent_walk : public ::testing::TestWithParam<tiny_problem> {};

TEST_P(random_non_ascent_walk, NeverFallsAndStopsAfterLimitWithoutGain) {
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
            check_walk_trace(p, start, e, console.output(), iter_max, true, title,
                             resets_after_misses);
        }
    }
    EXPECT_GT(resets_after_misses, 0);
}

INSTANTIATE_TEST_SUITE_P(problems, random_non_ascent_walk, ::testing::ValuesIn(tiny_problems()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

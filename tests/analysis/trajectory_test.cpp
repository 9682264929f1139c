#include "analysis/trajectory.h"

#include <gtest/gtest.h>

#include "anytime_fixture.h"

namespace {

std::vector<std::pair<long long, long long>> pairs_of(const std::vector<trajectory_point>& points) {
    std::vector<std::pair<long long, long long>> out;
    for (const trajectory_point& p : points) out.emplace_back(p.evaluations, p.best);
    return out;
}

TEST(RecordImprovement, KeepsOnlyStrictImprovementsInOrder) {
    run_trajectory run;
    EXPECT_TRUE(record_improvement(run, 1, 0.0, -5));  // the first value always counts
    EXPECT_FALSE(record_improvement(run, 2, 0.0, -5));
    EXPECT_FALSE(record_improvement(run, 3, 0.0, -9));
    EXPECT_TRUE(record_improvement(run, 4, 0.1, 7));
    EXPECT_FALSE(record_improvement(run, 3, 0.2, 9));  // fewer evaluations than the last point
    EXPECT_TRUE(record_improvement(run, 4, 0.2, 9));   // same count, better value
    EXPECT_EQ(pairs_of(run.improvements),
              (std::vector<std::pair<long long, long long>>{{1, -5}, {4, 7}, {4, 9}}));
}

struct end_case {
    const char* name;
    std::vector<std::pair<long long, wide_int>> improvements;
    long long evaluations;
    wide_int final_objective;
    std::vector<std::pair<long long, long long>> logged;
};

void PrintTo(const end_case& c, std::ostream* os) { *os << c.name; }

class LoggedPoints : public testing::TestWithParam<end_case> {};

TEST_P(LoggedPoints, EndAtTheRunsLastEvaluation) {
    const end_case& c = GetParam();
    const run_trajectory run = hand_run(1, "m", "i", c.improvements, c.evaluations, c.final_objective);
    EXPECT_EQ(pairs_of(logged_points(run)), c.logged);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, LoggedPoints,
    testing::Values(
        end_case{"EndAfterLastImprovement", {{1, 5}, {3, 8}}, 10, 8, {{1, 5}, {3, 8}, {10, 8}}},
        end_case{"EndIsLastImprovement", {{1, 5}, {3, 8}}, 3, 8, {{1, 5}, {3, 8}}},
        end_case{"NoImprovements", {}, 4, 2, {{4, 2}}},
        end_case{"FinalAboveLastImprovement", {{1, 5}}, 6, 9, {{1, 5}, {6, 9}}},
        end_case{"FinalAboveAtTheSameCount", {{1, 5}, {6, 7}}, 6, 9, {{1, 5}, {6, 9}}},
        end_case{"FinalBelowKeepsTheBest", {{1, 5}}, 6, 2, {{1, 5}, {6, 5}}},
        end_case{"FewerEvaluationsThanLogged", {{1, 5}, {9, 8}}, 4, 8, {{1, 5}, {9, 8}}}),
    [](const testing::TestParamInfo<end_case>& info) { return std::string(info.param.name); });

TEST(BestAt, LastPointAtOrBeforeTheCount) {
    const std::vector<trajectory_point> points = logged_points(three_tabu_runs()[0]);
    wide_int best = -1;
    EXPECT_FALSE(best_at(points, 0, best));
    const std::vector<std::pair<long long, long long>> cases = {{1, 80}, {4, 80}, {5, 95},
                                                                {19, 95}, {20, 100}, {1000, 100}};
    for (const auto& [evaluations, expected] : cases) {
        ASSERT_TRUE(best_at(points, evaluations, best)) << evaluations;
        EXPECT_EQ(best, expected) << evaluations;
    }
}

}  // namespace

#include "analysis/anytime.h"

#include <cmath>
#include <limits>
#include <sstream>

#include <gtest/gtest.h>

#include "anytime_fixture.h"

namespace {

struct target_case {
    long long optimum;
    double percent;
    long long target;
};

void PrintTo(const target_case& c, std::ostream* os) {
    *os << c.percent << "% off " << c.optimum << " is " << c.target;
}

class TargetObjective : public testing::TestWithParam<target_case> {};

TEST_P(TargetObjective, WithinThePercentInIntegers) {
    const target_case& c = GetParam();
    EXPECT_EQ(target_objective(c.optimum, c.percent), c.target);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetObjective,
    testing::Values(target_case{100, 0, 100}, target_case{100, 1, 99}, target_case{100, 5, 95},
                    target_case{367, 1, 364},  // 3.67 allowed: a shortfall of 3 reaches it
                    target_case{367, 5, 349}, target_case{199, 0.5, 199}, target_case{200, 0.5, 199},
                    target_case{0, 5, 0}, target_case{-4, 5, -4}, target_case{100, 250, 0},
                    target_case{1000000000000LL, 1, 990000000000LL},
                    target_case{9000000000000000000LL, 1, 8910000000000000000LL}),
    [](const testing::TestParamInfo<target_case>& info) {
        std::ostringstream name;
        name << "Optimum" << (info.param.optimum < 0 ? "Minus" : "") << std::llabs(info.param.optimum)
             << "Percent" << static_cast<int>(info.param.percent * 10) << "Tenths";
        return name.str();
    });

TEST(SummariseAnytime, ExpectedRunningTimesByHand) {
    const std::vector<anytime_summary> s = summarise_anytime(three_tabu_runs(), {{"peso50", 100}});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].method, "tabu");
    EXPECT_TRUE(s[0].optimum_known);
    EXPECT_EQ(s[0].runs, 3);
    EXPECT_DOUBLE_EQ(s[0].mean_evaluations, 50.0);
    ASSERT_EQ(s[0].targets.size(), 3u);
    // Optimum: run 1 at 20; runs 2 and 3 fail and are charged 40 and 60.
    EXPECT_EQ(s[0].targets[0].target, 100);
    EXPECT_EQ(s[0].targets[0].successes, 1);
    EXPECT_DOUBLE_EQ(s[0].targets[0].ert, 120.0);
    EXPECT_DOUBLE_EQ(s[0].targets[0].success_rate, 1.0 / 3);
    // 1% (99): runs 1 and 2 at 20 and 10, run 3 fails at 60.
    EXPECT_EQ(s[0].targets[1].target, 99);
    EXPECT_DOUBLE_EQ(s[0].targets[1].ert, 45.0);
    EXPECT_DOUBLE_EQ(s[0].targets[1].success_rate, 2.0 / 3);
    // 5% (95): at 5, 10 and 30.
    EXPECT_DOUBLE_EQ(s[0].targets[2].ert, 15.0);
    EXPECT_DOUBLE_EQ(s[0].targets[2].success_rate, 1.0);
}

TEST(SummariseAnytime, NoSuccessIsInfinite) {
    const std::vector<anytime_summary> s = summarise_anytime(three_tabu_runs(), {{"peso50", 101}}, {0});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].targets[0].successes, 0);
    EXPECT_TRUE(std::isinf(s[0].targets[0].ert));
    EXPECT_GT(s[0].targets[0].ert, 0);
}

TEST(SummariseAnytime, BestAtFixedBudgets) {
    std::vector<run_trajectory> runs = three_tabu_runs();
    runs.push_back(hand_run(4, "sa", "peso50", {{3, 60}}, 8, 60));
    const std::vector<anytime_summary> s = summarise_anytime(runs, {{"peso50", 100}}, {}, {1, 10, 100});
    ASSERT_EQ(s.size(), 2u);
    const std::vector<budget_result>& tabu = s[0].budgets;
    ASSERT_EQ(tabu.size(), 3u);
    EXPECT_EQ(tabu[0].runs, 3);
    EXPECT_DOUBLE_EQ(tabu[0].mean_best, 80.0);  // 80, 90, 70
    EXPECT_DOUBLE_EQ(tabu[0].median_best, 80.0);
    EXPECT_DOUBLE_EQ(tabu[1].mean_best, 88.0);  // 95, 99, 70
    EXPECT_DOUBLE_EQ(tabu[1].median_best, 95.0);
    EXPECT_DOUBLE_EQ(tabu[2].mean_best, 295.0 / 3);  // ended runs keep their final best
    EXPECT_DOUBLE_EQ(tabu[2].median_best, 99.0);
    // Before its first evaluation the sa run has no value.
    EXPECT_EQ(s[1].budgets[0].runs, 0);
    EXPECT_TRUE(std::isnan(s[1].budgets[0].mean_best));
    EXPECT_DOUBLE_EQ(s[1].budgets[1].mean_best, 60.0);
}

TEST(SummariseAnytime, GroupsByInstanceThenMethodInFirstOrder) {
    std::vector<run_trajectory> runs = {hand_run(1, "sa", "b", {{1, 5}}, 2, 5),
                                        hand_run(2, "tabu", "a", {{1, 7}}, 2, 7),
                                        hand_run(3, "tabu", "b", {{1, 9}}, 4, 9),
                                        hand_run(4, "sa", "b", {{1, 6}}, 6, 6)};
    const std::vector<anytime_summary> s = summarise_anytime(runs, {{"a", 7}});
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].instance + "/" + s[0].method, "b/sa");
    EXPECT_EQ(s[1].instance + "/" + s[1].method, "b/tabu");
    EXPECT_EQ(s[2].instance + "/" + s[2].method, "a/tabu");
    EXPECT_EQ(s[0].runs, 2);
    EXPECT_DOUBLE_EQ(s[0].mean_evaluations, 4.0);
    // Without a given optimum, the best of any method on the instance stands in.
    EXPECT_FALSE(s[0].optimum_known);
    EXPECT_EQ(s[0].optimum, 9);
    EXPECT_TRUE(s[2].optimum_known);
}

TEST(DefaultBudgets, PowersOfTenUpToTheLongestRun) {
    EXPECT_EQ(default_budgets({hand_run(1, "m", "i", {{1, 1}}, 5, 1)}), std::vector<long long>{10});
    EXPECT_EQ(default_budgets({hand_run(1, "m", "i", {{1, 1}}, 999, 1)}), (std::vector<long long>{10, 100}));
    EXPECT_EQ(default_budgets({hand_run(1, "m", "i", {{1, 1}}, 2000000, 1)}),
              (std::vector<long long>{1000, 10000, 100000, 1000000}));
}

TEST(QuantileOfSorted, InterpolatesBetweenOrderStatistics) {
    EXPECT_TRUE(std::isnan(quantile_of_sorted({}, 0.5)));
    EXPECT_DOUBLE_EQ(quantile_of_sorted({4}, 0.25), 4.0);
    EXPECT_DOUBLE_EQ(quantile_of_sorted({1, 2, 3, 10}, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(quantile_of_sorted({1, 2, 3, 10}, 0.25), 1.75);
    EXPECT_DOUBLE_EQ(quantile_of_sorted({1, 2, 3, 10}, 1.0), 10.0);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AnytimeText, RowsPerMethodWithinEightyColumns) {
    std::vector<run_trajectory> runs = three_tabu_runs();
    runs.push_back(hand_run(4, "nao-ascendente", "peso50", {{1, 10}}, 1234567, 10));
    const std::string text =
        format_anytime(summarise_anytime(runs, {{"peso50", 100}}, {0, 1, 5}, {10, 100, 1000, 10000}));
    const std::vector<std::string> lines = lines_of(text);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 80u) << line;
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Desempenho por avaliacoes em peso50 (otimo 100)");
    EXPECT_EQ(lines[1],
              "metodo           aval. media  ERT otimo  taxa     ERT 1%  taxa     ERT 5%  taxa");
    EXPECT_EQ(lines[2],
              "tabu                      50        120   33%         45   67%         15  100%");
    EXPECT_EQ(lines[3],
              "nao-ascendente       1234567        inf    0%        inf    0%        inf    0%");
    EXPECT_EQ(lines[4], "Melhor fo media apos o numero de avaliacoes");
    EXPECT_EQ(lines[6], "tabu                     88.0         98.3         98.3         98.3");
}

TEST(AnytimeCsv, OneRowPerTargetAndPerBudget) {
    const std::vector<anytime_summary> s = summarise_anytime(three_tabu_runs(), {{"peso,50", 101}}, {0}, {10});
    // No optimum given for "peso50": its best known is used.
    const std::vector<std::string> targets = lines_of(anytime_targets_csv(s));
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0],
              "instance,method,optimum,optimum_known,runs,mean_evaluations,target_percent,target,successes,"
              "success_rate,ert");
    EXPECT_EQ(targets[1], "peso50,tabu,100,0,3,50,0,100,1,0.33333333333333331,120");
    const std::vector<run_trajectory> later = {hand_run(1, "tabu", "peso,50", {{2, 5}}, 4, 5)};
    const std::vector<anytime_summary> t = summarise_anytime(later, {{"peso,50", 101}}, {0}, {1});
    EXPECT_EQ(lines_of(anytime_targets_csv(t))[1], "\"peso,50\",tabu,101,1,1,4,0,101,0,0,inf");
    const std::vector<std::string> budgets = lines_of(anytime_budgets_csv(t));
    ASSERT_EQ(budgets.size(), 2u);
    EXPECT_EQ(budgets[0], "instance,method,budget,runs,mean_best,median_best");
    EXPECT_EQ(budgets[1], "\"peso,50\",tabu,1,0,,");
}

// Without an optimum, the best known is the best end exactly: a run one below
// it past 2^53, which a double would not tell apart, does not reach it.
TEST(AnytimeCsv, TargetsPast64BitsAreExact) {
    const wide_int big = static_cast<wide_int>(1) << 100;
    const std::vector<run_trajectory> runs = {hand_run(1, "m", "largo", {{1, -big - 1}}, 2, -big - 1),
                                              hand_run(2, "m", "largo", {{1, -big}}, 2, -big)};
    const std::vector<anytime_summary> s = summarise_anytime(runs, {}, {0}, {});
    EXPECT_EQ(lines_of(anytime_targets_csv(s))[1],
              "largo,m,-1267650600228229401496703205376,0,2,2,0,-1267650600228229401496703205376,1,0.5,3");
    EXPECT_NE(format_anytime(s).find("(melhor conhecido -1267650600228229401496703205376)"),
              std::string::npos);
}

}  // namespace}  // namespace

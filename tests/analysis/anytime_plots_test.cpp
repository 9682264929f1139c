#include "analysis/anytime_plots.h"

#include <gtest/gtest.h>

#include "anytime_fixture.h"
#include "support/test_support.h"

namespace {

std::vector<std::vector<double>> as_rows(const std::vector<quartile_point>& curve) {
    std::vector<std::vector<double>> rows;
    for (const quartile_point& p : curve)
        rows.push_back({static_cast<double>(p.evaluations), p.q1, p.median, p.q3});
    return rows;
}

TEST(ConvergenceCurves, QuartilesOfTheGapOnALogGrid) {
    std::vector<run_trajectory> runs = three_tabu_runs();
    runs.push_back(hand_run(4, "sa", "peso50", {{1, -900}, {3, 50}}, 3, 50));
    runs.push_back(hand_run(5, "ag", "peso50", {{2, 80}}, 2, 80));
    std::vector<std::string> methods;
    const auto curves = convergence_curves(runs, {{"peso50", 100}}, methods, 1);
    EXPECT_EQ(methods, (std::vector<std::string>{"tabu", "sa", "ag"}));
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(as_rows(curves[0]), (std::vector<std::vector<double>>{
                                       {1, 15, 20, 25},      // gaps 10, 20, 30
                                       {10, 3, 5, 17.5},     // gaps 1, 5, 30
                                       {60, 0.5, 1, 2.5}}));  // 0, 1, 4: ended runs keep their best
    EXPECT_EQ(as_rows(curves[1]), (std::vector<std::vector<double>>{{1, 100, 100, 100},  // 1000 shows as 100
                                                                    {3, 50, 50, 50}}));
    EXPECT_EQ(as_rows(curves[2]), (std::vector<std::vector<double>>{{1, 100, 100, 100},  // no point yet
                                                                    {2, 20, 20, 20}}));
}

TEST(EcdfSteps, ShareOfRunTargetPairsReached) {
    std::vector<std::string> methods;
    // Targets: the optimum (run 1 at 20) and 5% (runs at 5, 10 and 30), six pairs.
    const auto steps = ecdf_steps(three_tabu_runs(), {{"peso50", 100}}, methods, {0, 5});
    ASSERT_EQ(steps.size(), 1u);
    std::vector<std::pair<long long, double>> got;
    for (const ecdf_point& p : steps[0]) got.emplace_back(p.evaluations, p.fraction);
    EXPECT_EQ(got, (std::vector<std::pair<long long, double>>{
                       {1, 0.0}, {5, 1.0 / 6}, {10, 2.0 / 6}, {20, 3.0 / 6}, {30, 4.0 / 6}, {60, 4.0 / 6}}));
    // Hits at the first evaluation count from the first step.
    const auto at_once = ecdf_steps({hand_run(1, "m", "i", {{1, 9}}, 1, 9)}, {{"i", 10}}, methods, {0, 10});
    ASSERT_EQ(at_once[0].size(), 1u);
    EXPECT_EQ(at_once[0][0].evaluations, 1);
    EXPECT_DOUBLE_EQ(at_once[0][0].fraction, 0.5);
}

TEST(FinalGaps, OneGapPerRunInMethodOrder) {
    std::vector<run_trajectory> runs = three_tabu_runs();
    runs.insert(runs.begin() + 1, hand_run(4, "sa", "peso50", {{3, 50}}, 3, 50));
    std::vector<std::string> methods;
    EXPECT_EQ(final_gaps(runs, {{"peso50", 100}}, methods),
              (std::vector<std::vector<double>>{{0, 1, 4}, {50}}));
    EXPECT_EQ(methods, (std::vector<std::string>{"tabu", "sa"}));
}

TEST(WritePlotData, TheReportsLayoutOrTheFirstFailure) {
    const scratch_dir dir;
    const std::vector<run_trajectory> runs = three_tabu_runs();
    const std::vector<instance_optimum> optima = {{"peso50", 100}};
    ASSERT_EQ(write_plot_data(dir.file("figuras"), runs, optima), "");
    std::vector<std::string> methods;
    EXPECT_EQ(dir.read("figuras/convergence.dat"),
              convergence_data({"tabu"}, convergence_curves(runs, optima, methods)));
    EXPECT_EQ(dir.read("figuras/ecdf.dat"), ecdf_data({"tabu"}, ecdf_steps(runs, optima, methods)));
    EXPECT_EQ(dir.read("figuras/final_gaps.dat"),
              "# metodo gap_final_percentual\n\"tabu\" 0\n\"tabu\" 1\n\"tabu\" 4\n\n\n");
    dir.write("arquivo", "x");
    EXPECT_EQ(write_plot_data(dir.file("arquivo"), runs, optima),
              "Nao foi possivel escrever " + dir.file("arquivo") + "/convergence.dat (caminho invalido)");
}

}  // namespace

// The progress line's figures, its two styles, and the batch's deadline.
#include "engine/progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <thread>

#include "support/text.h"

namespace {

struct text_case {
    const char* name;
    progress_figures figures;
    const char* text;
};

void PrintTo(const text_case& c, std::ostream* os) {
    *os << c.name;
}

const text_case text_cases[] = {
    {"before_any_run_ends",
     {100, 0, 4, 3.2},
     "Execucoes: 0 de 100 concluidas, 4 em andamento, 0:00:03 decorridos, restante ainda sem "
     "estimativa"},
    {"a_quarter_done",
     {100, 25, 4, 83.0},
     "Execucoes: 25 de 100 concluidas, 4 em andamento, 0:01:23 decorridos, cerca de 0:04:09 "
     "restantes"},
    {"hours",
     {3, 1, 2, 7200.0},
     "Execucoes: 1 de 3 concluidas, 2 em andamento, 2:00:00 decorridos, cerca de 4:00:00 "
     "restantes"},
    // 20 s of runs went by in 10 s (two threads): 100 s of runs left take 50.
    {"by_the_cost_left",
     {100, 25, 2, 10.0, 100.0, 20.0},
     "Execucoes: 25 de 100 concluidas, 2 em andamento, 0:00:10 decorridos, cerca de 0:00:50 "
     "restantes"},
    {"all_done",
     {10, 10, 0, 59.6},
     "Execucoes: 10 de 10 concluidas, 0 em andamento, 0:01:00 decorridos"},
};

class ProgressText : public testing::TestWithParam<text_case> {};

TEST_P(ProgressText, ShowsDoneInFlightElapsedAndTheRest) {
    EXPECT_EQ(progress_text(GetParam().figures), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Figures, ProgressText, testing::ValuesIn(text_cases),
                         [](const testing::TestParamInfo<text_case>& info) {
                             return std::string(info.param.name);
                         });

// Every run of the grid falls in exactly one shard, as the batch splits them.
TEST(ProgressGrid, CountsEachShardsRunsOfACell) {
    progress_grid grid;
    grid.items = {5, 7, 9};
    grid.methods = 3;
    grid.runs = 7;
    for (long long shards : {1, 2, 4, 25}) {
        grid.shard_count = shards;
        for (std::size_t i = 0; i < grid.items.size(); i++) {
            for (int m = 0; m < grid.methods; m++) {
                long long sum = 0;
                for (long long shard = 1; shard <= shards; shard++) {
                    grid.shard_index = shard;
                    long long expected = 0;
                    for (int k = 0; k < grid.runs; k++) {
                        long long task = (static_cast<long long>(i) * grid.methods + m) * grid.runs + k;
                        expected += task % shards == shard - 1 ? 1 : 0;
                    }
                    EXPECT_EQ(grid_runs(grid, i, m), expected) << shards << " " << i << " " << m;
                    sum += grid_runs(grid, i, m);
                }
                EXPECT_EQ(sum, grid.runs);
            }
        }
    }
}

// The runs on a small instance say what those on a large one will cost: a
// method's cost per item carries over, a method not measured yet costs as
// the others did per item, and the instance in progress goes by its own mean.
TEST(ProgressCost, GoesByTheCostPerMethodAndInstance) {
    progress_grid grid;
    grid.items = {10, 1000};
    grid.methods = 2;
    grid.runs = 10;
    progress_costs costs;
    costs.done_here = {0, 0};
    costs.seconds_here = {0, 0};
    costs.seconds = {0, 0};
    costs.item_runs = {0, 0};
    EXPECT_LT(cost_left(grid, costs), 0) << "guessed before any run was measured";
    // Method 0's ten runs on the first instance, 0.01 s each; method 1 none.
    costs.done_here = {10, 0};
    costs.seconds_here = {0.1, 0};
    costs.seconds = {0.1, 0};
    costs.item_runs = {100, 0};
    // Here: method 1's ten runs at 0.001 s per item of 10. Then 20 runs on
    // 1000 items at the same rate.
    EXPECT_NEAR(cost_left(grid, costs), 10 * 0.01 + 20 * 1.0, 1e-9);
    // On the second instance, method 0 measured there at 2 s a run.
    costs.instance = 1;
    costs.done_here = {5, 0};
    costs.seconds_here = {10.0, 0};
    costs.seconds = {10.1, 0.1};
    costs.item_runs = {5100, 100};
    EXPECT_NEAR(cost_left(grid, costs), 5 * 2.0 + 10 * (0.1 / 100) * 1000, 1e-9);
}

TEST(ProgressStyle, RedrawnOnATerminalPlainLinesOnlyWhenAsked) {
    EXPECT_EQ(choose_progress_style(true, false), progress_style::redraw);
    EXPECT_EQ(choose_progress_style(true, true), progress_style::redraw);
    EXPECT_EQ(choose_progress_style(false, true), progress_style::lines);
    EXPECT_EQ(choose_progress_style(false, false), progress_style::none);
}

// What a monitor of this style draws while batch moves its counters.
std::string drawn_by(progress_style style, long long total,
                     const std::function<void(progress_monitor&)>& batch) {
    std::FILE* out = std::tmpfile();
    if (out == nullptr) {
        return "no temporary file";
    }
    {
        progress_monitor monitor;
        progress_options options;
        options.style = style;
        options.redraw_seconds = 0.01;
        options.line_seconds = 0.02;
        options.out = out;
        start_progress(monitor, total, options);
        batch(monitor);
        finish_progress(monitor);
        finish_progress(monitor);
    }
    std::rewind(out);
    std::string text;
    for (int c = std::getc(out); c != EOF; c = std::getc(out)) {
        text.push_back(static_cast<char>(c));
    }
    std::fclose(out);
    return text;
}

void quick_runs(progress_monitor& monitor, int count) {
    for (int i = 0; i < count; i++) {
        run_started(monitor);
        run_finished(monitor);
    }
}

// The figures move while a run is in flight, not only when one ends.
TEST(ProgressMonitor, PlainLinesComeWhileARunGoesOnAndEndWithTheTotal) {
    std::string text = drawn_by(progress_style::lines, 2, [](progress_monitor& monitor) {
        run_started(monitor);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        run_finished(monitor);
        quick_runs(monitor, 1);
    });
    std::vector<std::string> lines = split_lines(text);
    ASSERT_GE(lines.size(), 2u) << text;
    EXPECT_EQ(lines.front().substr(0, 44), "Execucoes: 0 de 2 concluidas, 1 em andamento");
    EXPECT_EQ(lines.back().substr(0, 44), "Execucoes: 2 de 2 concluidas, 0 em andamento");
}

TEST(ProgressMonitor, RedrawnLineIsOverwrittenInPlaceAndEndedOnce) {
    std::string text = drawn_by(progress_style::redraw, 12,
                                [](progress_monitor& monitor) { quick_runs(monitor, 12); });
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '\r');
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line end, at the end";
    std::string last = text.substr(text.rfind('\r') + 1);
    EXPECT_EQ(last.substr(0, 47), "Execucoes: 12 de 12 concluidas, 0 em andamento,");
}

// Suspended while standard output gets a table: each suspension ends its
// line, and the counts go on from where they were.
TEST(ProgressMonitor, SuspendedAndResumedKeepsItsCounts) {
    std::string text = drawn_by(progress_style::redraw, 4, [](progress_monitor& monitor) {
        quick_runs(monitor, 2);
        suspend_progress(monitor);
        suspend_progress(monitor);
        resume_progress(monitor);
        quick_runs(monitor, 2);
    });
    std::vector<std::string> lines = split_lines(text);
    ASSERT_EQ(lines.size(), 2u) << text;
    EXPECT_EQ(lines[0].substr(lines[0].rfind('\r') + 1, 29), "Execucoes: 2 de 4 concluidas,");
    EXPECT_EQ(lines[1].substr(lines[1].rfind('\r') + 1, 29), "Execucoes: 4 de 4 concluidas,");
}

TEST(ProgressMonitor, NoneDrawsNothing) {
    EXPECT_EQ(drawn_by(progress_style::none, 1,
                       [](progress_monitor& monitor) { quick_runs(monitor, 1); }),
              "");
}

TEST(BatchDeadline, PassesAfterItsSecondsAndNeverWithoutThem) {
    batch_deadline none;
    EXPECT_FALSE(deadline_passed(none));
    EXPECT_LT(seconds_left(none), 0);
    batch_deadline soon;
    soon.seconds = 0.05;
    EXPECT_FALSE(deadline_passed(soon));
    EXPECT_GT(seconds_left(soon), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_TRUE(deadline_passed(soon));
    EXPECT_EQ(seconds_left(soon), 0);
}

}  // namespace

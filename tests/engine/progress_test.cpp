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

// What every trace of the two random single-flip walks must show, whatever the
// draws: the count of samples without progress, its reset, the stop, and the
// figures the walk leaves behind.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "local_search/local_search_fixture.h"

// take_zero: whether a move of delta 0 is applied (it never resets the count).
inline void check_walk_trace(const tiny_problem& p, const evaluated& start, const evaluated& end,
                             const std::string& out, int iter_max, bool take_zero,
                             const std::string& title, int& resets_after_misses) {
    std::string rest;
    std::vector<trace_sample> trace = parse_trace(out, rest);
    ASSERT_FALSE(trace.empty());
    int expected_iter = 0;
    int fo = start.fo;
    for (const trace_sample& t : trace) {
        ASSERT_EQ(t.iter, expected_iter);
        if (t.delta > 0) {
            resets_after_misses += t.iter > 0;
            expected_iter = 0;
        } else {
            expected_iter++;
        }
        if (t.delta > 0 || (take_zero && t.delta == 0)) {
            int before = fo;
            fo += t.delta;
            EXPECT_GE(fo, before);
        }
    }
    // It stops exactly when iter_max + 1 samples in a row made no progress.
    EXPECT_EQ(trace.back().iter, iter_max);
    EXPECT_LE(trace.back().delta, 0);
    EXPECT_EQ(fo, end.fo);
    evaluated fresh = evaluate(p, end.s);
    EXPECT_EQ(end.fo, fresh.fo);
    EXPECT_EQ(end.peso, fresh.peso);
    EXPECT_EQ(rest, report_block(title, end.fo, end.peso, p.capacity));
}

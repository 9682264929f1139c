// What every trace of the two random single-flip walks must show, whatever the
// draws: the count of samples without progress, its reset, the stop, and the
// figures the walk leaves behind.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "methods/builtin_methods.h"
#include "methods/run_method.h"
#include "model/instance.h"
#include "runtime/random.h"
#include "support/reports.h"
#include "support/test_support.h"
#include "support/tiny_instances.h"

// One "\niter = %d | delta = %d" sample of a random walk's trace.
struct trace_sample {
    int iter;
    long long delta;
};

// The samples at the start of out, and in rest what follows the last of them.
inline std::vector<trace_sample> parse_trace(const std::string& out, std::string& rest) {
    std::vector<trace_sample> samples;
    const char* prefix = "\niter = ";
    size_t pos = 0;
    while (out.compare(pos, std::strlen(prefix), prefix) == 0) {
        trace_sample t{};
        int used = 0;
        if (std::sscanf(out.c_str() + pos, "\niter = %d | delta = %lld%n", &t.iter, &t.delta,
                        &used) != 2) {
            break;
        }
        samples.push_back(t);
        pos += static_cast<size_t>(used);
    }
    rest = out.substr(pos);
    return samples;
}

// take_zero: whether a move of delta 0 is applied (it never resets the count).
inline void check_walk_trace(const instance& p, const run_state& start, const run_state& end,
                             const std::string& out, int iter_max, bool take_zero,
                             const std::string& title, int& resets_after_misses) {
    std::string rest;
    std::vector<trace_sample> trace = parse_trace(out, rest);
    ASSERT_FALSE(trace.empty());
    int expected_iter = 0;
    long long fo = start.fo;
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
    run_state fresh = evaluated(p, end.s);
    EXPECT_EQ(end.fo, fresh.fo);
    EXPECT_EQ(end.peso, fresh.peso);
    EXPECT_EQ(rest, report_block(title, end.fo, end.peso, p.capacity));
}

// The walk from random starts, seeds 1 to 10, stopping after 0, 3 and 100
// samples without progress; each trace checked as above. Some walk must make
// progress after a miss, or the reset of the count goes untested. walk is
// the method's name; the count is its only parameter.
inline void check_walks(const instance& p, const std::string& walk, bool take_zero) {
    const method_descriptor& method = *find_method(builtin_methods(), walk);
    ASSERT_EQ(method.parameters.size(), 1u);
    int resets_after_misses = 0;
    for (int iter_max : {0, 3, 100}) {
        for (unsigned seed = 1; seed <= 10; seed++) {
            SCOPED_TRACE("iter_max " + std::to_string(iter_max) + ", seed " + std::to_string(seed));
            seed_generator(seed);
            std::vector<int> s(p.n);
            random_solution(s, p.n);
            run_state start = evaluated(p, s);
            run_state e = start;
            parameter_values values;
            values.set(method.parameters[0].column, static_cast<long long>(iter_max));
            console_capture console;
            run_method(method, p, e, values, console.report());
            check_walk_trace(p, start, e, console.output(), iter_max, take_zero, method_title(walk),
                             resets_after_misses);
        }
    }
    EXPECT_GT(resets_after_misses, 0);
}

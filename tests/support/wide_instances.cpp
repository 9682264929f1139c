/*
 * Builds instances whose penalties outgrow 64 bits and checks what a method leaves behind on them.
 * The scoring helpers work from an instance and a vector of item flags alone, so they can judge a
 * run without using the result it reports. One helper carries out a single run, shown or silent,
 * and the last function combines everything: it loops over instances, starts and seeds, checks
 * each shown run, then repeats it silently and compares the two.
 */
#include "support/wide_instances.h"

#include <gtest/gtest.h>

#include "methods/starts.h"
#include "runtime/random.h"
#include "support/test_support.h"

const std::vector<tiny_instance>& wide_instances() {
    // Built on the first call and kept until the program ends, so references to its elements stay
    // valid.
    static const std::vector<tiny_instance> instances = {
        // Two items of nearly 2^31 and a knapsack of 10: a few light items fit.
        make_tiny("heavy_beside_light",
                  {2147483647, 2147483646, 2000000000, 1900000000, 5, 3, 7, 1},
                  {100, 90, 2147483647, 80, 10, 8, 12, 3}, 10),
        // No solution fits: every objective is far below -2^63.
        make_tiny("negative_capacity",
                  {1500000000, 1600000000, 1700000000, 1800000000, 1900000000, 2000000000},
                  {7, 2147483647, 5, 1000000000, 3, 2}, -3000000000LL),
        // Free items of weight 0 beside heavy ones, nothing else fits.
        make_tiny("free_and_heavy",
                  {0, 2147483647, 0, 2100000000, 2147483647, 0, 1999999999, 2147483600, 0, 4,
                   2147483647, 0},
                  {3, 2147483647, 0, 9, 1, 2147483647, 5, 6, 1, 2, 2147483646, 8},
                  0),
    };
    return instances;
}

wide_int wide_objective_of(const instance& inst, const std::vector<int>& s) {
    wide_int benefit = 0;
    wide_int weight = 0;
    wide_int penalty = 0;
    for (int i = 0; i < inst.n; i++) {
        // Summed over every item, in the knapsack or not, so the penalty factor is the same for
        // all solutions of an instance.
        penalty += inst.weights[i];
        if (s[i] != 0) {
            benefit += inst.benefits[i];
            weight += inst.weights[i];
        }
    }
    // Over is positive even for an empty knapsack when the capacity is negative: with capacity
    // -3000000000 and weights totalling 10500000000, the empty solution scores -3.15e19, beyond
    // the 64-bit range. An exact fit gives 0 and no penalty.
    wide_int over = weight - inst.capacity;
    return benefit - (over > 0 ? penalty * over : 0);
}

long long weight_of(const instance& inst, const std::vector<int>& s) {
    long long weight = 0;
    for (int i = 0; i < inst.n; i++) {
        weight += s[i] != 0 ? inst.weights[i] : 0;
    }
    return weight;
}

bool no_better_single_flip(const instance& inst, const std::vector<int>& s) {
    const wide_int fo = wide_objective_of(inst, s);
    for (int i = 0; i < inst.n; i++) {
        std::vector<int> v = s;
        // Any non-zero entry becomes 0 and a 0 becomes 1. The comparison below is strict, so a
        // neighbour with an equal objective does not count as better.
        v[i] = v[i] == 0;
        if (wide_objective_of(inst, v) > fo) {
            return false;
        }
    }
    return true;
}

bool no_better_pair_flip(const instance& inst, const std::vector<int>& s) {
    const wide_int fo = wide_objective_of(inst, s);
    for (int i = 0; i < inst.n; i++) {
        // Starting at i + 1 visits each unordered pair once and never flips the same item twice.
        // Single flips are not covered here.
        for (int j = i + 1; j < inst.n; j++) {
            std::vector<int> v = s;
            v[i] = v[i] == 0;
            v[j] = v[j] == 0;
            if (wide_objective_of(inst, v) > fo) {
                return false;
            }
        }
    }
    return true;
}

run_state run_on_wide(const instance& inst, const std::string& method, start_kind start,
                      const parameter_values& values, std::uint32_t seed, bool shown) {
    const method_descriptor* m = find_method(builtin_methods(), method);
    run_state st;
    if (m == nullptr) {
        // ADD_FAILURE records the failure without returning, which a function with a return value
        // needs; the caller gets a default state.
        ADD_FAILURE() << "no method " << method;
        return st;
    }
    if (!shown) {
        run_context quiet(run_settings::quiet(seed));
        reset_run_state(inst, st);
        if (m->needs_start) {
            make_initial_solution(start, inst, st);
        }
        run_method(*m, inst, st, values, quiet.report(), seed);
        return st;
    }
    console_capture console;
    // Seeding comes before the start is built, so any draws made there also depend on the seed
    // alone.
    seed_generator(seed);
    reset_run_state(inst, st);
    if (m->needs_start) {
        make_initial_solution(start, inst, st);
    }
    run_method(*m, inst, st, values, console.report(), seed);
    return st;
}

void expect_exact_figures(const instance& inst, const run_state& st) {
    // The size must match first, because the checks below index s up to n. A failed ASSERT leaves
    // only this function, and the caller goes on.
    ASSERT_EQ(st.s.size(), static_cast<std::size_t>(inst.n));
    EXPECT_TRUE(st.fo == wide_objective_of(inst, st.s))
        << "fo " << wide_text(st.fo) << ", its s scores " << wide_text(wide_objective_of(inst, st.s));
    EXPECT_EQ(st.peso, weight_of(inst, st.s));
}

void expect_exact_wide_runs(const std::string& method, const parameter_values& values,
                            const std::function<void(const instance&, const run_state&)>& check) {
    for (const tiny_instance& wide : wide_instances()) {
        // A narrower width would leave the 128-bit arithmetic untested, so a mismatch ends the
        // whole function.
        ASSERT_EQ(wide.inst.width, arithmetic_width::bits_128) << wide.name;
        for (int start = 0; start < start_count; start++) {
            for (std::uint32_t seed : {1u, 7u, 1000u}) {
                SCOPED_TRACE(method + " on " + wide.name + " from start " + std::to_string(start) +
                             ", seed " + std::to_string(seed));
                run_state st =
                    run_on_wide(wide.inst, method, static_cast<start_kind>(start), values, seed);
                expect_exact_figures(wide.inst, st);
                // An empty std::function, as made from the default nullptr, tests false and is
                // skipped.
                if (check) {
                    check(wide.inst, st);
                }
                const run_state silent = run_on_wide(wide.inst, method,
                                                     static_cast<start_kind>(start), values, seed,
                                                     false);
                EXPECT_EQ(silent.s, st.s);
                EXPECT_TRUE(silent.fo == st.fo);
            }
        }
    }
}

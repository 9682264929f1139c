// The VNS shakes, its acceptance rule and its stopping rules, run in-process
// with the cycle cap where a reproducible run is needed.
#include "metaheuristics/vns.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "model/solution.h"
#include "runtime/clock.h"
#include "runtime/random.h"
#include "runtime/run_context.h"
#include "support/reports.h"
#include "support/test_support.h"
#include "support/tiny_instances.h"
#include "support/wide_instances.h"

namespace {

int peso_of(const instance& p, const std::vector<int>& s) {
    return evaluated(p, s).peso;
}

int fo_of(const instance& p, const std::vector<int>& s) {
    return evaluated(p, s).fo;
}

// Eight items, capacity 20, with a unique optimum (items 0, 3, 4 and 5).
const instance eight = make_instance({7, 5, 9, 3, 6, 4, 8, 2}, {12, 8, 12, 6, 10, 5, 12, 1}, 20);

const std::vector<std::vector<int>> eight_starts = {
    {0, 0, 0, 0, 0, 0, 0, 0},  // empty
    {1, 1, 1, 1, 1, 1, 1, 1},  // far over the capacity
    {1, 0, 1, 0, 0, 0, 0, 1},  // weight 18
    {0, 1, 0, 1, 1, 1, 0, 1},  // weight 20, exactly full
};

int differences(const std::vector<int>& a, const std::vector<int>& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size(); i++) {
        count += a[i] != b[i];
    }
    return count;
}

// --- shakes ----------------------------------------------------------------

struct shake_case {
    const char* name;
    void (*shake)(int, std::vector<int>&, const std::vector<int>&, const std::vector<int>&,
                  long long, long long, long long&, long long&);
    int flips;
};

void PrintTo(const shake_case& c, std::ostream* os) {
    *os << c.name;
}

class Shake : public testing::TestWithParam<shake_case> {};

TEST_P(Shake, FlipsDistinctItemsAndKeepsTheMoveWhateverItCosts) {
    const instance& p = eight;
    int worsened = 0;
    for (const auto& start : eight_starts) {
        for (std::uint32_t seed = 1; seed <= 30; seed++) {
            seed_generator(seed);
            std::vector<int> v = start;
            long long peso_v = peso_of(p, v);
            long long fo_v = fo_of(p, v);
            console_capture console;
            GetParam().shake(p.n, v, p.benefits, p.weights, p.capacity, p.penalty, peso_v, fo_v);
            EXPECT_EQ(console.output(), "");
            EXPECT_EQ(differences(v, start), GetParam().flips);
            EXPECT_EQ(peso_v, peso_of(p, v));
            EXPECT_EQ(fo_v, fo_of(p, v));
            worsened += fo_v < fo_of(p, start);
        }
    }
    EXPECT_GT(worsened, 0) << "no worsening shake was met";
}

INSTANTIATE_TEST_SUITE_P(Neighbourhoods, Shake,
                         testing::Values(shake_case{"OneFlip", shake_one_flip, 1},
                                         shake_case{"TwoFlips", shake_two_flips, 2}),
                         [](const testing::TestParamInfo<shake_case>& info) {
                             return info.param.name;
                         });

// --- the search --------------------------------------------------------------

const std::string vnd_title = method_title("vnd") + "Funcao objetivo: ";

// The objective of every VND report in the trace, in order.
std::vector<int> vnd_results(const std::string& out) {
    std::vector<int> fos;
    for (auto at = out.find(vnd_title); at != std::string::npos; at = out.find(vnd_title, at + 1)) {
        fos.push_back(std::atoi(out.c_str() + at + vnd_title.size()));
    }
    return fos;
}

struct run_result {
    std::vector<int> s;
    long long peso;
    long long fo;
    std::string out;
};

run_result run_vns(const instance& p, const std::vector<int>& start, double time_limit,
                   long max_cycles, std::uint32_t seed = 1000) {
    run_state st = evaluated(p, start);
    vns_parameters params;
    params.time_limit = time_limit;
    params.max_cycles = max_cycles;
    std::string out;
    {
        run_settings settings = run_settings::console(output_sink::to_string(&out), nullptr);
        settings.seed = seed;
        run_context context(settings);
        vns(p, st, params);
    }
    return {st.s, st.peso, static_cast<long long>(st.fo), out};
}

TEST(Vns, MovesOnlyToStrictlyBetterResultsSoFoNeverDecreases) {
    for (const auto& start : eight_starts) {
        for (std::uint32_t seed = 1; seed <= 5; seed++) {
            int initial = fo_of(eight, start);
            run_result r = run_vns(eight, start, 1e9, 3, seed);
            std::vector<int> results = vnd_results(r.out);
            // Each cycle ends on two VND calls that do not improve.
            ASSERT_GE(results.size(), 6u);
            int current = initial;
            for (int f : results) {
                if (f > current) {
                    current = f;
                }
            }
            EXPECT_GE(r.fo, initial);
            EXPECT_EQ(r.fo, current);
            EXPECT_EQ(r.peso, peso_of(eight, r.s));
            EXPECT_EQ(r.fo, fo_of(eight, r.s));
        }
    }
}

TEST(Vns, WorseningShakeIsStillFollowedByTheVnd) {
    // Every shake leaves a unique optimum, so every shake worsens the copy.
    const instance& p = eight;
    std::vector<int> best;
    long long best_fo = nothing_recorded;
    int ties = 0;
    for (int mask = 0; mask < (1 << p.n); mask++) {
        std::vector<int> s(p.n);
        for (int i = 0; i < p.n; i++) {
            s[i] = (mask >> i) & 1;
        }
        if (fo_of(p, s) > best_fo) {
            best_fo = fo_of(p, s);
            best = s;
            ties = 0;
        } else if (fo_of(p, s) == best_fo) {
            ties++;
        }
    }
    ASSERT_EQ(ties, 0) << "the optimum is not unique";
    run_result r = run_vns(p, best, 1e9, 1);
    // One cycle from the optimum: neighbourhood 1 then 2, each shake worse, each
    // followed by a full VND, and neither result accepted.
    std::vector<int> results = vnd_results(r.out);
    ASSERT_EQ(results.size(), 2u);
    for (int f : results) {
        EXPECT_LE(f, best_fo);
    }
    EXPECT_NE(r.out.find(method_title("descida1")), std::string::npos);
    EXPECT_NE(r.out.find(method_title("descida2")), std::string::npos);
    EXPECT_EQ(r.s, best);
    EXPECT_EQ(r.fo, best_fo);
}

struct title_case {
    double time_limit;
    const char* shown;
};

void PrintTo(const title_case& c, std::ostream* os) {
    *os << c.time_limit << " s";
}

class VnsTitle : public testing::TestWithParam<title_case> {};

TEST_P(VnsTitle, ShowsTheTimeLimitWithoutDecimals) {
    run_result r = run_vns(eight, eight_starts[2], GetParam().time_limit, 1);
    std::string report = report_block(vns_title(GetParam().shown), r.fo, r.peso, eight.capacity);
    ASSERT_GE(r.out.size(), report.size());
    EXPECT_EQ(r.out.substr(r.out.size() - report.size()), report);
}

INSTANTIATE_TEST_SUITE_P(Limits, VnsTitle,
                         testing::Values(title_case{20.0, "20"}, title_case{0.6, "1"},
                                         title_case{1e9, "1000000000"}));

// A problem large enough that one cycle spans more than a clock tick.
instance large_problem(int n) {
    std::vector<int> weights(n);
    std::vector<int> benefits(n);
    for (int i = 0; i < n; i++) {
        weights[i] = 1 + (i * 7) % 23;
        benefits[i] = 1 + (i * 11) % 29;
    }
    return make_instance(weights, benefits, 100);
}

TEST(Vns, ShortTimeLimitEndsAfterOneFullCycle) {
    // Large enough that a cycle lasts many clock ticks even on a fast machine,
    // so the timed run cannot finish its first cycle within the tick it began.
    // (A pass of pairs takes O(n log n), so n is in the tens of thousands.)
    const instance p = large_problem(30000);
    std::vector<int> start(p.n, 0);
    long long before = clock_now();
    run_result one_cycle = run_vns(p, start, 1e9, 1);
    long long spent = clock_now() - before;
    if (spent < 20) {
        GTEST_SKIP() << "a cycle took under 20 ms here: too close to the clock's tick to tell";
    }
    // The limit is over before the first cycle ends, but the clock is only read then.
    run_result timed = run_vns(p, start, 1e-6, -1);
    EXPECT_EQ(timed.out.substr(0, timed.out.rfind("Melhor solucao encontrada pelo VNS")),
              one_cycle.out.substr(0, one_cycle.out.rfind("Melhor solucao encontrada pelo VNS")));
    EXPECT_EQ(timed.s, one_cycle.s);
    EXPECT_EQ(timed.fo, one_cycle.fo);
}

TEST(Vns, CycleCapStopsAReproducibleRun) {
    run_result first = run_vns(eight, eight_starts[1], 1e9, 2);
    run_result again = run_vns(eight, eight_starts[1], 1e9, 2);
    run_result longer = run_vns(eight, eight_starts[1], 1e9, 3);
    EXPECT_EQ(first.out, again.out);
    EXPECT_GT(vnd_results(longer.out).size(), vnd_results(first.out).size());
}

// Past 64 bits the shakes and the VND run in 128-bit arithmetic; the VNS ends
// on a solution no single or pair flip improves (its VND examines every flip).
TEST(WideVns, EndsOnALocalOptimumWithItsObjective) {
    parameter_values values;
    values.set("vns_cycles", 5LL);
    values.set("descent_sample", 1.0);
    expect_exact_wide_runs("vns", values, [](const instance& inst, const run_state& st) {
        EXPECT_TRUE(no_better_single_flip(inst, st.s));
        EXPECT_TRUE(no_better_pair_flip(inst, st.s));
    });
}

}  // namespace

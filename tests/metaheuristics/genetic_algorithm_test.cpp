// The genetic algorithm's operators on tiny vectors, and whole runs on the
// shipped instance for the pauses and the remembered best individual.
#include "metaheuristics/genetic_algorithm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "model/solution.h"
#include "runtime/random.h"
#include "support/reports.h"
#include "support/test_support.h"
#include "support/text.h"
#include "support/tiny_instances.h"
#include "support/wide_instances.h"

namespace {

// --- one_point_crossover -------------------------------------------------

struct crossover_case {
    const char* name;
    int cut;
    ga_row c1;
    ga_row c2;
};

void PrintTo(const crossover_case& c, std::ostream* os) {
    *os << c.name;
}

class Crossover : public testing::TestWithParam<crossover_case> {};

TEST_P(Crossover, SwapsTheTailsFromTheCut) {
    const ga_row p1 = {1, 1, 0, 1, 0, 1};
    const ga_row p2 = {0, 0, 1, 1, 1, 0};
    // Children start dirty: every entry must be written.
    ga_row c1(6, 7);
    ga_row c2(6, 7);
    one_point_crossover(p1, p2, c1, c2, 6, GetParam().cut);
    EXPECT_EQ(c1, GetParam().c1);
    EXPECT_EQ(c2, GetParam().c2);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, Crossover,
    testing::Values(
        crossover_case{"CutZeroSwapsTheParents", 0, {0, 0, 1, 1, 1, 0}, {1, 1, 0, 1, 0, 1}},
        crossover_case{"MiddleCut", 2, {1, 1, 1, 1, 1, 0}, {0, 0, 0, 1, 0, 1}},
        crossover_case{"LastPosition", 5, {1, 1, 0, 1, 0, 0}, {0, 0, 1, 1, 1, 1}}),
    [](const testing::TestParamInfo<crossover_case>& info) { return info.param.name; });

// --- repair --------------------------------------------------------------

// Six items, capacity 10; the penalty (26) is the sum of the weights as in the program.
class Repair : public testing::Test {
  protected:
    const instance p = make_instance({4, 6, 3, 5, 0, 8}, {5, 7, 2, 6, 1, 9}, 10);

    // Repairs v as a genetic individual, a row of bytes.
    void run_repair(std::vector<int>& v, run_state& f) const {
        ga_row row(v.begin(), v.end());
        repair(p.n, row, p.benefits, p.weights, p.capacity, p.penalty, f.peso, f.fo,
               f.inviabilidade);
        v.assign(row.begin(), row.end());
    }
};

TEST_F(Repair, RemovesItemsUntilFeasibleAndKeepsTheFiguresExact) {
    const std::vector<std::vector<int>> starts = {
        {1, 1, 1, 1, 1, 1}, {0, 1, 0, 1, 0, 1}, {1, 0, 1, 1, 0, 0}, {0, 0, 0, 1, 1, 1}};
    for (const auto& start : starts) {
        for (std::uint32_t seed = 1; seed <= 20; seed++) {
            seed_generator(seed);
            std::vector<int> v = start;
            run_state f = evaluated(p, v);
            ASSERT_GT(f.inviabilidade, 0);
            run_repair(v, f);
            run_state fresh = evaluated(p, v);
            EXPECT_EQ(f.inviabilidade, 0);
            EXPECT_EQ(f.peso, fresh.peso);
            EXPECT_EQ(f.fo, fresh.fo);
            for (int i = 0; i < p.n; i++) {
                EXPECT_LE(v[i], start[i]) << "repair put item " << i << " in";
            }
        }
    }
}

TEST_F(Repair, AlwaysRemovesAtLeastOneItem) {
    for (std::uint32_t seed = 1; seed <= 20; seed++) {
        seed_generator(seed);
        std::vector<int> v = {1, 0, 1, 0, 1, 0};  // weight 7: already feasible
        run_state f = evaluated(p, v);
        run_repair(v, f);
        EXPECT_EQ(std::count(v.begin(), v.end(), 1), 2);
        EXPECT_EQ(f.peso, evaluated(p, v).peso);
        EXPECT_EQ(f.fo, evaluated(p, v).fo);
    }
}

TEST_F(Repair, EmptyKnapsackReturnsWithoutDrawing) {
    seed_generator(1000);
    long expected = long_draw();
    seed_generator(1000);
    std::vector<int> v(6, 0);
    run_state f = evaluated(p, v);
    run_repair(v, f);
    EXPECT_EQ(v, std::vector<int>(6, 0));
    EXPECT_EQ(long_draw(), expected);
}

// --- roulette --------------------------------------------------------------

struct roulette_case {
    const char* name;
    std::vector<long long> fo_pop;
    std::uint32_t seed;
    int chosen;
    const char* trace;  // nullptr: not checked
};

void PrintTo(const roulette_case& c, std::ostream* os) {
    *os << c.name;
}

class Roulette : public testing::TestWithParam<roulette_case> {};

// Seed 1000 draws 0.1416 first; seed 17708 draws 0.9999.
const roulette_case roulette_cases[] = {
    {"BelowTheFirstShare",
     {1, 3},
     1000,
     0,
     "fo_pop[0] = 1 \nfo_pop[1] = 3 \n"
     "fracao[ 0] = 0.250000 \nfracao[ 1] = 0.750000 \n"
     "escala[ 0] = 0.250000 \nescala[ 1] = 1.000000 \n"},
    {"PastTheFirstShare", {1, 9}, 1000, 1, nullptr},
    {"SkipsAnEmptyShare", {0, 1, 1}, 1000, 1, nullptr},
    {"ZeroSumGivesEqualShares",
     {0, 0, 0, 0},
     1000,
     0,
     "fo_pop[0] = 0 \nfo_pop[1] = 0 \nfo_pop[2] = 0 \nfo_pop[3] = 0 \n"
     "fracao[ 0] = 0.250000 \nfracao[ 1] = 0.250000 \nfracao[ 2] = 0.250000 \n"
     "fracao[ 3] = 0.250000 \n"
     "escala[ 0] = 0.250000 \nescala[ 1] = 0.500000 \nescala[ 2] = 0.750000 \n"
     "escala[ 3] = 1.000000 \n"},
    {"ZeroSumOfMixedSigns",
     {5, -5, 0},
     17708,
     2,
     "fo_pop[0] = 5 \nfo_pop[1] = -5 \nfo_pop[2] = 0 \n"
     "fracao[ 0] = 0.333333 \nfracao[ 1] = 0.333333 \nfracao[ 2] = 0.333333 \n"
     "escala[ 0] = 0.333333 \nescala[ 1] = 0.666667 \nescala[ 2] = 1.000000 \n"},
};

TEST_P(Roulette, ChoosesTheFirstCumulativeShareAboveTheDraw) {
    const roulette_case& c = GetParam();
    seed_generator(c.seed);
    console_capture console;
    int k = roulette(static_cast<int>(c.fo_pop.size()), c.fo_pop);
    EXPECT_EQ(k, c.chosen);
    if (c.trace != nullptr) {
        EXPECT_EQ(console.output(), c.trace);
    }
}

INSTANTIATE_TEST_SUITE_P(Wheels, Roulette, testing::ValuesIn(roulette_cases),
                         [](const testing::TestParamInfo<roulette_case>& info) {
                             return info.param.name;
                         });

// Huge shares of both signs that cancel: the rounding leaves every cumulative
// value below 0.99983, under the draw of 0.9999.
TEST(RouletteRounding, DrawBeyondTheLastCumulativeValueTakesTheLast) {
    std::vector<long long> fo_pop(100, -2146462486);
    fo_pop.insert(fo_pop.end(), 100, 2130191924);
    fo_pop.push_back(1627056203);
    seed_generator(17708);
    console_capture console;
    int k = roulette(static_cast<int>(fo_pop.size()), fo_pop);
    EXPECT_EQ(k, 200);
    EXPECT_NE(console.output().find("escala[200] = 0.999828 \n"), std::string::npos);
}

// --- whole runs ------------------------------------------------------------

class GeneticRun : public testing::Test {
  protected:
    const instance p = shipped_instance();
    run_state st = evaluated(p, std::vector<int>(50, 0));

    void SetUp() override {
        ASSERT_EQ(shipped_values("peso50.txt").size(), 50u);
        ASSERT_EQ(shipped_values("beneficio50.txt").size(), 50u);
        ASSERT_EQ(p.n, 50);
        seed_generator(1000);
    }

    void run(int population, int generations, run_reporter& report) {
        ga_parameters params;
        params.population = population;
        params.generations = generations;
        genetic_algorithm(p, st, params, report);
    }
};

struct pause_case {
    int population;
    int generations;
    int pauses;
};

void PrintTo(const pause_case& c, std::ostream* os) {
    *os << c.population << " individuals, " << c.generations << " generations";
}

class GeneticPauses : public GeneticRun, public testing::WithParamInterface<pause_case> {};

TEST_P(GeneticPauses, OnePausePerInitialIndividualBestAndSelection) {
    const std::string keys(40, 'k');
    console_capture console(keys);
    run(GetParam().population, GetParam().generations, console.report());
    EXPECT_EQ(console.remaining_input().size(), keys.size() - GetParam().pauses);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GeneticPauses,
                         testing::Values(pause_case{6, 2, 19}, pause_case{4, 1, 9},
                                         pause_case{2, 0, 3},
                                         // odd: one more pause for the warning, then 6
                                         pause_case{5, 2, 20}));

TEST_F(GeneticRun, OddPopulationIsWarnedAndRaised) {
    console_capture console;
    run(5, 1, console.report());
    const std::string& out = console.output();
    EXPECT_EQ(out.rfind("Numero de individuos deve ser par!\n"
                        "Vou aumentar o numero de individuos ...\n"
                        "Individuo 0 : ",
                        0),
              0u);
    EXPECT_NE(out.find("fo_pop[11] = "), std::string::npos);
    EXPECT_EQ(out.find("fo_pop[12] = "), std::string::npos);
}

// Every individual's final figure in the trace: the repaired one when it was repaired.
std::vector<int> evaluated_objectives(const std::string& out) {
    std::vector<int> fos;
    for (const std::string& line : split_lines(out)) {
        int j = 0;
        int f = 0;
        if (std::sscanf(line.c_str(), "Individuo %d reparado : fo = %d", &j, &f) == 2) {
            fos.back() = f;
        } else if (std::sscanf(line.c_str(), "Individuo %d : fo = %d", &j, &f) == 2) {
            fos.push_back(f);
        }
    }
    return fos;
}

// The last population printed before the solution listing.
std::vector<int> final_population(const std::string& out, int population) {
    std::vector<int> fos;
    std::string::size_type end = out.find("s[ 0]=");
    for (const std::string& line : split_lines(out.substr(0, end))) {
        int m = 0;
        int f = 0;
        if (std::sscanf(line.c_str(), "fo_pop[%d] = %d", &m, &f) == 2 && line.back() != ' ') {
            fos.push_back(f);
        }
    }
    return std::vector<int>(fos.end() - population, fos.end());
}

TEST_F(GeneticRun, ReportsTheBestEvaluatedEvenWhenTheFinalPopulationLostIt) {
    console_capture console;
    run(6, 2, console.report());
    const std::string& out = console.output();
    std::vector<int> all = evaluated_objectives(out);
    ASSERT_EQ(all.size(), 6u + 2 * 12);
    int best = *std::max_element(all.begin(), all.end());
    std::vector<int> last = final_population(out, 6);
    ASSERT_LT(*std::max_element(last.begin(), last.end()), best)
        << "this seed no longer loses its best individual";

    EXPECT_EQ(st.fo, best);
    EXPECT_EQ(st.peso, total_weight(st.s, p.n, p.weights));
    EXPECT_EQ(excess(st.peso, p.capacity), 0);
    EXPECT_EQ(st.fo, objective(st.s, p.n, p.benefits, 0, p.penalty));
    EXPECT_NE(out.find(report_block(method_title("ag"), best, st.peso, p.capacity)),
              std::string::npos);
}

TEST_F(GeneticRun, EveryEvaluatedIndividualIsFeasible) {
    console_capture console;
    run(6, 2, console.report());
    for (int f : evaluated_objectives(console.output())) {
        EXPECT_GE(f, 0);
    }
    EXPECT_EQ(console.output().find("reparado : fo = -"), std::string::npos);
}

// Past 64 bits the unrepaired individuals score below -2^63; the best kept is
// scored as its bits say.
TEST(WideGeneticAlgorithm, LeavesTheObjectiveOfItsBestIndividual) {
    expect_exact_wide_runs("ag", parameter_values{});
}

}  // namespace

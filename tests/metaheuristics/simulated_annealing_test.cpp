// Simulated annealing: the search for a starting temperature, the acceptance
// of moves, the cooling schedule and the solution left behind.
#include "metaheuristics/simulated_annealing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "model/solution.h"
#include "runtime/random.h"
#include "runtime/vectors.h"
#include "support/test_support.h"
#include "support/text.h"
#include "support/tiny_instances.h"
#include "support/wide_instances.h"

namespace {

// What the next draw of a fresh generator would be after `used` outputs.
long long_draw_after(unsigned used) {
    std::mt19937 reference(1000);
    reference.discard(used);
    return static_cast<long>(reference() >> 1);
}

TEST(SaInitialTemperature, FirstBatchAcceptingEnoughReturnsTwo) {
    // Benefitless items well under the capacity: every flip changes nothing, and
    // a zero change is accepted only after its draw.
    const instance p = make_instance({5, 5, 5, 5}, {0, 0, 0, 0}, 100);
    run_state st = evaluated(p, {1, 0, 1, 0});
    seed_generator(1000);
    console_capture console;
    double t = initial_temperature(p.n, st.s, p.benefits, p.weights, p.capacity, p.penalty, st.peso,
                                   st.fo, 50);
    EXPECT_EQ(t, 2.0);
    EXPECT_EQ(console.output(),
              "Solucao inicial: fo corrente = 0   peso dos objetos = 10 \n"
              "temperatura inicial = 2.000000 \n"
              "aceitos = 50   min_aceitos = 45\n"
              "temperatura inicial = 2.000000 \n");
    EXPECT_EQ(st.s, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(long_draw(), long_draw_after(100)) << "one index and one real per trial";
}

TEST(SaInitialTemperature, HeatsBatchByBatchAndLeavesTheSolution) {
    // Three of ten equal items fill the knapsack, so most flips overload it.
    const instance p = make_instance(std::vector<int>(10, 30), std::vector<int>(10, 10), 100);
    std::vector<int> start{0, 1, 0, 0, 1, 0, 0, 1, 0, 0};
    run_state st = evaluated(p, start);
    seed_generator(1000);
    console_capture console;
    double t = initial_temperature(p.n, st.s, p.benefits, p.weights, p.capacity, p.penalty, st.peso,
                                   st.fo, 10);
    EXPECT_EQ(st.s, start);

    std::vector<std::string> lines = split_lines(console.output());
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Solucao inicial: fo corrente = 30   peso dos objetos = 90 ");
    // Batches: a temperature line and a count line each; then the result.
    ASSERT_EQ(lines.size() % 2, 0u);
    std::size_t batches = (lines.size() - 2) / 2;
    // Worked out independently from the generator's draws at seed 1000: each batch is
    // judged on its own count, and the 92nd is the first to reach 9 of 10.
    ASSERT_EQ(batches, 92u);
    double expected = 2.0;
    for (std::size_t b = 0; b < batches; b++) {
        EXPECT_EQ(lines[1 + 2 * b], format("temperatura inicial = %f ", expected)) << "batch " << b;
        int aceitos = -1;
        int min_aceitos = -1;
        ASSERT_EQ(std::sscanf(lines[2 + 2 * b].c_str(), "aceitos = %d   min_aceitos = %d", &aceitos,
                              &min_aceitos),
                  2);
        EXPECT_EQ(min_aceitos, 9);
        if (b + 1 < batches) {
            EXPECT_LT(aceitos, 9) << "batch " << b;
            expected = expected * 1.1;
        } else {
            EXPECT_GE(aceitos, 9);
        }
    }
    EXPECT_EQ(lines.back(), format("temperatura inicial = %f ", expected));
    EXPECT_EQ(t, expected);
    EXPECT_EQ(lines.back(), "temperatura inicial = 11688.649746 ");
}

struct no_level_case {
    const char* name;
    double t0;
};

void PrintTo(const no_level_case& c, std::ostream* os) {
    *os << c.name;
}

class SaWithoutLevels : public ::testing::TestWithParam<no_level_case> {};

TEST_P(SaWithoutLevels, ReportsTheStartAndDrawsNothing) {
    const instance p = make_instance({60, 50, 10}, {6, 5, 1}, 100);
    run_state st = evaluated(p, {1, 1, 0});
    st.inviabilidade = 0;  // stale: the search records it afresh
    seed_generator(1000);
    console_capture console("ab");
    anneal(p.n, st.s, p.benefits, p.weights, p.capacity, p.penalty, st.peso, st.fo,
           st.inviabilidade, 0.97, GetParam().t0, 0.01, 3, console.report());
    EXPECT_EQ(console.output(),
              "Solucao inicial: fo corrente = -1189   peso dos objetos = 110 \n"
              "********* Melhor Solucao obtida pelo SA ************** \n"
              "s[ 0]=1 \n"
              "s[ 1]=1 \n"
              "s[ 2]=0 \n"
              "peso dos objetos = 110 inviabilidade = 10 \n"
              "funcao objetivo = -1189 \n"
              "Num. max. de solucoes analisadas = 0 \n"
              "Numero de solucoes existentes = 8 \n"
              "****************************************************** \n");
    EXPECT_EQ(console.remaining_input(), "b") << "one pause";
    EXPECT_EQ(st.s, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(st.fo, -1189);
    EXPECT_EQ(st.peso, 110);
    EXPECT_EQ(st.inviabilidade, 10);
    EXPECT_EQ(long_draw(), long_draw_after(0));
}

const no_level_case no_level_cases[] = {{"AtFinalTemperature", 0.01}, {"BelowIt", 0.005}};

INSTANTIATE_TEST_SUITE_P(Starts, SaWithoutLevels, ::testing::ValuesIn(no_level_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Item 0 always overloads the knapsack by far and is always refused; item 1
// weighs and brings nothing, so its flips are always taken as (zero) losses
// and print the current figures, which the refusals must have left alone.
TEST(SaMoves, RefusedMoveLeavesSolutionObjectiveAndWeight) {
    const instance p = make_instance({200, 0}, {5, 0}, 100);
    run_state st = evaluated(p, {0, 0});
    seed_generator(1000);
    console_capture console;
    anneal(p.n, st.s, p.benefits, p.weights, p.capacity, p.penalty, st.peso, st.fo,
           st.inviabilidade, 0.2, 1.0, 0.01, 10, console.report());
    const std::string out = console.output();

    // Rebuild the whole expected trace from the items the run drew: each attempt
    // is read where the expected text so far ends.
    std::string expected = "Solucao inicial: fo corrente = 0   peso dos objetos =  0 \n";
    int item_1 = 0;
    int refused = 0;
    const char* temperatures[] = {"     0.200", "     0.040", "     0.008"};
    for (const char* temperature : temperatures) {
        for (int k = 0; k < 10; k++) {
            ASSERT_EQ(out.compare(0, expected.size(), expected), 0) << out;
            int j = -1;
            ASSERT_EQ(std::sscanf(out.c_str() + expected.size(),
                                  "Vou tentar %*s %*s mochila o objeto %d", &j),
                      1)
                << out.substr(expected.size(), 80);
            if (j == 0) {
                expected +=
                    "Vou tentar incluir na mochila o objeto 0 de peso 200 \n"
                    "variacao de energia = -19995 \n";
                refused++;
            } else {
                item_1 = 1 - item_1;
                expected += item_1 ? "Vou tentar incluir na" : "Vou tentar excluir da";
                expected +=
                    " mochila o objeto 1 de peso 0 \n"
                    "variacao de energia =   0 \n"
                    "Solucao de piora: fo corrente = 0   peso dos objetos =  0 \n";
            }
        }
        expected += std::string("Temperatura atual = ") + temperature + "\n";
    }
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, 30);
    expected +=
        "********* Melhor Solucao obtida pelo SA ************** \n"
        "s[ 0]=0 \n"
        "s[ 1]=0 \n"
        "peso dos objetos =  0 inviabilidade = 0 \n"
        "funcao objetivo =   0 \n"
        "Num. max. de solucoes analisadas = 30 \n"
        "Numero de solucoes existentes = 4 \n"
        "****************************************************** \n";
    EXPECT_EQ(out, expected);
    EXPECT_EQ(st.s, (std::vector<int>{0, 0})) << "the best, not the last, is left behind";
}

// An attempt's line names the item's weight in the instance being solved,
// also when the same items had other weights in the run before.
TEST(SaMoves, AttemptLinesNameTheWeightsOfTheInstanceAtHand) {
    const instance& first = twelve_uneven_items();
    std::vector<int> other_weights(first.weights.rbegin(), first.weights.rend());
    const instance second = make_instance(other_weights, first.benefits, first.capacity);
    for (const instance* p : {&first, &second, &first}) {
        run_state st = evaluated(*p, std::vector<int>(p->n, 0));
        seed_generator(7);
        console_capture console;
        anneal(p->n, st.s, p->benefits, p->weights, p->capacity, p->penalty, st.peso, st.fo,
               st.inviabilidade, 0.5, 10.0, 1.0, 3 * p->n, console.report());
        int attempts = 0;
        for (const std::string& line : split_lines(console.output())) {
            int j = -1;
            int weight = -1;
            char verb[16];
            if (std::sscanf(line.c_str(), "Vou tentar %15s %*s mochila o objeto %d de peso %d", verb,
                            &j, &weight) == 3) {
                ASSERT_GE(j, 0);
                ASSERT_LT(j, p->n);
                EXPECT_EQ(weight, p->weights[j]) << line;
                EXPECT_EQ(line, std::string("Vou tentar ") + verb +
                                    (verb[0] == 'i' ? " na" : " da") + " mochila o objeto " +
                                    std::to_string(j) + " de peso " + std::to_string(weight) + " ");
                attempts++;
            }
        }
        EXPECT_GT(attempts, 3 * p->n);
    }
}

// Both stages as the menu runs them, from random starts on twelve uneven items.
class SaRandomStart : public ::testing::TestWithParam<unsigned> {};

TEST_P(SaRandomStart, InstallsTheBestItPrintedWithConsistentFigures) {
    const instance& p = twelve_uneven_items();
    seed_generator(GetParam());
    std::vector<int> start(p.n);
    random_solution(start, p.n);
    run_state st = evaluated(p, start);
    int start_fo = st.fo;
    console_capture console;
    double t0 = initial_temperature(p.n, st.s, p.benefits, p.weights, p.capacity, p.penalty,
                                    st.peso, st.fo, p.n);
    EXPECT_EQ(st.s, start);
    console.clear();
    anneal(p.n, st.s, p.benefits, p.weights, p.capacity, p.penalty, st.peso, st.fo,
           st.inviabilidade, 0.97, t0, 0.01, p.n, console.report());

    long long best = start_fo;
    long long last_star = start_fo;
    for (const std::string& line : split_lines(console.output())) {
        long long fo = 0;
        if (std::sscanf(line.c_str(), "Solucao de %*s fo corrente = %lld", &fo) == 1) {
            best = std::max(best, fo);
        }
        int star = 0;
        if (std::sscanf(line.c_str(), "********** fo_star = %d", &star) == 1) {
            EXPECT_GT(star, last_star) << "only a strictly better move is recorded";
            last_star = star;
        }
    }
    EXPECT_EQ(st.fo, best);
    EXPECT_EQ(st.fo, last_star);
    EXPECT_EQ(st.peso, total_weight(st.s, p.n, p.weights));
    EXPECT_EQ(st.inviabilidade, excess(st.peso, p.capacity));
    EXPECT_EQ(st.fo, objective(st.s, p.n, p.benefits, st.inviabilidade, p.penalty));
}

INSTANTIATE_TEST_SUITE_P(Seeds, SaRandomStart, ::testing::Values(1000u, 7u, 42u));

// Past 64 bits every move's delta is below -2^63 or above 2^63 in places; the
// annealing leaves its best solution with the objective recomputed from it.
TEST(WideAnnealing, LeavesTheObjectiveOfItsBestSolution) {
    expect_exact_wide_runs("sa", parameter_values{});
}

}  // namespace

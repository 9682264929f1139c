#include "construction/construct_solution.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "runtime/random.h"
#include "runtime/run_context.h"
#include "support/test_support.h"
#include "support/text.h"
#include "support/tiny_instances.h"

namespace {

// The capacity of the menu's instance.
constexpr long long capacity = 100;

struct construction_result {
    std::vector<int> s;
    long long peso = -1;
    long long fo = -1;
    long long inviabilidade = -1;
    std::string trace;
};

// Starts from a stale solution with made-up figures, as the menu may hold one.
construction_result construct(const instance& inst, double alpha) {
    construction_result r;
    r.s.assign(inst.n, 1);
    r.peso = 999;
    r.fo = 12345;
    r.inviabilidade = 77;
    run_state state;
    state.s = r.s;
    state.peso = r.peso;
    state.fo = r.fo;
    state.inviabilidade = r.inviabilidade;
    console_capture console;
    construct_solution(inst, state, alpha);
    r.s = state.s;
    r.peso = state.peso;
    r.fo = state.fo;
    r.inviabilidade = state.inviabilidade;
    r.trace = console.output();
    return r;
}

// The integers that follow prefix on the trace lines that start with it.
std::vector<int> values_after(const std::string& trace, const std::string& prefix) {
    std::vector<int> values;
    for (const std::string& line : split_lines(trace)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            values.push_back(std::stoi(line.substr(prefix.size())));
        }
    }
    return values;
}

TEST(ConstructSolution, TinyGreedyTraceLineByLine) {
    const instance inst = make_instance({60, 50}, {30, 40}, capacity);
    seed_generator(1000);
    construction_result r = construct(inst, 0.0);
    EXPECT_EQ(r.trace,
              "\n Construindo nova solucao ...\n"
              "Tamanho da LC =  1\n"
              "LC[ 0]   objeto =  0  beneficio_relativo = 0.500000 \n"
              "\n"
              "Tamanho da LC =  2\n"
              "LC[ 0]   objeto =  1  beneficio_relativo = 0.800000 \n"
              "LC[ 1]   objeto =  0  beneficio_relativo = 0.500000 \n"
              "\n"
              "Tamanho da LRC =  1 \n"
              "Posicao escolhida da LRC =  0 \n"
              "Objeto escolhido =  1 \n"
              "Objeto  1 de peso 50 incluido na solucao \n"
              "Peso atual dos objetos na mochila = 50 \n"
              "Vou eliminar o objeto  1 da LC\n"
              "LC[ 0]   objeto =  0  beneficio_relativo = 0.500000 \n"
              "\n"
              "Tamanho da LRC =  1 \n"
              "Posicao escolhida da LRC =  0 \n"
              "Objeto escolhido =  0 \n"
              "A inclusao do objeto  0 de peso 60 supera capacidade da mochila \n"
              "Vou eliminar o objeto  0 da LC\n"
              "\n");
    EXPECT_EQ(r.s, (std::vector<int>{0, 1}));
    EXPECT_EQ(r.peso, 50);
    EXPECT_EQ(r.fo, 40);
    EXPECT_EQ(r.inviabilidade, 0);
}

TEST(ConstructSolution, GreedyTriesItemsByDescendingRatioHigherIndexFirstOnTies) {
    // Ratios 2, 1, 2, 3, 1, 2 and a weightless item worth +inf.
    const instance inst =
        make_instance({10, 10, 20, 10, 30, 5, 0}, {20, 10, 40, 30, 30, 10, 1}, capacity);
    seed_generator(1000);
    construction_result r = construct(inst, 0.0);
    EXPECT_EQ(values_after(r.trace, "Objeto escolhido = "),
              (std::vector<int>{6, 3, 5, 2, 0, 4, 1}));
    EXPECT_EQ(values_after(r.trace, "Posicao escolhida da LRC = "), std::vector<int>(7, 0));
    EXPECT_EQ(r.trace.find("nan"), std::string::npos);
}

TEST(ConstructSolution, ItemHeavierThanTheCapacityNeverEnters) {
    // Item 1 has by far the best ratio but cannot fit on its own.
    const instance inst = make_instance({40, 101, 30}, {40, 1000, 30}, capacity);
    for (double alpha : {0.0, 0.5}) {
        seed_generator(1000);
        construction_result r = construct(inst, alpha);
        EXPECT_NE(
            r.trace.find("A inclusao do objeto  1 de peso 101 supera capacidade da mochila \n"),
            std::string::npos);
        EXPECT_EQ(r.trace.find("Objeto  1 de peso 101 incluido"), std::string::npos);
        EXPECT_EQ(r.s, (std::vector<int>{1, 0, 1}));
        EXPECT_EQ(r.fo, 70);
    }
}

struct lrc_case {
    int candidates;
    double alpha;
    std::vector<int> sizes;
};

void PrintTo(const lrc_case& c, std::ostream* os) {
    *os << c.candidates << " candidates, alpha " << c.alpha;
}

class RestrictedListSize : public ::testing::TestWithParam<lrc_case> {};

TEST_P(RestrictedListSize, IsTheTruncatedShareButAtLeastOne) {
    const lrc_case& c = GetParam();
    std::vector<int> weights;
    std::vector<int> benefits;
    for (int i = 0; i < c.candidates; i++) {
        weights.push_back(10 + i);
        benefits.push_back(5 * i + 1);
    }
    const instance inst = make_instance(weights, benefits, capacity);
    seed_generator(1000);
    construction_result r = construct(inst, c.alpha);
    EXPECT_EQ(values_after(r.trace, "Tamanho da LRC = "), c.sizes);
    std::vector<int> positions = values_after(r.trace, "Posicao escolhida da LRC = ");
    ASSERT_EQ(positions.size(), c.sizes.size());
    for (std::size_t k = 0; k < positions.size(); k++) {
        EXPECT_GE(positions[k], 0);
        EXPECT_LT(positions[k], c.sizes[k]);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RestrictedListSize,
                         ::testing::Values(lrc_case{3, 0.5, {1, 1, 1}},
                                           lrc_case{4, 0.5, {2, 1, 1, 1}},
                                           lrc_case{7, 0.5, {3, 3, 2, 2, 1, 1, 1}},
                                           lrc_case{4, 0.0, {1, 1, 1, 1}},
                                           lrc_case{5, 1.0, {5, 4, 3, 2, 1}}),
                         [](const ::testing::TestParamInfo<lrc_case>& info) {
                             return std::to_string(info.param.candidates) + "_candidates_alpha_" +
                                    std::to_string(static_cast<int>(info.param.alpha * 10)) +
                                    "_tenths";
                         });

TEST(ConstructSolution, EveryStepDrawsEvenFromAListOfOne) {
    const instance inst = make_instance({10, 20, 30, 40, 50}, {1, 2, 3, 4, 5}, capacity);
    seed_generator(1000);
    construct(inst, 0.0);
    std::mt19937 reference(1000);
    reference.discard(inst.n);
    EXPECT_EQ(long_draw(), static_cast<long>(reference() >> 1));
}

struct feasibility_case {
    tiny_instance tiny;
    double alpha;
};

void PrintTo(const feasibility_case& c, std::ostream* os) {
    *os << c.tiny.name << ", alpha " << c.alpha;
}

class ConstructedSolution : public ::testing::TestWithParam<feasibility_case> {};

TEST_P(ConstructedSolution, IsFeasibleWithFiguresRecomputedExactly) {
    const feasibility_case& c = GetParam();
    const instance& inst = c.tiny.inst;
    for (unsigned seed : {1000u, 1u, 2u, 3u, 4u, 5u}) {
        seed_generator(seed);
        construction_result r = construct(inst, c.alpha);
        long long peso = 0;
        int benefit = 0;
        for (int i = 0; i < inst.n; i++) {
            ASSERT_TRUE(r.s[i] == 0 || r.s[i] == 1);
            peso += r.s[i] * inst.weights[i];
            benefit += r.s[i] * inst.benefits[i];
        }
        EXPECT_LE(peso, inst.capacity);
        EXPECT_EQ(r.peso, peso);
        EXPECT_EQ(r.inviabilidade, 0);
        EXPECT_EQ(r.fo, benefit);
        // Each item is drawn exactly once, whether or not it fits.
        std::vector<int> drawn = values_after(r.trace, "Objeto escolhido = ");
        std::vector<int> seen(inst.n, 0);
        for (int item : drawn) {
            seen[item]++;
        }
        EXPECT_EQ(seen, std::vector<int>(inst.n, 1));
    }
}

const tiny_instance heavy_and_weightless =
    make_tiny("heavy_and_weightless", {30, 20, 50, 120, 20, 0, 45, 0},
              {60, 40, 60, 500, 30, 7, 45, 0}, capacity);

INSTANTIATE_TEST_SUITE_P(
    Cases, ConstructedSolution,
    ::testing::Values(
        feasibility_case{heavy_and_weightless, 0.0}, feasibility_case{heavy_and_weightless, 0.5},
        feasibility_case{make_tiny("falling_ratios", {55, 45, 35, 25, 15, 5, 60, 70, 80, 90},
                                   {9, 8, 7, 6, 5, 4, 3, 2, 1, 1}, capacity),
                         0.5},
        feasibility_case{make_tiny("none_fits", {200, 150, 101}, {5, 4, 3}, capacity), 0.5}));

TEST(ConstructSolution, WeightlessItemsAreListedFirstOrLastAndAlwaysFit) {
    // Item 1 weighs nothing and brings 5 (+inf); item 3 weighs and brings nothing (0.0).
    const instance inst = make_instance({100, 0, 50, 0}, {100, 5, 10, 0}, capacity);
    seed_generator(1000);
    construction_result r = construct(inst, 0.0);
    std::string full_list =
        "Tamanho da LC =  4\n"
        "LC[ 0]   objeto =  1  beneficio_relativo = inf \n"
        "LC[ 1]   objeto =  0  beneficio_relativo = 1.000000 \n"
        "LC[ 2]   objeto =  2  beneficio_relativo = 0.200000 \n"
        "LC[ 3]   objeto =  3  beneficio_relativo = 0.000000 \n"
        "\n";
    EXPECT_NE(r.trace.find(full_list), std::string::npos);
    EXPECT_EQ(values_after(r.trace, "Objeto escolhido = "), (std::vector<int>{1, 0, 2, 3}));
    EXPECT_NE(r.trace.find("Objeto  1 de peso  0 incluido na solucao \n"), std::string::npos);
    EXPECT_EQ(r.trace.find("nan"), std::string::npos);
    EXPECT_EQ(r.s, (std::vector<int>{1, 1, 0, 1}));
    EXPECT_EQ(r.peso, 100);
    EXPECT_EQ(r.fo, 105);
}

// A silenced run skips the candidate list and sorts once; it must make the same
// choices and the same draws as the traced one. Small ranges of weights and
// benefits give many ties of ratio and weightless items (+inf and 0.0).
struct silent_case {
    const char* name;
    int max_weight;
    int max_benefit;
    double alpha;
};

void PrintTo(const silent_case& c, std::ostream* os) {
    *os << c.name;
}

class SilentConstruction : public testing::TestWithParam<silent_case> {};

TEST_P(SilentConstruction, MakesTheTracedChoicesAndDraws) {
    const silent_case& c = GetParam();
    std::mt19937 rng(7);
    for (int round = 0; round < 200; round++) {
        int n = 1 + static_cast<int>(rng() % 60);
        std::vector<int> weights(n);
        std::vector<int> benefits(n);
        for (int i = 0; i < n; i++) {
            weights[i] = static_cast<int>(rng() % (c.max_weight + 1));
            benefits[i] = static_cast<int>(rng() % (c.max_benefit + 1));
        }
        const instance inst =
            make_instance(weights, benefits, static_cast<long long>(rng() % (2 * n + 2)));
        seed_generator(1000 + round);
        construction_result traced = construct(inst, c.alpha);
        long next_traced = long_draw();

        seed_generator(1000 + round);
        run_state silent;
        silent.s.assign(n, 1);
        {
            run_context quiet(run_settings::console(output_sink::nowhere(), nullptr));
            construct_solution(inst, silent, c.alpha);
        }
        ASSERT_EQ(silent.s, traced.s) << "round " << round;
        ASSERT_EQ(silent.peso, traced.peso) << "round " << round;
        ASSERT_EQ(silent.fo, traced.fo) << "round " << round;
        ASSERT_EQ(silent.inviabilidade, traced.inviabilidade) << "round " << round;
        ASSERT_EQ(long_draw(), next_traced) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Instances, SilentConstruction,
    testing::Values(silent_case{"greedy_many_ties", 3, 3, 0.0},
                    silent_case{"partial_many_ties", 3, 3, 0.5},
                    silent_case{"greedy_wide_ranges", 40, 40, 0.0},
                    silent_case{"partial_wide_ranges", 40, 40, 0.5},
                    silent_case{"whole_list_drawn", 2, 5, 1.0}),
    [](const testing::TestParamInfo<silent_case>& info) { return std::string(info.param.name); });

}  // namespace

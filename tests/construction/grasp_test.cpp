#include "construction/grasp.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "construction/grasp.h"
#include "model/instance.h"
#include "model/solution.h"
#include "runtime/random.h"
#include "support/test_support.h"
#include "support/wide_instances.h"

namespace {

// Candidates in list order 1, 0, 2, 3. With alpha 0.5 only the first pick of a
// construction is random (between items 1 and 0); every later list is too
// short to draw from more than its head. Taking item 0 first fills the
// knapsack for fo 90, taking item 1 first leaves room for nothing else: fo 10.
class Grasp : public ::testing::Test {
  protected:
    const instance p = make_instance({100, 10, 100, 100}, {90, 10, 1, 1}, 100);
    run_state st;

    void SetUp() override {
        ASSERT_EQ(p.penalty, 310);
        reset_run_state(p, st);
    }

    std::string use() {
        console_capture console;
        grasp(p, st, grasp_parameters{});
        return console.output();
    }

    // The fo of the constructions that a use started at this generator state
    // will make, read off an independent copy of the engine: each construction
    // takes one draw per item and only its first draw matters.
    static std::vector<int> constructions_ahead(std::mt19937& engine) {
        std::vector<int> values;
        for (int k = 0; k < 2; k++) {
            values.push_back((engine() >> 1) % 2 == 1 ? 90 : 10);
            engine.discard(3);
        }
        return values;
    }
};

TEST_F(Grasp, KeepsAnEarlierBetterBestAcrossUses) {
    // Seed 3 makes the first use find 90 and then 10, the second use 10 twice.
    std::mt19937 reference(3);
    ASSERT_EQ(constructions_ahead(reference), (std::vector<int>{90, 10}));
    ASSERT_EQ(constructions_ahead(reference), (std::vector<int>{10, 10}));
    seed_generator(3);

    std::string first = use();
    EXPECT_EQ(st.grasp_best_fo, 90);
    EXPECT_EQ(st.grasp_best, (std::vector<int>{1, 0, 0, 0}));

    // Later options may leave another current solution behind.
    st.s = {0, 1, 0, 0};
    st.fo = 10;
    st.peso = 10;
    std::string second = use();
    EXPECT_EQ(st.grasp_best_fo, 90);
    EXPECT_EQ(st.s, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(st.fo, 90);
    EXPECT_EQ(st.peso, 100);
    EXPECT_EQ(st.inviabilidade, 0);

    std::string closing =
        "funcao objetivo saindo do GRASP =  90 \n"
        "peso dos objetos = 100 inviabilidade = 0 \n";
    for (const std::string* trace : {&first, &second}) {
        ASSERT_GE(trace->size(), closing.size());
        EXPECT_EQ(trace->substr(trace->size() - closing.size()), closing);
        EXPECT_EQ(trace->find("\n Construindo nova solucao ...\n"), 0u);
        EXPECT_NE(trace->find("\n Construindo nova solucao ...\n", 1), std::string::npos);
    }
}

TEST_F(Grasp, FirstUseInstallsItsBestConstructionWithConsistentFigures) {
    // Seeds 1 to 6 and 1000 reach 90 at one try or both; seed 10 gets 10 twice.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 10u, 1000u}) {
        std::mt19937 reference(seed);
        std::vector<int> ahead = constructions_ahead(reference);
        int expected = ahead[0] > ahead[1] ? ahead[0] : ahead[1];
        seed_generator(seed);
        st.grasp_best_fo = nothing_recorded;
        st.inviabilidade = 55;
        use();
        EXPECT_EQ(st.grasp_best_fo, expected) << "seed " << seed;
        EXPECT_EQ(st.fo, expected);
        EXPECT_EQ(st.s, st.grasp_best);
        EXPECT_EQ(st.s,
                  expected == 90 ? (std::vector<int>{1, 0, 0, 0}) : (std::vector<int>{0, 1, 0, 0}));
        EXPECT_EQ(st.peso, expected == 90 ? 100 : 10);
        EXPECT_EQ(st.inviabilidade, 0);
    }
}

TEST_F(Grasp, ABetterConstructionReplacesTheEarlierBest) {
    // A weaker best from an earlier use; the constructions of this one beat it.
    st.grasp_best = {0, 0, 1, 0};
    st.grasp_best_fo = 1;
    seed_generator(3);
    use();
    EXPECT_EQ(st.grasp_best_fo, 90);
    EXPECT_EQ(st.s, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(st.peso, 100);
}

// Past 64 bits the starts and GRASP score their constructions in 128 bits;
// GRASP's best across uses is kept with its objective too, even where every
// construction scores below -2^63 (a negative capacity).
TEST(WideConstruction, StartsAndGraspLeaveTheObjectivesOfTheirSolutions) {
    parameter_values values;
    values.set("grasp_iterations", 3LL);
    values.set("grasp_alpha", 0.5);
    for (const tiny_instance& wide : wide_instances()) {
        SCOPED_TRACE(wide.name);
        for (int start = 0; start < start_count; start++) {
            console_capture console;
            seed_generator(1000);
            run_state st;
            reset_run_state(wide.inst, st);
            make_initial_solution(static_cast<start_kind>(start), wide.inst, st);
            expect_exact_figures(wide.inst, st);
        }
        run_state st = run_on_wide(wide.inst, "grasp", start_kind::greedy, values, 5);
        expect_exact_figures(wide.inst, st);
        EXPECT_TRUE(st.grasp_best_fo == wide_objective_of(wide.inst, st.grasp_best));
    }
}

}  // namespace

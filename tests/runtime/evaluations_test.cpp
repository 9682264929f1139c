#include "runtime/evaluations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "methods/builtin_methods.h"
#include "methods/run_method.h"
#include "methods/starts.h"
#include "model/instance.h"
#include "model/solution.h"
#include "runtime/random.h"
#include "runtime/run_context.h"
#include "support/test_support.h"
#include "support/text.h"
#include "support/tiny_instances.h"

namespace {

// A run counted under this budget, on the console the test has; the count,
// budget and following before it come back at its end.
run_settings counted(const run_budget& budget, bool follow) {
    run_settings settings;
    settings.counted = budget;
    settings.follow = follow;
    return settings;
}

TEST(Evaluations, ABudgetThrowsInPlaceOfTheEvaluationPastIt) {
    const long long before = evaluations_so_far();
    {
        run_context run(counted({5, -1.0}, false));
        EXPECT_EQ(current_budget().evaluations, 5);
        for (int k = 0; k < 5; k++) count_evaluation();
        EXPECT_EQ(evaluations_so_far(), 5);
        EXPECT_TRUE(budget_spent());
        EXPECT_THROW(count_evaluation(), evaluation_budget_spent);
        EXPECT_EQ(evaluations_so_far(), 5);
    }
    // The count the run found is back, without a budget.
    EXPECT_EQ(evaluations_so_far(), before);
    EXPECT_LT(current_budget().evaluations, 0);
    count_evaluation();
    EXPECT_EQ(evaluations_so_far(), before + 1);
    EXPECT_FALSE(budget_spent());
}

TEST(Evaluations, ManyAtOnceStopWhereTheBudgetEnds) {
    {
        run_context run(counted({10, -1.0}, false));
        EXPECT_EQ(count_evaluations(4), 4);
        EXPECT_EQ(count_evaluations(4), 4);
        EXPECT_EQ(count_evaluations(4), 2);
        EXPECT_EQ(evaluations_so_far(), 10);
        EXPECT_EQ(count_evaluations(4), 0);
        EXPECT_THROW(count_evaluation(), evaluation_budget_spent);
    }
    // A budget in seconds grants a block on one look at the clock, however
    // large (a look every thousand would take hours here); one in
    // evaluations beside it still cuts the block.
    {
        run_context run(counted({-1, 1000.0}, false));
        EXPECT_EQ(count_evaluations(1LL << 50), 1LL << 50);
    }
    {
        run_context run(counted({100, 1000.0}, false));
        EXPECT_EQ(count_evaluations(1LL << 50), 100);
        EXPECT_THROW(count_evaluation(), evaluation_budget_spent);
    }
    run_context run(counted({}, false));
    EXPECT_EQ(count_evaluations(1000000), 1000000);
    EXPECT_EQ(evaluations_so_far(), 1000000);
}

TEST(Evaluations, ASecondsBudgetEndsAnEndlessLoop) {
    run_context run(counted({-1, 0.05}, false));
    long long made = 0;
    try {
        for (;;) {
            count_evaluation();
            made++;
        }
    } catch (const evaluation_budget_spent&) {
    }
    EXPECT_EQ(made, evaluations_so_far());
    EXPECT_TRUE(budget_spent());
}

TEST(Evaluations, NotedSolutionsKeepTheBestAndWhenItCame) {
    {
        run_context run(counted({100, -1.0}, true));
        count_evaluation();
        note_solution({1, 0, 0}, 7);
        count_evaluation();
        count_evaluation();
        note_solution({0, 1, 0}, 7);  // no better: not kept
        note_solution({0, 0, 1}, 9);
        count_evaluation();
        note_solution({1, 1, 0}, 8);
        EXPECT_EQ(noted_best_fo(), 9);
        EXPECT_EQ(noted_best_solution(), (std::vector<int>{0, 0, 1}));
        ASSERT_EQ(noted_improvements().size(), 2u);
        EXPECT_EQ(noted_improvements()[0].evaluations, 1);
        EXPECT_EQ(noted_improvements()[0].fo, 7);
        EXPECT_EQ(noted_improvements()[1].evaluations, 3);
        EXPECT_EQ(noted_improvements()[1].fo, 9);

        // A run inside it leaves what it noted alone.
        {
            run_context inner(counted({}, true));
            note_solution({1, 1, 1}, 30);
        }
        EXPECT_EQ(noted_best_fo(), 9);
        EXPECT_EQ(noted_improvements().size(), 2u);
        EXPECT_EQ(evaluations_so_far(), 4);
    }

    // Without a budget only the values are followed; without following, nothing.
    {
        run_context run(counted({}, true));
        note_solution({1, 1, 1}, 3);
        EXPECT_EQ(noted_improvements().size(), 1u);
        EXPECT_TRUE(noted_best_solution().empty());
    }
    run_context run(counted({}, false));
    note_solution({1, 1, 1}, 3);
    EXPECT_TRUE(noted_improvements().empty());
}

// A run past 64 bits is followed in its own width: the first solution, far
// below -2^63, is noted, and so is one past 2^63 after a long long one; the
// best kept is exact, and a nested run puts it back whole.
TEST(Evaluations, NotedSolutionsPastSixtyFourBitsKeepTheBestExactly) {
    const wide_int far_below = -(static_cast<wide_int>(1) << 100) - 3;
    const wide_int far_above = (static_cast<wide_int>(1) << 70) + 5;
    run_context run(counted({100, -1.0}, true));
    note_solution({0, 0}, far_below);
    EXPECT_TRUE(noted_best_fo() == far_below);
    note_solution({1, 0}, 7LL);
    note_byte_solution({0, 1}, far_above);
    note_solution({1, 1}, far_above - 1);
    EXPECT_TRUE(noted_best_fo() == far_above);
    EXPECT_EQ(noted_best_solution(), (std::vector<int>{0, 1}));
    EXPECT_EQ(noted_improvements().size(), 3u);
    {
        run_context inner(counted({}, true));
        note_solution({1, 1}, far_above + 1);
    }
    EXPECT_TRUE(noted_best_fo() == far_above);
}

// Three items of weight 1 in a knapsack of 3: the greedy start takes them all,
// which is optimal, and every flip or pair of flips loses.
instance all_fit() {
    return make_instance({1, 1, 1}, {5, 4, 3}, 3);
}

// The evaluations of the greedy start and the method with the menu's
// parameters, as a batch run makes them; the console's text in trace.
long long counted_run(const std::string& name, std::uint32_t seed, std::string* trace = nullptr) {
    const method_descriptor& method = *find_method(builtin_methods(), name);
    console_capture console;
    seed_generator(seed);
    const instance inst = all_fit();
    run_state state;
    reset_run_state(inst, state);
    parameter_values values;
    values.set("tabu_trace", std::string());  // no trace file
    run_context run(counted({}, false));
    if (method.needs_start)
        make_initial_solution(start_kind::greedy, inst, state);
    run_method(method, inst, state, values, console.report());
    if (trace != nullptr) *trace = console.output();
    return evaluations_so_far();
}

struct hand_count {
    const char* method;
    long long evaluations;
    const char* why;
};

void PrintTo(const hand_count& c, std::ostream* os) {
    *os << c.method;
}

class EvaluationCount : public testing::TestWithParam<hand_count> {};

TEST_P(EvaluationCount, EqualsTheHandCount) {
    const hand_count& c = GetParam();
    for (std::uint32_t seed : {1000u, 1001u}) EXPECT_EQ(counted_run(c.method, seed), c.evaluations) << c.why;
}

// The greedy start is one evaluation; then, with the menu's parameters:
INSTANTIATE_TEST_SUITE_P(
    AllFit, EvaluationCount,
    testing::Values(
        hand_count{"descida1", 1 + 2, "one pass over 80% of the 3 items: 2 flips"},
        hand_count{"descida2", 1 + 3, "one pass over the 3 pairs"},
        hand_count{"randomica", 1 + 101, "101 losing flips end the walk"},
        hand_count{"nao-ascendente", 1 + 101, "101 losing flips end the walk"},
        hand_count{"tabu", 1 + 4 * 3,
                   "4 iterations of 3 neighbours: 3 moves make every item tabu, and the 4th "
                   "finds none admissible"},
        hand_count{"grasp", 2, "two constructions, no start"},
        hand_count{"ag", 6 + 2 * 12,
                   "6 individuals, then per generation 6 children and 6 mutants, none to repair"},
        hand_count{"vnd", 1 + 2 + 3, "a pass of each descent"}),
    [](const testing::TestParamInfo<hand_count>& info) {
        std::string name = info.param.method;
        for (char& ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

// The annealing's trace has a line per candidate it scores, and a line per
// round of n candidates that sets the initial temperature.
TEST(EvaluationCountByTrace, Annealing) {
    for (std::uint32_t seed : {1000u, 1001u, 7u}) {
        std::string trace;
        const long long counted = counted_run("sa", seed, &trace);
        const long long candidates = count_of(trace, "variacao de energia");
        const long long rounds = count_of(trace, "min_aceitos = ");
        EXPECT_GT(candidates, 0);
        EXPECT_GT(rounds, 0);
        EXPECT_EQ(counted, 1 + 3 * rounds + candidates) << seed;
    }
}

// Following a run changes neither its result nor its count, and the best
// it noted is the objective it ends with.
TEST(NotedBest, IsTheFinalObjectiveOfEveryMethodFromEveryStart) {
    const instance inst = shipped_instance();
    parameter_values values;
    values.set("tabu_trace", std::string());
    values.set("vns_cycles", 20LL);
    for (const method_descriptor& m : builtin_methods()) {
        for (int start = 0; start < start_count; start++) {
            SCOPED_TRACE(m.name + " from start " + std::to_string(start));
            long long fo[2] = {0, 0};
            long long count[2] = {0, 0};
            std::vector<noted_improvement> noted;
            for (int follow = 0; follow < 2; follow++) {
                console_capture console;
                seed_generator(1000);
                run_state state;
                reset_run_state(inst, state);
                run_context run(counted({}, follow == 1));
                if (m.needs_start) make_initial_solution(static_cast<start_kind>(start), inst, state);
                run_method(m, inst, state, values, console.report());
                fo[follow] = state.fo;
                count[follow] = evaluations_so_far();
                noted = noted_improvements();
            }
            EXPECT_EQ(fo[1], fo[0]);
            EXPECT_EQ(count[1], count[0]);
            ASSERT_FALSE(noted.empty());
            EXPECT_EQ(noted.back().fo, fo[0]);
            EXPECT_LE(noted.back().evaluations, count[0]);
        }
    }
}

}  // namespace

#include "engine/batch.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/parameter_options.h"
#include "console/dispatch.h"
#include "local_search/descent_1_optimal.h"
#include "local_search/vnd.h"
#include "metaheuristics/vns.h"
#include "methods/builtin_methods.h"
#include "model/instance.h"
#include "runtime/io.h"
#include "runtime/random.h"
#include "support/test_support.h"
#include "support/tiny_instances.h"

namespace {

// Nothing has a benefit, so the greedy start has fo 0 and the menu refuses
// every guarded method; a method run anyway would still move weight around.
instance weightless_value_instance() {
    return make_instance({3, 5, 2, 7, 4, 6}, {0, 0, 0, 0, 0, 0}, 10);
}

// How a menu session reaches each method: the main-menu choice and the reply
// to its sub-menu, if any.
struct menu_route {
    const char* method;
    int choice;
    const char* sub_reply;
};

void PrintTo(const menu_route& route, std::ostream* os) {
    *os << route.method;
}

const menu_route routes[] = {
    {"descida1", 2, "1\n"},    {"descida2", 2, "2\n"}, {"randomica", 3, ""},
    {"nao-ascendente", 4, ""}, {"tabu", 5, ""},        {"sa", 6, ""},
    {"grasp", 7, ""},          {"ag", 8, ""},          {"vnd", 9, ""}};

const method_descriptor& named(const std::string& name) {
    return *find_method(builtin_methods(), name);
}

// The menu's values, and no trace file.
parameter_values without_trace() {
    parameter_values values;
    values.set("tabu_trace", std::string());
    return values;
}

const char* const start_replies[] = {"1\n", "2\n", "3\n"};

// A menu session after start-up seeding with seed: make the start (when the
// method needs one) and run the method, with every reply scripted.
run_result menu_session(const instance& inst, const menu_route& route, start_kind start,
                        std::uint32_t seed) {
    std::string input;
    bool needs_start = named(route.method).needs_start;
    if (needs_start) {
        input += start_replies[static_cast<int>(start)];
    }
    input += route.sub_reply;
    console_capture console(input);
    seed_generator(seed);
    instance copy = inst;
    run_state state;
    reset_run_state(copy, state);
    const parameter_values values = without_trace();
    if (needs_start) {
        dispatch_choice(1, copy, state, values, console.report());
    }
    dispatch_choice(route.choice, copy, state, values, console.report());
    run_result result;
    result.fo = state.fo;
    result.peso = state.peso;
    return result;
}

// A batch's run: the batch's values (the VNS on 100 cycles) unless given.
run_result quiet_run(const instance& inst, const method_descriptor& method, start_kind start,
                     std::uint32_t seed,
                     const parameter_values& values = default_parameter_values(builtin_methods())) {
    console_capture console;
    return silent_run(inst, method, start, seed, values);
}

class MenuEquivalence : public ::testing::TestWithParam<menu_route> {};

TEST_P(MenuEquivalence, SilentRunEqualsMenuSessionWithTheSameSeed) {
    const menu_route& route = GetParam();
    const instance instances[] = {shipped_instance(), weightless_value_instance()};
    for (const instance& inst : instances) {
        for (int start = 0; start < start_count; start++) {
            for (std::uint32_t seed : {1000u, 1001u, 77u}) {
                SCOPED_TRACE("n " + std::to_string(inst.n) + ", start " + std::to_string(start) +
                             ", seed " + std::to_string(seed));
                run_result menu = menu_session(inst, route, static_cast<start_kind>(start), seed);
                run_result batch =
                    quiet_run(inst, named(route.method), static_cast<start_kind>(start), seed);
                EXPECT_EQ(batch.fo, menu.fo);
                EXPECT_EQ(batch.peso, menu.peso);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, MenuEquivalence, ::testing::ValuesIn(routes),
                         [](const ::testing::TestParamInfo<menu_route>& info) {
                             std::string name = info.param.method;
                             return name == "nao-ascendente" ? std::string("nao_ascendente") : name;
                         });

// The menu's VNS stops on its clock; with a cycle budget a run is the menu's
// start followed by the VNS limited to that many cycles.
TEST(SilentRun, VnsOnACycleBudgetIsTheStartThenThatManyCycles) {
    instance inst = shipped_instance();
    parameter_values values = default_parameter_values(builtin_methods());
    values.set("vns_cycles", 3LL);
    for (std::uint32_t seed : {1000u, 1005u}) {
        run_result batch = quiet_run(inst, named("vns"), start_kind::random, seed, values);
        console_capture console("3\n");
        seed_generator(seed);
        run_state state;
        reset_run_state(inst, state);
        dispatch_choice(1, inst, state, parameter_values(), console.report());
        vns_parameters three;
        three.time_limit = -1.0;
        three.max_cycles = 3;
        vns(inst, state, three);
        EXPECT_EQ(batch.fo, state.fo);
        EXPECT_EQ(batch.peso, state.peso);
    }
}

// The sample of the first descent is one parameter: given to the batch, it
// reaches descida1, the VND and the VNS's VND alike, as calling each with it
// does; and it changes what they find.
TEST(SilentRun, TheDescentSampleReachesEveryMethodThatDescends) {
    const instance inst = shipped_instance();
    parameter_values values = default_parameter_values(builtin_methods());
    values.set("descent_sample", 0.3);
    values.set("vns_cycles", 3LL);
    vns_parameters vns_three;
    vns_three.vnd.first_descent.sample_fraction = 0.3;
    vns_three.time_limit = -1.0;
    vns_three.max_cycles = 3;
    struct direct_call {
        const char* method;
        std::function<void(run_state&)> run;
    };
    const direct_call calls[] = {
        {"descida1", [&](run_state& st) { descent_1_optimal(inst, st, {0.3}); }},
        {"vnd", [&](run_state& st) { vnd(inst, st, {{0.3}}); }},
        {"vns", [&](run_state& st) { vns(inst, st, vns_three); }},
    };
    for (const direct_call& call : calls) {
        int changed = 0;
        for (std::uint32_t seed : {1000u, 1001u, 1002u, 1003u}) {
            SCOPED_TRACE(std::string(call.method) + ", seed " + std::to_string(seed));
            run_result batch =
                quiet_run(inst, named(call.method), start_kind::random, seed, values);
            console_capture console;
            seed_generator(seed);
            run_state state;
            reset_run_state(inst, state);
            make_initial_solution(start_kind::random, inst, state);
            call.run(state);
            EXPECT_EQ(batch.fo, state.fo);
            EXPECT_EQ(batch.peso, state.peso);
            EXPECT_EQ(batch.solution, state.s);
            parameter_values usual = values;
            usual.set("descent_sample", 0.8);
            run_result at_default =
                quiet_run(inst, named(call.method), start_kind::random, seed, usual);
            changed += at_default.solution != batch.solution ? 1 : 0;
        }
        EXPECT_GT(changed, 0) << call.method << " never changed with the sample";
    }
}

// Every method, several seeds: the same results whatever the thread count, and
// each equal to the silent run of its method and seed.
TEST(RunBatch, ResultsDoNotDependOnTheThreadCount) {
    instance inst = shipped_instance();
    batch_config config;
    config.all_methods = &builtin_methods();
    for (const method_descriptor& m : builtin_methods()) {
        config.methods.push_back(&m);
    }
    config.start = start_kind::partially_greedy;
    config.runs = 4;
    config.first_seed = 2000;
    config.values = default_parameter_values(builtin_methods());
    config.values.set("vns_cycles", 5LL);
    const method_descriptor* failed_method = nullptr;
    std::uint32_t failed_seed = 0;
    config.threads = 1;
    auto single = run_batch(inst, config, failed_method, failed_seed);
    config.threads = 6;
    auto several = run_batch(inst, config, failed_method, failed_seed);
    ASSERT_EQ(single.size(), config.methods.size());
    ASSERT_EQ(several.size(), config.methods.size());
    for (std::size_t i = 0; i < config.methods.size(); i++) {
        ASSERT_EQ(single[i].size(), 4u);
        ASSERT_EQ(several[i].size(), 4u);
        for (int k = 0; k < config.runs; k++) {
            SCOPED_TRACE(config.methods[i]->name + " run " + std::to_string(k));
            run_result alone = quiet_run(inst, *config.methods[i], config.start,
                                         config.first_seed + k, config.values);
            EXPECT_EQ(single[i][k].fo, alone.fo);
            EXPECT_EQ(single[i][k].peso, alone.peso);
            EXPECT_EQ(several[i][k].fo, alone.fo);
            EXPECT_EQ(several[i][k].peso, alone.peso);
        }
    }
}

TEST(MethodNames, RoundTripAndRejectUnknown) {
    const method_list& methods = builtin_methods();
    for (const method_descriptor& m : methods) {
        EXPECT_EQ(find_method(methods, m.name), &m);
        if (m.menu_option > 0) {
            EXPECT_EQ(find_menu_method(methods, m.menu_option, m.sub_choice), &m);
        }
    }
    EXPECT_EQ(find_method(methods, "VND"), nullptr);
    EXPECT_EQ(find_method(methods, ""), nullptr);
    EXPECT_EQ(find_menu_method(methods, 0, 0), nullptr);
    EXPECT_EQ(method_list_error(methods), "");
    ASSERT_NE(find_start("aleatoria"), nullptr);
    EXPECT_EQ(find_start("aleatoria")->kind, start_kind::random);
    EXPECT_EQ(find_start("gulosa2"), nullptr);
}

}  // namespace

namespace {

// What a method leaves is checked against its solution, counted again in one
// pass over it: each lie below is a failed run, with its reason; the honest
// leaving (on an instance longer than a block of items, so that both the
// blocks and the rest are read) counts.
struct leaving_case {
    const char* name;
    std::function<void(run_state&)> leave;
    const char* status;
    const char* message;
};

void PrintTo(const leaving_case& c, std::ostream* os) {
    *os << c.name;
}

class FinalSolutionCheck : public ::testing::TestWithParam<leaving_case> {};

TEST_P(FinalSolutionCheck, KeepsOnlyWhatTheSolutionIsWorth) {
    std::vector<int> weights, benefits;
    for (int i = 0; i < 19; i++) {
        weights.push_back(i + 1);
        benefits.push_back(2 * i + 3);
    }
    const instance inst = make_instance(weights, benefits, 30);
    method_descriptor m;
    m.name = "deixa";
    const leaving_case& c = GetParam();
    m.run = [&c](const method_call& call) {
        // Items 0, 17 and 18 in: weight 1 + 18 + 19 = 38, excess 8.
        call.state.s.assign(call.inst.n, 0);
        call.state.s[0] = call.state.s[17] = call.state.s[18] = 1;
        call.state.peso = 38;
        call.state.fo = 3 + 37 + 39 - 8 * call.inst.penalty;
        c.leave(call.state);
    };
    const run_result r = silent_run(inst, m, start_kind::greedy, 1, {});
    EXPECT_EQ(r.failure_status, c.status);
    EXPECT_EQ(r.failure_message, c.message);
}

const leaving_case leavings[] = {
    {"honest", [](run_state&) {}, "", ""},
    {"an_entry_of_2", [](run_state& st) { st.s[16] = 2; }, "wrong-claim",
     "a solucao final nao e um vetor 0/1 de 19 itens"},
    {"a_negative_entry", [](run_state& st) { st.s[3] = -1; }, "wrong-claim",
     "a solucao final nao e um vetor 0/1 de 19 itens"},
    {"one_item_short", [](run_state& st) { st.s.pop_back(); }, "wrong-claim",
     "a solucao final nao e um vetor 0/1 de 19 itens"},
    {"objective_one_too_high", [](run_state& st) { st.fo += 1; }, "wrong-claim",
     "a solucao final vale -1441 e pesa 38, nao -1440 e 38 como o metodo deixou"},
    {"weight_not_its_own", [](run_state& st) { st.peso = 37; }, "wrong-claim",
     "a solucao final vale -1441 e pesa 38, nao -1441 e 37 como o metodo deixou"},
};

INSTANTIATE_TEST_SUITE_P(Leavings, FinalSolutionCheck, ::testing::ValuesIn(leavings),
                         [](const ::testing::TestParamInfo<leaving_case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

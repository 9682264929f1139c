// Budgets, restarts and trajectories of the batch's silent runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cli/parameter_options.h"
#include "engine/batch.h"
#include "methods/builtin_methods.h"
#include "model/instance.h"
#include "model/solution.h"
#include "runtime/evaluations.h"
#include "support/experiments_support.h"
#include "support/log_reader.h"
#include "support/test_support.h"
#include "support/text.h"
#include "support/tiny_instances.h"

namespace {

// A batch's run, with the batch's values (the VNS on 100 cycles).
run_result quiet(const instance& inst, const method_descriptor& method, std::uint32_t seed,
                 const run_limits& limits, start_kind start = start_kind::greedy) {
    console_capture console;
    return silent_run(inst, method, start, seed, default_parameter_values(builtin_methods()),
                      limits);
}

// A budget of E cuts every method that would go on at exactly E, with the best
// it had by then; a method that ends sooner ends there, as without a budget.
TEST(EvaluationBudget, CutsAtExactlyEWithTheBestSoFar) {
    const instance inst = shipped_instance();
    for (const method_descriptor& m : builtin_methods()) {
        for (long long budget : {1LL, 7LL, 150LL, 1234LL}) {
            SCOPED_TRACE(m.name + " with " + std::to_string(budget));
            run_limits limits;
            limits.trajectory = true;
            const run_result free = quiet(inst, m, 1000, limits);
            limits.evaluations = budget;
            const run_result cut = quiet(inst, m, 1000, limits);
            EXPECT_EQ(cut.evaluations, std::min(budget, free.evaluations));
            ASSERT_FALSE(cut.improvements.empty());
            EXPECT_EQ(cut.fo, cut.improvements.back().fo);
            EXPECT_EQ(cut.peso, total_weight(cut.solution, inst.n, inst.weights));
            EXPECT_EQ(cut.fo, objective(cut.solution, inst.n, inst.benefits,
                                        excess(cut.peso, inst.capacity), inst.penalty));
            // The cut run took the free run's course until then.
            long long best_then = nothing_recorded;
            for (const noted_improvement& p : free.improvements) {
                if (p.evaluations <= budget) best_then = p.fo;
            }
            EXPECT_EQ(cut.fo, best_then);
            if (free.evaluations <= budget) {
                EXPECT_EQ(cut.fo, free.fo);
                EXPECT_EQ(cut.solution, free.solution);
            }
        }
    }
}

TEST(EvaluationBudget, RestartsSpendTheWholeBudget) {
    const instance inst = shipped_instance();
    for (const method_descriptor& m : builtin_methods()) {
        SCOPED_TRACE(m.name);
        run_limits limits;
        limits.evaluations = 20000;
        const run_result once = quiet(inst, m, 1000, limits, start_kind::random);
        limits.restarts = true;
        const run_result again = quiet(inst, m, 1000, limits, start_kind::random);
        EXPECT_EQ(again.evaluations, 20000);
        EXPECT_GE(again.fo, once.fo);
        EXPECT_EQ(again.peso, total_weight(again.solution, inst.n, inst.weights));
    }
}

TEST(EvaluationBudget, SecondsStopARunThatWouldGoOn) {
    run_limits limits;
    limits.seconds = 0.2;
    console_capture console;
    parameter_values values;
    // A billion VNS cycles would take hours.
    values.set("vns_cycles", 1000000000LL);
    values.set("vns_time", std::monostate());
    const run_result r = silent_run(shipped_instance(), *find_method(builtin_methods(), "vns"),
                                    start_kind::greedy, 1000, values, limits);
    EXPECT_LT(r.seconds, 600.0);
    EXPECT_GT(r.evaluations, 0);
}

// Following a run for its trajectory changes nothing of it, and without a
// budget option a run is what it always was.
TEST(Trajectory, FollowingChangesNothingAndEndsAtTheFinalObjective) {
    const instance inst = shipped_instance();
    for (const method_descriptor& m : builtin_methods()) {
        for (int start = 0; start < start_count; start++) {
            SCOPED_TRACE(m.name + " from start " + std::to_string(start));
            const run_result plain = quiet(inst, m, 1000, {}, static_cast<start_kind>(start));
            run_limits follow;
            follow.trajectory = true;
            const run_result followed =
                quiet(inst, m, 1000, follow, static_cast<start_kind>(start));
            EXPECT_EQ(followed.fo, plain.fo);
            EXPECT_EQ(followed.peso, plain.peso);
            EXPECT_EQ(followed.solution, plain.solution);
            EXPECT_EQ(followed.evaluations, plain.evaluations);
            EXPECT_TRUE(plain.improvements.empty());
            ASSERT_FALSE(followed.improvements.empty());
            EXPECT_EQ(followed.improvements.back().fo, plain.fo);
            EXPECT_LE(followed.improvements.back().evaluations, plain.evaluations);
        }
    }
}

// The program with a budget and --log: equal budgets in the CSV, and logs that
// the documented layouts read back, ending at each run's result.
TEST(Trajectory, LogOfABudgetedBatchReadsBack) {
    scratch_dir dir;
    dir.write_instance({4, 3, 5, 2, 7, 1}, {6, 2, 7, 1, 9, 3});
    program_result r = run_experiments_binary(
        dir, {"--items", "6", "--capacity", "9", "--runs", "3", "--methods", "tabu,ag,vns",
              "--budget-evaluations", "500", "--restarts", "--log", "log", "--csv", "runs.csv"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Desempenho por avaliacoes em "), std::string::npos) << r.out;
    std::vector<std::string> errors;
    const std::vector<csv_run> runs = read_trajectories_csv(dir.file("log/trajectories.csv"), errors);
    const std::vector<ioh_set> sets = read_ioh_folder(dir.file("log"), errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    ASSERT_EQ(runs.size(), 9u);
    ASSERT_EQ(sets.size(), 3u);
    for (const ioh_set& s : sets) {
        EXPECT_EQ(s.dimension, 6);
        ASSERT_EQ(s.runs.size(), 3u);
        for (const ioh_run& run : s.runs) EXPECT_EQ(run.evaluations, 500);
    }
    const std::vector<std::string> csv = split_lines(dir.read("runs.csv"));
    ASSERT_EQ(csv.size(), 10u);
    auto split = [](const std::string& line) {
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (std::size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
            fields.push_back(line.substr(from, comma - from));
        fields.push_back(line.substr(from));
        return fields;
    };
    const std::vector<std::string> header = split(csv[0]);
    const std::size_t evaluations_column =
        std::find(header.begin(), header.end(), "evaluations") - header.begin();
    ASSERT_LT(evaluations_column, header.size());
    for (std::size_t i = 1; i < csv.size(); i++) {
        std::vector<std::string> fields = split(csv[i]);
        ASSERT_EQ(fields.size(), header.size()) << csv[i];
        EXPECT_EQ(fields[evaluations_column], "500") << csv[i];
        // Runs are logged in the CSV's order; each trajectory ends at the run's fo.
        EXPECT_EQ(runs[i - 1].method, fields[0]);
        EXPECT_EQ(std::to_string(runs[i - 1].seed), fields[1]);
        EXPECT_EQ(std::to_string(runs[i - 1].rows.back().best), fields[3]) << csv[i];
        EXPECT_EQ(runs[i - 1].rows.back().evaluations, 500);
    }
    for (const char* file : {"convergence.dat", "ecdf.dat", "final_gaps.dat", "anytime_targets.csv",
                             "anytime_budgets.csv"})
        EXPECT_TRUE(dir.exists(std::string("log/") + file)) << file;
}

// Refused before the first run, so that no batch is run for nothing.
TEST(Trajectory, AFileAsTheLogFolderIsRefusedBeforeTheRuns) {
    scratch_dir dir;
    dir.write_instance({4, 3, 5}, {6, 2, 7});
    dir.write("taken", "x");
    program_result r = run_experiments_binary(
        dir, {"--items", "3", "--runs", "1", "--methods", "tabu", "--log", "taken"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "mochila-experimentos: A pasta taken (--log) existe e nao e uma pasta.\n");
    EXPECT_EQ(r.out, "");
}

}  // namespace

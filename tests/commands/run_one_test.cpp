// run-one through the real binary, as a tuner calls it: under the batch's
// budget it prints the batch's gap for the same run, and it picks one
// instance of a collection by the CSV's name for it or by its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/experiments_support.h"
#include "support/test_support.h"
#include "support/text.h"

namespace {

// A collection instance of 40 items of weight 1 and capacity 20, so that its
// optimum is the 20 largest benefits, written with them as its x column.
std::string unit_weight_instance(const std::string& name, int shift) {
    std::vector<int> benefits;
    for (int i = 0; i < 40; i++) {
        benefits.push_back(10 + (i * 37 + shift) % 97);
    }
    std::vector<int> sorted = benefits;
    std::sort(sorted.rbegin(), sorted.rend());
    const int threshold = sorted[19];
    int z = 0;
    int taken = 0;
    std::string items;
    for (int i = 0; i < 40; i++) {
        bool in = benefits[i] > threshold || (benefits[i] == threshold && taken < 20);
        if (in) {
            z += benefits[i];
            taken++;
        }
        items += std::to_string(i + 1) + "," + std::to_string(benefits[i]) + ",1," +
                 (in ? "1" : "0") + "\n";
    }
    return name + "\nn 40\nc 20\nz " + std::to_string(z) + "\ntime 0.00\n" + items + "-----\n";
}

class RunOne : public ::testing::Test {
  protected:
    void SetUp() override {
        // The second name holds a colon, as the CSV's label puts one after the file.
        dir.write("set.txt", unit_weight_instance("alpha", 0) + unit_weight_instance("beta:2", 11));
        dir.write("twins.txt", unit_weight_instance("x", 0) + unit_weight_instance("x", 5));
    }

    program_result run_one(const std::string& instance, const std::vector<std::string>& more) {
        std::vector<std::string> args = {"run-one", "--instance", instance};
        args.insert(args.end(), more.begin(), more.end());
        return run_experiments_binary(dir, args);
    }

    scratch_dir dir;
};

TEST_F(RunOne, UnderTheBatchsBudgetPrintsTheBatchsGapForEachInstanceOfACollection) {
    // Random starts and 30 evaluations: too few for the optimum.
    const std::vector<std::string> budget = {"--start", "aleatoria", "--budget-evaluations", "30",
                                             "--restarts"};
    std::vector<std::string> batch = {"--instance", "set.txt", "--methods", "sa,tabu",
                                      "--runs",     "3",       "--csv",     "runs.csv"};
    batch.insert(batch.end(), budget.begin(), budget.end());
    program_result whole = run_experiments_binary(dir, batch);
    ASSERT_EQ(whole.status, 0) << whole.err;
    const std::string csv = dir.read("runs.csv");
    const std::vector<std::string> instances = csv_column(csv, "instance");
    const std::vector<std::string> methods = csv_column(csv, "method");
    const std::vector<std::string> seeds = csv_column(csv, "seed");
    const std::vector<std::string> gaps = csv_column(csv, "gap");
    ASSERT_EQ(instances.size(), 12u);
    EXPECT_EQ(instances.back(), "set.txt:beta:2");
    bool budget_shows = false;
    for (std::size_t row = 0; row < instances.size(); row++) {
        SCOPED_TRACE(instances[row] + " " + methods[row] + " " + seeds[row]);
        std::vector<std::string> run = {"--method", methods[row], "--seed", seeds[row]};
        run.insert(run.end(), budget.begin(), budget.end());
        const std::string place = row < 6 ? "set.txt:1" : "set.txt:2";
        for (const std::string& label : {instances[row], place}) {
            program_result r = run_one(label, run);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.out, gaps[row] + "\n") << label;
        }
        // Without the budget the same run goes on to another end.
        program_result free = run_one(instances[row], {"--method", methods[row], "--seed",
                                                       seeds[row], "--start", "aleatoria"});
        ASSERT_EQ(free.status, 0) << free.err;
        budget_shows = budget_shows || free.out != gaps[row] + "\n";
    }
    EXPECT_TRUE(budget_shows) << "the budget changed no run";
}

TEST_F(RunOne, RefusesWhatNamesNoSingleInstanceOrBadBudgets) {
    struct refusal {
        std::string instance;
        std::vector<std::string> more;
        const char* message;
    };
    const refusal refusals[] = {
        {"set.txt",
         {},
         "set.txt: 2 instancias; escolha uma com set.txt:NOME ou set.txt:K (de 1 a 2)"},
        {"set.txt:gamma",
         {},
         "set.txt: nenhuma instancia se chama 'gamma', e a posicao vai de 1 a 2"},
        {"set.txt:3", {}, "nenhuma instancia se chama '3'"},
        {"set.txt:0", {}, "nenhuma instancia se chama '0'"},
        {"twins.txt:x",
         {},
         "twins.txt: 2 instancias se chamam 'x'; escolha uma pela posicao, "
         "twins.txt:K (de 1 a 2)"},
        {"absent.txt:1", {}, "absent.txt:1: o arquivo nao pode ser aberto"},
        {"set.txt:1",
         {"--restarts"},
         "--restarts precisa de --budget-evaluations ou --budget-seconds"},
        {"set.txt:1", {"--restarts=1"}, "a opcao --restarts nao aceita valor"},
        {"set.txt:1",
         {"--budget-evaluations", "0"},
         "valor invalido para --budget-evaluations: '0'"},
        {"set.txt:1", {"--budget-seconds", "-1"}, "valor invalido para --budget-seconds: '-1'"},
    };
    for (const refusal& c : refusals) {
        std::vector<std::string> more = {"--method", "sa", "--seed", "1"};
        more.insert(more.end(), c.more.begin(), c.more.end());
        program_result r = run_one(c.instance, more);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // A place still picks one of the twins.
    program_result second = run_one("twins.txt:2", {"--method", "sa", "--seed", "1"});
    EXPECT_EQ(second.status, 0) << second.err;
}

}  // namespace

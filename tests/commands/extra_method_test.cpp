// A method added from outside: given to the batch program's entry beside the
// built-in ones, it is in --help, the table and its note on evaluations, the
// CSV (its name and its parameter's column) and merge, which reads the
// parameter back; and lists
// the program cannot use are refused.
#include "commands/extra_method.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "commands/program.h"
#include "methods/builtin_methods.h"
#include "support/test_support.h"
#include "support/text.h"

namespace {

method_list with_sampling() {
    method_list methods = builtin_methods();
    methods.push_back(sampling_method());
    return methods;
}

struct in_process_run {
    std::string out;
    int status;
};

// The batch program in this process, its console captured.
in_process_run batch_program(const std::vector<std::string>& args, const method_list& methods) {
    console_capture console;
    int status = run_experiments(args, methods);
    return {console.output(), status};
}

bool has_line_starting(const std::string& text, const std::string& start) {
    for (const std::string& line : split_lines(text)) {
        if (line.rfind(start, 0) == 0) {
            return true;
        }
    }
    return false;
}

class ExtraMethod : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.write("items.txt",
                  "12 40\n10 9\n7 5\n3 8\n12 11\n6 4\n9 9\n2 1\n15 14\n8 6\n5 7\n11 10\n4 2\n");
    }

    std::vector<std::string> batch(std::vector<std::string> more) const {
        std::vector<std::string> args = {
            "--instance", dir.file("items.txt"), "--methods", "descida1,amostra", "--runs",
            "4",          "--samples",           "3",         "--threads",        "2"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    scratch_dir dir;
    const method_list methods = with_sampling();
};

TEST_F(ExtraMethod, IsInTheHelpWithItsParameter) {
    in_process_run help = batch_program({"--help"}, methods);
    ASSERT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("vns (10), amostra\n"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--samples K         amostra: solucoes sorteadas por execucao, de 1"),
              std::string::npos)
        << help.out;
    EXPECT_EQ(batch_program({"--help"}, builtin_methods()).out.find("--samples"),
              std::string::npos);
}

TEST_F(ExtraMethod, RunsInTheTableAndTheCsvAndMergesBack) {
    in_process_run whole = batch_program(batch({"--csv", dir.file("whole.csv")}), methods);
    ASSERT_EQ(whole.status, 0) << whole.out;
    EXPECT_TRUE(has_line_starting(whole.out, "amostra ")) << whole.out;
    EXPECT_NE(whole.out.find("Parametros fora do padrao do menu: --samples 3\n"),
              std::string::npos);
    // What it counts as one evaluation, in its own words, closes the tables.
    EXPECT_TRUE(has_line_starting(
        whole.out, "  amostra:          uma solucao sorteada e somada do zero, O(n)"))
        << whole.out;

    const std::string csv = dir.read("whole.csv");
    EXPECT_NE(split_lines(csv).at(0).find(",vns_cycles,vns_time,samples,budget_evaluations,"),
              std::string::npos);
    const std::vector<std::string> names = csv_column(csv, "method");
    const std::vector<std::string> samples = csv_column(csv, "samples");
    const std::vector<std::string> evaluations = csv_column(csv, "evaluations");
    ASSERT_EQ(names.size(), 8u);
    for (std::size_t i = 0; i < names.size(); i++) {
        EXPECT_EQ(names[i], i < 4 ? "descida1" : "amostra");
        EXPECT_EQ(samples[i], "3");
        // Counted through the library's counter: one evaluation a sample.
        if (names[i] == "amostra") {
            EXPECT_EQ(evaluations[i], "3");
        }
    }

    // Two shards, merged: the table of the whole batch, the parameter read
    // back from the CSV.
    std::vector<std::string> shards = {"merge"};
    for (const char* shard : {"1/2", "2/2"}) {
        std::string file = dir.file(std::string("shard") + shard[0] + ".csv");
        ASSERT_EQ(batch_program(batch({"--shard", shard, "--csv", file}), methods).status, 0);
        shards.push_back(file);
    }
    in_process_run merged = batch_program(shards, methods);
    ASSERT_EQ(merged.status, 0) << merged.out;
    EXPECT_EQ(table_without_times(merged.out), table_without_times(whole.out));
    // A program without the method knows neither its column nor its name.
    EXPECT_EQ(batch_program(shards, builtin_methods()).status, 1);
}

// What makes a list of methods unusable, and the program's answer to it.
struct list_case {
    const char* name;
    void (*spoil)(method_list& methods);
    const char* message;
};

void PrintTo(const list_case& c, std::ostream* os) {
    *os << c.name;
}

const list_case list_cases[] = {
    {"a name twice", [](method_list& m) { m.push_back(m[0]); },
     "metodo repetido na lista: descida1"},
    {"a comma in a name", [](method_list& m) { m.back().name = "a,b"; },
     "metodo de nome invalido: 'a,b'"},
    {"no run", [](method_list& m) { m.back().run = nullptr; },
     "o metodo amostra nao tem como ser executado"},
    {"a column under another option",
     [](method_list& m) { m.back().parameters[0].column = "tabu_size"; },
     "parametros em conflito: --tabu-size (tabu_size) de tabu e --samples (tabu_size) de amostra"},
    {"an option over another column",
     [](method_list& m) { m.back().parameters[0].option = "--tabu-size"; },
     "parametros em conflito: --tabu-size (tabu_size) de tabu e --tabu-size (samples) de amostra"},
};

class UnusableList : public ::testing::TestWithParam<list_case> {};

TEST_P(UnusableList, IsRefusedBeforeAnythingRuns) {
    method_list methods = with_sampling();
    GetParam().spoil(methods);
    EXPECT_EQ(method_list_error(methods), GetParam().message);
    EXPECT_EQ(batch_program({"--help"}, methods).status, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableList, ::testing::ValuesIn(list_cases),
                         [](const ::testing::TestParamInfo<list_case>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

}  // namespace

// Each method's parameter from its option to the method's runs.
#include "cli/parameter_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "commands/batch_options.h"
#include "engine/batch.h"
#include "methods/builtin_methods.h"
#include "support/test_support.h"
#include "support/tiny_instances.h"

// Two settings of the same parameter with the same value.
static bool operator==(const parameter_setting& a, const parameter_setting& b) {
    return a.column == b.column && a.value == b.value;
}

namespace {

struct parameter_case {
    const char* option;
    const char* column;
    const char* changed;               // a value that changes the methods' runs
    const char* usual;                 // the batch's default, written out
    std::vector<const char*> methods;  // every method that reads it
};

void PrintTo(const parameter_case& c, std::ostream* os) {
    *os << c.option << ' ' << c.changed;
}

const parameter_case cases[] = {
    // The VND and the VNS (through its VND) descend with the same sample.
    {"--descent-sample", "descent_sample", "0.05", "0.8", {"descida1", "vnd", "vns"}},
    {"--random-descent-iter", "random_descent_iter", "0", "100", {"randomica"}},
    {"--non-ascent-iter", "non_ascent_iter", "0", "100", {"nao-ascendente"}},
    {"--tabu-size", "tabu_size", "0", "7", {"tabu"}},
    {"--tabu-bt-max", "tabu_bt_max", "1", "20", {"tabu"}},
    {"--sa-cooling", "sa_cooling", "0.5", "0.97", {"sa"}},
    {"--sa-t-final", "sa_t_final", "50", "0.01", {"sa"}},
    {"--sa-moves", "sa_moves", "5", "0", {"sa"}},
    {"--grasp-iterations", "grasp_iterations", "30", "2", {"grasp"}},
    {"--grasp-alpha", "grasp_alpha", "0", "0.5", {"grasp"}},
    {"--ga-population", "ga_population", "30", "6", {"ag"}},
    {"--ga-generations", "ga_generations", "0", "2", {"ag"}},
    {"--ga-crossover", "ga_crossover", "0.05", "0.8", {"ag"}},
    {"--ga-mutation", "ga_mutation", "1", "0.05", {"ag"}},
    {"--vns-cycles", "vns_cycles", "3", "100", {"vns"}},
};

parameter_values parsed(const std::vector<std::string>& args) {
    experiment_options options;
    std::string error;
    EXPECT_TRUE(parse_options(args, builtin_methods(), options, error)) << error;
    return options.values;
}

// The runs of seeds 1000..1009 from a random start, as (fo, peso,
// evaluations): the VNS finds the optimum either way, by another path.
std::vector<std::tuple<long long, long long, long long>> runs_of(const std::string& name,
                                                                 const parameter_values& values) {
    console_capture console;
    instance inst = shipped_instance();
    const method_descriptor& method = *find_method(builtin_methods(), name);
    std::vector<std::tuple<long long, long long, long long>> results;
    for (std::uint32_t seed = 1000; seed < 1010; seed++) {
        run_result r = silent_run(inst, method, start_kind::random, seed, values);
        results.emplace_back(r.fo, r.peso, r.evaluations);
    }
    return results;
}

class ParameterOption : public ::testing::TestWithParam<parameter_case> {};

TEST_P(ParameterOption, ReachesEveryMethodThatReadsItAndTheDefaultChangesNothing) {
    const parameter_case& c = GetParam();
    const method_list& methods = builtin_methods();
    parameter_values changed = parsed({c.option, c.changed});
    parameter_values usual = parsed({c.option, c.usual});
    for (const char* name : c.methods) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(uses_parameter(*find_method(methods, name), c.column));
        auto defaults = runs_of(name, default_parameter_values(methods));
        EXPECT_EQ(runs_of(name, usual), defaults);
        EXPECT_NE(runs_of(name, changed), defaults);
    }
    // The CSV records the value, and only this one is away from the default.
    for (const parameter_setting& s : parameter_settings(methods, changed)) {
        EXPECT_EQ(s.is_default, s.column != c.column) << s.column;
        if (s.column == c.column) {
            EXPECT_EQ(s.value, c.changed);
            EXPECT_EQ(s.option, c.option);
            parameter_values read = default_parameter_values(methods);
            EXPECT_EQ(set_parameter_column(methods, c.column, s.value, read), "");
            EXPECT_EQ(parameter_settings(methods, read), parameter_settings(methods, changed));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, ParameterOption, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<parameter_case>& info) {
                             return std::string(info.param.column);
                         });

// Every row of the built-in methods has its case above, and one option: a
// row that several methods share is given once.
TEST(ParameterRows, EachColumnOnceAndEachTested) {
    std::vector<std::string> columns;
    for (const parameter_row* row : parameter_rows(builtin_methods())) {
        EXPECT_EQ(std::count(columns.begin(), columns.end(), row->column), 0) << row->column;
        columns.push_back(row->column);
    }
    std::vector<std::string> tested = {"vns_time"};  // on the clock: see the program's tests
    for (const parameter_case& c : cases) {
        tested.push_back(c.column);
    }
    std::sort(columns.begin(), columns.end());
    std::sort(tested.begin(), tested.end());
    EXPECT_EQ(columns, tested);
}

// A real parameter's text in the CSV reads back as the same double.
TEST(ParameterSettings, RealsAreWrittenShortAndReadBackExactly) {
    const method_list& methods = builtin_methods();
    parameter_values values =
        parsed({"--sa-cooling", "0.1234567890123456789", "--ga-mutation", "0x1p-3"});
    parameter_values read = default_parameter_values(methods);
    for (const parameter_setting& s : parameter_settings(methods, values)) {
        EXPECT_EQ(set_parameter_column(methods, s.column, s.value, read), "") << s.column;
    }
    EXPECT_EQ(*read.find("sa_cooling"), *values.find("sa_cooling"));
    EXPECT_EQ(*read.find("ga_mutation"), parameter_value(0.125));
    EXPECT_EQ(parameter_settings(methods, read)[0].value, "0.8");
}

// The VNS's two limits exclude each other: the time clears the cycles (the
// CSV then holds the time alone), and both at once are refused.
TEST(ParameterSettings, TheVnsTimeReplacesItsCycles) {
    const method_list& methods = builtin_methods();
    parameter_values timed = parsed({"--vns-time", "0.25"});
    EXPECT_EQ(*timed.find("vns_cycles"), parameter_value());
    EXPECT_EQ(*timed.find("vns_time"), parameter_value(0.25));
    const method_descriptor& vns = *find_method(methods, "vns");
    EXPECT_TRUE(stops_on_clock(vns, timed));
    EXPECT_FALSE(stops_on_clock(vns, default_parameter_values(methods)));
    EXPECT_EQ(vns.run_length(timed), "limite de 0.25 segundos por execucao");
    EXPECT_EQ(vns.run_length(default_parameter_values(methods)),
              "100 ciclos completos por execucao");
    parameter_values read = default_parameter_values(methods);
    for (const parameter_setting& s : parameter_settings(methods, timed)) {
        EXPECT_EQ(set_parameter_column(methods, s.column, s.value, read), "") << s.column;
    }
    EXPECT_EQ(parameter_settings(methods, read), parameter_settings(methods, timed));
    experiment_options options;
    std::string error;
    EXPECT_FALSE(parse_options({"--vns-cycles", "5", "--vns-time", "1"}, methods, options, error));
    EXPECT_EQ(error, "use --vns-cycles ou --vns-time, nao os dois");
}

}  // namespace

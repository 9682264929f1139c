#include "commands/batch_options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "methods/builtin_methods.h"
#include "outputs/ioh_log.h"
#include "outputs/runs_csv.h"
#include "outputs/statistics_output.h"
#include "support/text.h"

namespace {

// The options of the outputs that hold them.
const std::string& csv_path(const experiment_options& options) {
    return find_output<runs_csv>(options.outputs)->given_path();
}

const std::string& log_path(const experiment_options& options) {
    return find_output<ioh_log>(options.outputs)->folder();
}

const statistics_options& stats(const experiment_options& options) {
    return find_output<statistics_output>(options.outputs)->options();
}

struct bad_case {
    std::vector<std::string> args;
    const char* message_part;
};

void PrintTo(const bad_case& c, std::ostream* os) {
    for (const std::string& arg : c.args) {
        *os << '[' << arg << ']';
    }
}

class BadOptions : public ::testing::TestWithParam<bad_case> {};

TEST_P(BadOptions, AreRejectedWithAMessageNamingTheProblem) {
    const bad_case& c = GetParam();
    experiment_options options;
    std::string error;
    EXPECT_FALSE(parse_options(c.args, builtin_methods(), options, error));
    EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadOptions,
    ::testing::Values(
        bad_case{{"--bogus"}, "opcao desconhecida: '--bogus'"},
        bad_case{{"peso.txt"}, "opcao desconhecida: 'peso.txt'"},
        bad_case{{"--runs"}, "a opcao --runs precisa de um valor"},
        bad_case{{"--runs", "0"}, "valor invalido para --runs: '0'"},
        bad_case{{"--runs", "3x"}, "valor invalido para --runs: '3x'"},
        bad_case{{"--runs="}, "valor invalido para --runs: ''"},
        bad_case{{"--runs", "99999999999999999999"}, "valor invalido para --runs"},
        bad_case{{"--runs", " 5"}, "valor invalido para --runs"},
        bad_case{{"--items", "1"}, "valor invalido para --items: '1'"},
        bad_case{{"--capacity", "-1"}, "valor invalido para --capacity: '-1'"},
        bad_case{{"--capacity", "2147483648"}, "valor invalido para --capacity"},
        bad_case{{"--seed", "4294967296"}, "valor invalido para --seed"},
        bad_case{{"--seed", "4294967295", "--runs", "2"}, "a ultima semente (4294967296)"},
        bad_case{{"--methods", "tabu,,vnd"}, "metodo desconhecido em --methods: ''"},
        bad_case{{"--methods", "tabu,TABU"}, "metodo desconhecido em --methods: 'TABU'"},
        bad_case{{"--methods=vnd,tabu,vnd"}, "metodo repetido em --methods: 'vnd'"},
        bad_case{{"--start", "greedy"}, "valor invalido para --start: 'greedy'"},
        bad_case{{"--vns-time", "0"}, "valor invalido para --vns-time: '0'"},
        bad_case{{"--vns-time", "nan"}, "valor invalido para --vns-time"},
        bad_case{{"--vns-time", "inf"}, "valor invalido para --vns-time"},
        bad_case{{"--vns-time", "2s"}, "valor invalido para --vns-time"},
        bad_case{{"--vns-cycles", "0"}, "valor invalido para --vns-cycles"},
        bad_case{{"--vns-time", "1", "--vns-cycles", "5"}, "nao os dois"},
        bad_case{{"--threads", "0"}, "valor invalido para --threads: '0'"},
        bad_case{{"--csv", ""}, "a opcao --csv precisa de um nome de arquivo"},
        bad_case{{"--help=sim"}, "a opcao --help nao aceita valor"},
        bad_case{{"--version=1"}, "a opcao --version nao aceita valor"},
        bad_case{{"--runs", "5", "extra"}, "opcao desconhecida: 'extra'"},
        bad_case{{"-V5"}, "opcao desconhecida: '-V5'"},
        bad_case{{"-h=1"}, "opcao desconhecida: '-h=1'"},
        bad_case{{"-x"}, "opcao desconhecida: '-x'"},
        bad_case{{"--exact-time", "0"}, "valor invalido para --exact-time: '0'"},
        bad_case{{"--exact-time", "1e7"}, "valor invalido para --exact-time"},
        bad_case{{"--budget-evaluations", "0"}, "valor invalido para --budget-evaluations: '0'"},
        bad_case{{"--budget-evaluations", "1e6"}, "valor invalido para --budget-evaluations"},
        bad_case{{"--budget-evaluations", "1000000000000000001"},
                 "valor invalido para --budget-evaluations"},
        bad_case{{"--budget-seconds", "0"}, "valor invalido para --budget-seconds: '0'"},
        bad_case{{"--budget-seconds", "nan"}, "valor invalido para --budget-seconds"},
        bad_case{{"--restarts"}, "--restarts precisa de --budget-evaluations ou --budget-seconds"},
        bad_case{{"--restarts=1", "--budget-seconds", "1"}, "a opcao --restarts nao aceita valor"},
        bad_case{{"--log", ""}, "a opcao --log precisa de um nome de pasta"},
        bad_case{{"--max-seconds", "0"}, "valor invalido para --max-seconds: '0'"},
        bad_case{{"--max-seconds", "-3"}, "valor invalido para --max-seconds"},
        bad_case{{"--progress=1"}, "a opcao --progress nao aceita valor"},
        bad_case{{"--format", "csv"}, "valor invalido para --format: 'csv'"},
        bad_case{{"--format", "single"}, "nenhum foi dado"},
        bad_case{{"--instance", ""}, "a opcao --instance precisa de um nome de arquivo"},
        bad_case{{"--instance", "a", "--capacity", "5"}, "nao valem com --instance"},
        bad_case{{"--strict=1"}, "a opcao --strict nao aceita valor"},
        // The methods' parameters: values they cannot run with, or that would never end.
        bad_case{{"--sa-cooling", "1"}, "valor invalido para --sa-cooling: '1'"},
        bad_case{{"--sa-cooling", "0"}, "valor invalido para --sa-cooling: '0'"},
        bad_case{{"--sa-cooling", "0.999999"}, "ate 0.99999"},
        bad_case{{"--sa-cooling", "nan"}, "valor invalido para --sa-cooling"},
        bad_case{{"--sa-t-final", "0"}, "valor invalido para --sa-t-final: '0'"},
        bad_case{{"--sa-t-final", "1e-320"}, "nunca terminaria"},
        bad_case{{"--ga-crossover", "0"}, "valor invalido para --ga-crossover: '0'"},
        bad_case{{"--ga-crossover", "1.5"}, "valor invalido para --ga-crossover"},
        bad_case{{"--ga-population", "0"}, "valor invalido para --ga-population: '0'"},
        bad_case{{"--ga-population", "5"}, "o menu aumenta um numero impar em 1"},
        bad_case{{"--ga-generations", "-1"}, "valor invalido para --ga-generations: '-1'"},
        bad_case{{"--ga-mutation", "-0.1"}, "valor invalido para --ga-mutation"},
        bad_case{{"--descent-sample", "0"}, "valor invalido para --descent-sample: '0'"},
        bad_case{{"--random-descent-iter", "2147483647"}, "valor invalido para --random-descent"},
        bad_case{{"--non-ascent-iter", "-1"}, "valor invalido para --non-ascent-iter"},
        bad_case{{"--tabu-size", "-1"}, "valor invalido para --tabu-size: '-1'"},
        bad_case{{"--tabu-bt-max", "0"}, "valor invalido para --tabu-bt-max: '0'"},
        bad_case{{"--tabu-size", "3.5"}, "valor invalido para --tabu-size"},
        bad_case{{"--grasp-iterations", "0"}, "valor invalido para --grasp-iterations"},
        bad_case{{"--grasp-alpha", "1.01"}, "valor invalido para --grasp-alpha"},
        bad_case{{"--shard", "0/3"}, "valor invalido para --shard: '0/3'"},
        bad_case{{"--shard", "4/3"}, "valor invalido para --shard"},
        bad_case{{"--shard", "3"}, "valor invalido para --shard"},
        bad_case{{"--shard", "1/0"}, "valor invalido para --shard"},
        bad_case{{"generate", "--seed", "-1"}, "valor invalido para --seed: '-1'"},
        bad_case{{"generate", "--seed", "18446744073709551616"}, "valor invalido para --seed"},
        bad_case{{"generate", "--family", "strongly-correlated", "--range", "2147483647"},
                 "faixa R"},
        bad_case{{"generate", "extra"}, "opcao desconhecida: 'extra'"},
        bad_case{{"--stats", "--alpha", "0"}, "valor invalido para --alpha: '0'"},
        bad_case{{"--stats", "--alpha", "1"}, "valor invalido para --alpha: '1'"},
        bad_case{{"--stats", "--alpha", "5%"}, "valor invalido para --alpha: '5%'"},
        bad_case{{"--stats", "--alpha", "nan"}, "valor invalido para --alpha: 'nan'"},
        bad_case{{"--stats", "--alpha="}, "valor invalido para --alpha: ''"},
        bad_case{{"--stats", "--stats-by", "mode"}, "valor invalido para --stats-by: 'mode'"},
        bad_case{{"--stats", "--stats-by"}, "a opcao --stats-by precisa de um valor"},
        bad_case{{"--stats=1"}, "a opcao --stats nao aceita valor"},
        bad_case{{"--stats-csv", ""}, "a opcao --stats-csv precisa de um nome de arquivo"},
        bad_case{{"--alpha", "0.1"}, "valem so com --stats, --stats-csv, --cd-data ou --report"},
        bad_case{{"--stats-by", "median", "--csv", "r.csv"}, "valem so com --stats"},
        bad_case{{"--stats", "--optimum-only"}, "nao valem com --optimum-only"},
        bad_case{{"--cd-data", "cd.dat", "--optimum-only"}, "nao valem com --optimum-only"},
        bad_case{{"--stats-csv", "a.csv", "--cd-data", "a.csv"}, "('a.csv' repetido)"},
        bad_case{{"--stats", "--shard", "1/2"}, "nao valem com --shard"},
        bad_case{{"--csv", "a.csv", "--stats-csv", "a.csv"}, "('a.csv' repetido)"},
        // The page's own CSV is a destination too.
        bad_case{{"--report", "R", "--stats-csv", "R/execucoes.csv"},
                 "--stats-csv e --csv precisam de arquivos diferentes ('R/execucoes.csv' "
                 "repetido)"}),
    // Names from the arguments, so a failing case says which one it is.
    [](const ::testing::TestParamInfo<bad_case>& info) {
        return arguments_test_name(info.index, info.param.args);
    });

TEST(Options, DefaultsAreTheMenusInstanceAndThirtyRunsFromSeed1000) {
    experiment_options options;
    std::string error;
    ASSERT_TRUE(parse_options({}, builtin_methods(), options, error));
    EXPECT_EQ(options.weights_path, "peso50.txt");
    EXPECT_EQ(options.benefits_path, "beneficio50.txt");
    EXPECT_EQ(options.n, 50);
    EXPECT_EQ(options.capacity, 100);
    EXPECT_TRUE(options.methods.empty());
    EXPECT_EQ(options.start, start_kind::greedy);
    EXPECT_EQ(options.runs, 30);
    EXPECT_EQ(options.seed, 1000u);
    EXPECT_EQ(*options.values.find("vns_cycles"), parameter_value(100LL));
    EXPECT_EQ(options.threads, 0);
    EXPECT_EQ(csv_path(options), "");
    EXPECT_LT(options.budget_evaluations, 0);
    EXPECT_LT(options.budget_seconds, 0.0);
    EXPECT_FALSE(options.restarts);
    EXPECT_EQ(log_path(options), "");
    EXPECT_FALSE(statistics_wanted(stats(options)));
    EXPECT_EQ(stats(options).by, stats_summary::mean);
    EXPECT_EQ(stats(options).alpha, 0.05);
    EXPECT_FALSE(options.help);
    EXPECT_FALSE(options.version);
}

TEST(Options, EveryOptionTakesItsValueSeparateOrAfterAnEqualsSign) {
    experiment_options options;
    std::string error;
    ASSERT_TRUE(parse_options({"--weights",
                               "w.txt",
                               "--benefits=b.txt",
                               "--items",
                               "8",
                               "--capacity=0",
                               "--methods",
                               "vns,grasp",
                               "--start=aleatoria",
                               "--runs",
                               "7",
                               "--seed",
                               "4294967289",
                               "--vns-time",
                               "0.5",
                               "--threads=3",
                               "--csv",
                               "out.csv",
                               "--budget-evaluations=5000",
                               "--budget-seconds",
                               "2.5",
                               "--restarts",
                               "--log=trajetorias",
                               "--help"},
                              builtin_methods(), options, error))
        << error;
    EXPECT_EQ(options.weights_path, "w.txt");
    EXPECT_EQ(options.benefits_path, "b.txt");
    EXPECT_EQ(options.n, 8);
    EXPECT_EQ(options.capacity, 0);
    EXPECT_EQ(options.methods,
              (std::vector<const method_descriptor*>{find_method(builtin_methods(), "vns"),
                                                     find_method(builtin_methods(), "grasp")}));
    EXPECT_EQ(options.start, start_kind::random);
    EXPECT_EQ(options.runs, 7);
    EXPECT_EQ(options.seed, 4294967289u);
    EXPECT_EQ(*options.values.find("vns_cycles"), parameter_value());
    EXPECT_EQ(*options.values.find("vns_time"), parameter_value(0.5));
    EXPECT_EQ(options.threads, 3);
    EXPECT_EQ(csv_path(options), "out.csv");
    EXPECT_EQ(options.budget_evaluations, 5000);
    EXPECT_DOUBLE_EQ(options.budget_seconds, 2.5);
    EXPECT_TRUE(options.restarts);
    EXPECT_EQ(log_path(options), "trajetorias");
    EXPECT_TRUE(options.help);
}

TEST(Options, StatisticsOptionsTakeTheirValues) {
    experiment_options options;
    std::string error;
    ASSERT_TRUE(parse_options({"--stats", "--stats-by=median", "--alpha", "0.1", "--stats-csv",
                               "s.csv", "--cd-data=cd.dat"},
                              builtin_methods(), options, error))
        << error;
    EXPECT_TRUE(stats(options).print);
    EXPECT_EQ(stats(options).by, stats_summary::median);
    EXPECT_DOUBLE_EQ(stats(options).alpha, 0.1);
    EXPECT_EQ(stats(options).csv_path, "s.csv");
    EXPECT_EQ(stats(options).cd_path, "cd.dat");
    // Either file alone asks for the comparison without the text.
    experiment_options file_only;
    ASSERT_TRUE(parse_options({"--cd-data", "cd.dat", "--stats-by", "mean"}, builtin_methods(),
                              file_only, error))
        << error;
    EXPECT_TRUE(statistics_wanted(stats(file_only)));
    EXPECT_FALSE(stats(file_only).print);
}

// Repeated --instance options keep the order they were given in.
TEST(Options, InstancesKeepTheirOrderBesideTheExactOptimumsOptions) {
    experiment_options options;
    std::string error;
    ASSERT_TRUE(
        parse_options({"--instance", "c.txt", "--instance=a.txt", "--exact-time", "2.5",
                       "--instance", "b", "--format", "collection", "--optimum-only", "--strict"},
                      builtin_methods(), options, error))
        << error;
    EXPECT_EQ(options.instance_paths, (std::vector<std::string>{"c.txt", "a.txt", "b"}));
    ASSERT_NE(options.format, nullptr);
    EXPECT_EQ(options.format->name, "collection");
    EXPECT_DOUBLE_EQ(options.exact_seconds, 2.5);
    EXPECT_TRUE(options.optimum_only);
    EXPECT_TRUE(options.strict);
    EXPECT_FALSE(options.generate);
}

TEST(Options, DeadlineAndProgressAreOffUnlessGiven) {
    experiment_options options;
    std::string error;
    ASSERT_TRUE(parse_options({}, builtin_methods(), options, error)) << error;
    EXPECT_EQ(options.max_seconds, 0.0);
    EXPECT_FALSE(options.progress);
    ASSERT_TRUE(
        parse_options({"--max-seconds", "90.5", "--progress"}, builtin_methods(), options, error))
        << error;
    EXPECT_DOUBLE_EQ(options.max_seconds, 90.5);
    EXPECT_TRUE(options.progress);
}

TEST(Options, GenerateTakesTheGeneratorsParameters) {
    experiment_options options;
    std::string error;
    ASSERT_TRUE(parse_options(
        {"generate", "--family", "similar-weights", "--items=12", "--range", "50", "--index", "2",
         "--of", "3", "--seed", "18446744073709551615", "--output", "g.txt"},
        builtin_methods(), options, error))
        << error;
    EXPECT_TRUE(options.generate);
    const generator_params& params = options.generator.params;
    EXPECT_EQ(params.family, instance_family::similar_weights);
    EXPECT_EQ(params.n, 12);
    EXPECT_EQ(params.range, 50);
    EXPECT_EQ(params.index, 2);
    EXPECT_EQ(params.of, 3);
    EXPECT_EQ(params.seed, 18446744073709551615ull);
    EXPECT_EQ(options.generator.output_path, "g.txt");
}

TEST(Options, ShortHelpAndVersionGroupAndAMinusDigitIsAValue) {
    experiment_options options;
    std::string error;
    ASSERT_TRUE(parse_options({"-hV", "--seed", "-0"}, builtin_methods(), options, error)) << error;
    EXPECT_TRUE(options.help);
    EXPECT_TRUE(options.version);
    EXPECT_EQ(options.seed, 0u);
}

// Random argument lists built from real and broken pieces: the parser answers
// every one, and a refusal always says why.
TEST(Options, FuzzedArgumentListsAreAnsweredWithoutFailing) {
    const char* pieces[] = {"--runs", "--seed",  "--methods", "--start", "--vns-time", "--threads",
                            "--csv",  "--items", "=",         "--runs=", "-1",         "0",
                            "7",      "1e3",     "tabu,sa",   ",",       "gulosa",     "",
                            "--",     "--help",  "4294967295", "generate", "--instance",
                            "--family", "--exact-time", "--strict", "--max-seconds",
                            "--progress"};
    std::mt19937 rng(7);
    for (int trial = 0; trial < 5000; trial++) {
        std::vector<std::string> args;
        for (int k = static_cast<int>(rng() % 6); k > 0; k--) {
            args.push_back(pieces[rng() % (sizeof pieces / sizeof pieces[0])]);
        }
        experiment_options options;
        std::string error;
        if (!parse_options(args, builtin_methods(), options, error)) {
            EXPECT_FALSE(error.empty());
        }
    }
}

}  // namespace

// The batch's --stats, --stats-csv and --cd-data, run through the real binary.
#include "outputs/statistics_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/comparison.h"
#include "analysis/comparison_report.h"
#include "support/experiments_support.h"
#include "support/test_support.h"
#include "support/text.h"

namespace {

// Every method but ag reaches the one optimum, taking all the items, on every run.
const char* const all_fit_a = "4 100\n10 5\n20 6\n30 7\n40 8\n";
const char* const all_fit_b = "5 100\n11 5\n21 6\n31 7\n41 8\n9 3\n";
const char* const all_but_ag = "descida1,descida2,randomica,nao-ascendente,tabu,sa,grasp,vnd,vns";

std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.push_back("");
    return fields;
}

// The rows of a CSV after its header, as fields.
std::vector<std::vector<std::string>> rows_of(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> lines = split_lines(csv);
    for (std::size_t i = 1; i < lines.size(); i++) rows.push_back(fields_of(lines[i]));
    return rows;
}

TEST(StatisticsOutput, MethodsWithTheSameResultsAreToldApartNowhere) {
    scratch_dir dir;
    dir.write("a.txt", all_fit_a);
    dir.write("b.txt", all_fit_b);
    program_result r = run_experiments_binary(
        dir, {"--instance", "a.txt", "--instance", "b.txt", "--methods", all_but_ag, "--runs", "5",
              "--stats", "--stats-csv", "stats.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count_of(r.out, "Kruskal-Wallis H = 0.000, p = 1.0000"), 2) << r.out;
    // The only stars are the three legends': no cell is marked.
    EXPECT_EQ(count_of(r.out, "*"), 3) << r.out;
    EXPECT_EQ(count_of(r.out, "0.500 "), 2 * 36) << r.out;
    EXPECT_NE(r.out.find("chi2 = 0.000, gl = 8, p = 1.0000"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Sem diferenca pelo Nemenyi:\n  {descida1, descida2, randomica, "
                         "nao-ascendente, tabu, sa, grasp, vnd, vns}\n"),
              std::string::npos)
        << r.out;
    int rows = 0;
    for (const std::vector<std::string>& row : rows_of(dir.read("stats.csv"))) {
        ASSERT_EQ(row.size(), 10u);
        rows++;
        const std::string& kind = row[0];
        if (kind == "kruskal" || kind == "friedman") {
            EXPECT_EQ(std::atof(row[4].c_str()), 0.0) << kind;
            EXPECT_EQ(row[5], "1") << kind;
        } else if (kind == "pair") {
            EXPECT_EQ(row[6], "1");
            EXPECT_EQ(row[7], "0.5");
        } else {
            ASSERT_EQ(kind, "rank");
            EXPECT_EQ(row[8], "5");
            EXPECT_EQ(row[6], row[2] == "descida1" ? "" : "1") << row[2];
        }
    }
    EXPECT_EQ(rows, 2 * (1 + 36) + 1 + 9);
}

struct agreement_case {
    const char* by;
    const char* alpha;
    int runs;  // odd and even, for the median's two cases
};

void PrintTo(const agreement_case& c, std::ostream* os) {
    *os << c.by << " alpha " << c.alpha << " runs " << c.runs;
}

class StatisticsAgreement : public ::testing::TestWithParam<agreement_case> {};

// What the batch prints and writes is what src/analysis makes of the runs in
// its per-run CSV, summarised per instance by the mean or the median.
TEST_P(StatisticsAgreement, WithTheAnalysisOfTheRunsCsv) {
    const agreement_case& c = GetParam();
    scratch_dir dir;
    const std::string generated = std::string(MOCHILA_DATA_DIR) + "/generated/";
    program_result r = run_experiments_binary(
        dir, {"--instance", generated + "uncorrelated-100.txt", "--instance",
              generated + "strongly-correlated-100.txt", "--start", "aleatoria", "--runs", std::to_string(c.runs), "--csv", "runs.csv", "--stats",
              "--stats-by", c.by, "--alpha", c.alpha, "--stats-csv", "stats.csv", "--cd-data",
              "cd.dat"});
    ASSERT_EQ(r.status, 0) << r.err;

    std::vector<std::string> instances;
    std::vector<std::string> methods;
    std::map<std::string, std::map<std::string, std::vector<double>>> fo;
    for (const std::vector<std::string>& row : rows_of(dir.read("runs.csv"))) {
        const std::string& method = row[0];
        const std::string& instance = row[7];
        if (std::find(methods.begin(), methods.end(), method) == methods.end())
            methods.push_back(method);
        if (std::find(instances.begin(), instances.end(), instance) == instances.end())
            instances.push_back(instance);
        fo[instance][method].push_back(std::atof(row[3].c_str()));
    }
    ASSERT_EQ(instances.size(), 2u);
    ASSERT_EQ(methods.size(), 10u);

    const double alpha = std::atof(c.alpha);
    const bool median = std::string(c.by) == "median";
    std::string csv = comparison_csv_header();
    std::vector<std::vector<double>> scores;
    for (const std::string& instance : instances) {
        std::vector<std::vector<double>> results;
        std::vector<double> row;
        for (const std::string& method : methods) {
            std::vector<double> runs = fo[instance][method];
            const std::size_t n = runs.size();
            ASSERT_EQ(n, static_cast<std::size_t>(c.runs));
            results.push_back(runs);
            std::sort(runs.begin(), runs.end());
            double sum = 0.0;
            for (double v : runs) sum += v;
            const double middle = n % 2 == 1 ? runs[n / 2] : (runs[n / 2 - 1] + runs[n / 2]) / 2;
            row.push_back(median ? middle : sum / static_cast<double>(n));
        }
        scores.push_back(row);
        const instance_comparison each = compare_on_instance(results);
        EXPECT_NE(r.out.find(format_instance_comparison(instance, methods, each, alpha)),
                  std::string::npos)
            << instance << "\n" << r.out;
        csv += comparison_csv_instance_rows(instance, methods, each);
    }
    const across_comparison across = compare_across_instances(scores, alpha);
    const std::string heading = std::string("\nEntre instancias (") +
                                (median ? "mediana" : "media") +
                                " da funcao objetivo de cada metodo por instancia):\n";
    EXPECT_TRUE(ends_with(r.out, heading + format_across_comparison(methods, across))) << r.out;
    EXPECT_EQ(dir.read("stats.csv"), csv + comparison_csv_across_rows(methods, across));
    EXPECT_EQ(dir.read("cd.dat"), cd_diagram_data(methods, across));
}

INSTANTIATE_TEST_SUITE_P(ByMeanOrMedian, StatisticsAgreement,
                         ::testing::Values(agreement_case{"mean", "0.05", 7},
                                           agreement_case{"median", "0.1", 7},
                                           agreement_case{"median", "0.05", 8}),
                         [](const ::testing::TestParamInfo<agreement_case>& info) {
                             return std::string(info.param.by) + std::to_string(info.param.runs);
                         });

// The tests on one instance see the exact order of the objectives: values
// past 2^53 that one double holds are still told apart, and tied ones tie.
TEST(StatisticsOutput, ComparesObjectivesExactlyPast53Bits) {
    const wide_int big = static_cast<wide_int>(1) << 100;
    struct order_case {
        const char* name;
        std::vector<wide_int> a, b;
        double a12;  // of a over b
    };
    const std::vector<order_case> cases = {
        {"small", {5, 3}, {4}, 0.5},
        {"one_apart_at_2_to_the_100", {-big}, {-big - 1}, 1.0},
        {"one_apart_at_2_to_the_63", {(static_cast<wide_int>(1) << 63) - 1}, {static_cast<wide_int>(1) << 63}, 0.0},
        {"tied_at_2_to_the_100", {-big, -big}, {-big}, 0.5},
    };
    for (const order_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<run_result>> results(2);
        for (std::size_t m = 0; m < 2; m++) {
            for (wide_int fo : m == 0 ? c.a : c.b) {
                run_result r;
                r.fo = fo;
                results[m].push_back(r);
            }
        }
        const instance_comparison exact = compare_on_instance(ranked_objectives(results));
        ASSERT_EQ(exact.pairs.size(), 1u);
        EXPECT_DOUBLE_EQ(exact.pairs[0].a12, c.a12);
    }
}

TEST(StatisticsOutput, OneInstanceSaysFriedmanNeedsTwo) {
    scratch_dir dir;
    dir.write("a.txt", all_fit_a);
    program_result r = run_experiments_binary(
        dir, {"--instance", "a.txt", "--runs", "3", "--stats", "--stats-csv", "stats.csv",
              "--cd-data", "cd.dat"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ends_with(r.out, "\nEntre instancias (media da funcao objetivo de cada metodo "
                                 "por instancia):\nFriedman: precisa de ao menos 2 instancias "
                                 "(ha 1); sem Nemenyi nem Wilcoxon.\n"))
        << r.out;
    EXPECT_NE(dir.read("stats.csv").find("\nfriedman,,,,,,,,,\n"), std::string::npos);
    EXPECT_NE(dir.read("cd.dat").find("\n10 1 -1.000000 0.05 0\n"), std::string::npos);
}

// A file that cannot be opened stops the batch before any run.
TEST(StatisticsOutput, AFileThatCannotBeOpenedEndsWithStatus1) {
    for (const char* option : {"--stats-csv", "--cd-data"}) {
        scratch_dir dir;
        dir.write("a.txt", all_fit_a);
        program_result r = run_experiments_binary(
            dir, {"--instance", "a.txt", "--stats-csv", "ok.csv", option, "no/such/dir/x"});
        EXPECT_EQ(r.status, 1) << option;
        EXPECT_EQ(r.out, "") << option;
        EXPECT_EQ(r.err.rfind("mochila-experimentos: O Arquivo no/such/dir/x nao pode ser aberto", 0),
                  0u)
            << option << ": " << r.err;
        EXPECT_EQ(split_lines(r.err).size(), 1u) << r.err;
        EXPECT_FALSE(dir.exists("ok.csv")) << option;
    }
}

}  // namespace

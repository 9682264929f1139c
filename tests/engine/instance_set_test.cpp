// Batches over the instance files of --instance, run through the real binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/wide.h"
#include "support/experiments_support.h"
#include "support/text.h"
#include "support/test_support.h"

namespace {

// A single file with its optimal solution (items 1 to 3: benefit 14 at
// weight 10) and a collection of two instances.
const char* const single_file = "4 10\n6 4\n5 3\n7 5\n2 2\n0 1 1 1\n";
const char* const collection_file =
    "knap_1\nn 3\nc 5\nz 9\ntime 0.00\n1,4,2,1\n2,5,3,1\n3,3,3,0\n-----\n"
    "knap_2\nn 2\nc 2\nz 4\ntime 0.00\n1,4,2,1\n2,5,3,0\n-----\n";

std::vector<std::string> batch_args(std::vector<std::string> instances) {
    std::vector<std::string> args = {"--runs", "3", "--methods", "descida2,grasp,vns",
                                     "--threads", "2"};
    for (const std::string& path : instances) {
        args.push_back("--instance");
        args.push_back(path);
    }
    return args;
}

// The lines of the instances' blocks, without the time columns, which vary,
// and without the batch's closing note on what an evaluation is.
std::vector<std::string> without_times(const std::string& out) {
    std::vector<std::string> lines;
    for (const std::string& line : split_lines(out)) {
        if (line.rfind("Tempo do otimo exato:", 0) == 0) {
            continue;
        }
        if (line.rfind("Uma avaliacao (aval)", 0) == 0) {
            lines.pop_back();  // the blank line before it
            break;
        }
        std::size_t last = line.find_last_of(' ');
        bool table_row = line.size() >= 80 && last != std::string::npos;
        lines.push_back(table_row ? line.substr(0, 71) : line);
    }
    return lines;
}

// The CSV without its time columns and the runs' places in the grid, which
// count from the batch's first instance.
std::vector<std::string> csv_without_seconds(const std::string& csv) {
    std::vector<std::string> rows;
    std::vector<bool> dropped;
    for (const std::string& line : split_lines(csv)) {
        std::vector<std::string> fields;
        std::size_t begin = 0;
        for (std::size_t comma = line.find(','); ; comma = line.find(',', begin)) {
            fields.push_back(line.substr(begin, comma - begin));
            if (comma == std::string::npos) {
                break;
            }
            begin = comma + 1;
        }
        if (dropped.empty()) {
            for (const std::string& name : fields) {
                // The grid is by its nature another one; the runs are not.
                dropped.push_back(name == "seconds" || name == "exact_seconds" || name == "task" ||
                                  name == "grid_instances");
            }
        }
        std::string row;
        for (std::size_t i = 0; i < fields.size(); i++) {
            if (i >= dropped.size() || !dropped[i]) {
                row += (row.empty() ? "" : ",") + fields[i];
            }
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(InstanceSet, TwoInstancesInOneBatchGiveWhatTwoBatchesGive) {
    scratch_dir dir;
    dir.write("a.txt", single_file);
    dir.write("set.txt", collection_file);
    program_result both = run_experiments_binary(dir, [] {
        std::vector<std::string> args = batch_args({"a.txt", "set.txt"});
        args.insert(args.end(), {"--csv", "both.csv"});
        return args;
    }());
    ASSERT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(both.err, "");

    std::vector<std::string> joined;
    std::vector<std::string> joined_csv;
    for (const char* file : {"a.txt", "set.txt"}) {
        std::vector<std::string> args = batch_args({file});
        args.insert(args.end(), {"--csv", "one.csv"});
        program_result one = run_experiments_binary(dir, args);
        ASSERT_EQ(one.status, 0) << one.err;
        std::vector<std::string> lines = without_times(one.out);
        if (!joined.empty()) {
            joined.push_back("");
        }
        joined.insert(joined.end(), lines.begin(), lines.end());
        std::vector<std::string> rows = csv_without_seconds(dir.read("one.csv"));
        joined_csv.insert(joined_csv.end(), rows.begin() + (joined_csv.empty() ? 0 : 1),
                          rows.end());
    }
    std::vector<std::string> lines = without_times(both.out);
    // The one-instance batch of the collection ends with its own summary.
    std::size_t summary = 0;
    while (summary < lines.size() && lines[summary].rfind("Resumo de 3", 0) != 0) {
        summary++;
    }
    ASSERT_LT(summary, lines.size()) << both.out;
    std::size_t set_summary = 0;
    while (joined[set_summary].rfind("Resumo de 2", 0) != 0) {
        set_summary++;
    }
    joined.resize(set_summary);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + summary), joined);
    EXPECT_EQ(csv_without_seconds(dir.read("both.csv")), joined_csv);
}

// The optimum a file gives is checked against the exact solver's, and said.
TEST(InstanceSet, OptimaFromTheFilesAreCheckedAndReported) {
    scratch_dir dir;
    dir.write("a.txt", single_file);
    // Item 0 alone is feasible but not optimal.
    dir.write("b.txt", "4 10\n6 4\n5 3\n7 5\n2 2\n1 0 0 0\n");
    program_result r =
        run_experiments_binary(dir, {"--instance", ".", "--optimum-only"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = split_lines(r.out);
    ASSERT_EQ(lines.size(), 11u) << r.out;
    EXPECT_EQ(lines[0], "Instancia: ./a.txt, 4 itens, capacidade 10, penalidade 14");
    EXPECT_EQ(lines[1], "Otimo da funcao objetivo: 14");
    EXPECT_EQ(lines[2], "Melhor beneficio viavel: 14");
    EXPECT_EQ(lines[3], "Otimo dado pelo arquivo: 14, igual ao melhor beneficio viavel");
    EXPECT_EQ(lines[6], "Instancia: ./b.txt, 4 itens, capacidade 10, penalidade 14");
    EXPECT_EQ(lines[9], "Otimo dado pelo arquivo: 6, DIFERENTE do melhor beneficio viavel "
                        "calculado (14)");
}

// W * (W - C) = 4294967299 * 2147483652 passes 2^63: no method runs on it, but
// the exact solver's values stay below the benefit sum. Only item 1 or item 2
// fits alone, and any excess costs at least W.
const char* const wide_file = "3 2147483647\n10 2147483647\n20 2147483647\n7 5\n";

TEST(InstanceSet, BeyondSixtyFourBitsTheOptimumAloneIsComputed) {
    scratch_dir dir;
    dir.write("wide.txt", wide_file);
    dir.write("w.txt", "2147483647 2147483647 5");
    dir.write("b.txt", "10 20 7");
    const std::vector<std::vector<std::string>> forms = {
        {"--instance", "wide.txt", "--optimum-only"},
        {"--weights", "w.txt", "--benefits", "b.txt", "--items", "3", "--capacity", "2147483647",
         "--optimum-only"}};
    for (const std::vector<std::string>& args : forms) {
        program_result r = run_experiments_binary(dir, args);
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> lines = split_lines(r.out);
        ASSERT_GE(lines.size(), 3u) << r.out;
        EXPECT_NE(lines[0].find("3 itens, capacidade 2147483647, penalidade 4294967299"),
                  std::string::npos)
            << lines[0];
        EXPECT_EQ(lines[1], "Otimo da funcao objetivo: 20");
        EXPECT_EQ(lines[2], "Melhor beneficio viavel: 20");
    }
}

// Weights near 2^31 beside a capacity of 10: an excess costs up to W^2, past
// 2^63, so every run is made in 128 bits. Each row of the CSV must be a
// solution of the instance: its (fo, peso) one of the 2^6 subsets', computed
// here in __int128 item by item. The budget of one evaluation keeps random
// starts, far below -2^63.
TEST(InstanceSet, BeyondSixtyFourBitsEveryMethodRunsExactly) {
    const std::vector<int> p = {5, 7, 3, 4, 9, 2};
    const std::vector<int> w = {2147483647, 2147483600, 4, 5, 2000000000, 3};
    const long long capacity = 10;
    std::string file = "6 10\n";
    long long penalty = 0;
    for (std::size_t i = 0; i < p.size(); i++) {
        file += std::to_string(p[i]) + " " + std::to_string(w[i]) + "\n";
        penalty += w[i];
    }
    std::vector<std::pair<std::string, std::string>> subsets;
    for (unsigned mask = 0; mask < 64; mask++) {
        long long peso = 0;
        wide_int benefit = 0;
        for (std::size_t i = 0; i < p.size(); i++) {
            if (mask >> i & 1) {
                peso += w[i];
                benefit += p[i];
            }
        }
        wide_int fo = benefit - static_cast<wide_int>(penalty) * (peso > capacity ? peso - capacity : 0);
        subsets.emplace_back(wide_text(fo), std::to_string(peso));
    }
    scratch_dir dir;
    dir.write("wide6.txt", file);
    const std::vector<std::vector<std::string>> batches = {
        {"--instance", "wide6.txt", "--runs", "3", "--start", "aleatoria", "--csv", "r.csv"},
        {"--instance", "wide6.txt", "--runs", "3", "--start", "aleatoria", "--budget-evaluations",
         "1", "--csv", "r.csv"}};
    bool below_64_bits = false;
    for (const std::vector<std::string>& args : batches) {
        program_result r = run_experiments_binary(dir, args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string csv = dir.read("r.csv");
        const std::vector<std::string> fo = csv_column(csv, "fo");
        const std::vector<std::string> peso = csv_column(csv, "peso");
        const std::vector<std::string> status = csv_column(csv, "status");
        ASSERT_EQ(fo.size(), 30u);
        for (std::size_t k = 0; k < fo.size(); k++) {
            EXPECT_EQ(status[k], "ok");
            EXPECT_NE(std::find(subsets.begin(), subsets.end(), std::make_pair(fo[k], peso[k])),
                      subsets.end())
                << "row " << k << ": fo " << fo[k] << ", peso " << peso[k];
            wide_int value = 0;
            ASSERT_TRUE(parse_wide(fo[k], value)) << fo[k];
            below_64_bits = below_64_bits || !fits_long_long(value);
        }
    }
    EXPECT_TRUE(below_64_bits);
}

struct refusal_case {
    const char* title;
    std::vector<std::string> args;
    int status;
    std::string error;
};

void PrintTo(const refusal_case& c, std::ostream* os) { *os << c.title; }

class InstanceSetRefusal : public ::testing::TestWithParam<refusal_case> {};

TEST_P(InstanceSetRefusal, NothingRunsAndTheFileIsNamed) {
    scratch_dir dir;
    dir.write("a.txt", single_file);
    dir.write("bad.txt", "2 10\n6 4\n5 x\n");
    dir.write("one.txt", "1 5\n3 2\n");
    dir.write("wide.txt", wide_file);
    dir.write("w.txt", "3 4 5");
    dir.write("b.txt", "1 2 3 4 x");
    ASSERT_EQ(mkdir_for_test(dir.file("empty")), 0);
    program_result r = run_experiments_binary(dir, GetParam().args);
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, GetParam().error);
}

const refusal_case refusals[] = {
    {"malformed_file_after_a_good_one",
     {"--instance", "a.txt", "--instance", "bad.txt"},
     1,
     "mochila-experimentos: bad.txt:3: peso: esperado um inteiro, encontrado \"x\"\n"},
    {"one_item", {"--instance", "one.txt"}, 1,
     "mochila-experimentos: one.txt: a instancia tem 1 item; os metodos precisam de ao menos "
     "2.\n"},
    {"missing_file", {"--instance", "nope.txt"}, 1,
     "mochila-experimentos: nope.txt: o arquivo nao pode ser aberto\n"},
    {"empty_folder", {"--instance", "empty"}, 1,
     "mochila-experimentos: empty: a pasta nao tem arquivos de instancia\n"},
    {"strict_two_files",
     {"--weights", "w.txt", "--benefits", "b.txt", "--items", "4", "--strict"},
     1,
     "mochila-experimentos: w.txt: contem 3 inteiros, esperados 4; os demais sao 0\n"
     "mochila-experimentos: b.txt:1: texto que nao e um inteiro apos 4 inteiros; ignorado\n"},
    {"two_file_options_with_instance", {"--instance", "a.txt", "--items", "3"}, 2,
     "mochila-experimentos: --weights, --benefits, --items e --capacity sao do formato de dois "
     "arquivos; nao valem com --instance\nUse --help para ver as opcoes.\n"},
    {"two_files_format_with_instance", {"--instance", "a.txt", "--format", "two-files"}, 2,
     "mochila-experimentos: o formato two-files le --weights e --benefits, nao --instance\n"
     "Use --help para ver as opcoes.\n"},
};

INSTANTIATE_TEST_SUITE_P(Files, InstanceSetRefusal, ::testing::ValuesIn(refusals),
                         [](const ::testing::TestParamInfo<refusal_case>& info) {
                             return std::string(info.param.title);
                         });

// Names from a file reach the terminal and the files printable, control bytes
// written \xHH (a NUL no longer cuts one short); a name given twice gets "#k"
// after it, the next free k, so that each instance keeps its own optimum and
// runs in the anytime tables and the log instead of pooling with the first's.
TEST(InstanceSet, NamesAreShownPrintableAndMadeUnique) {
    scratch_dir dir;
    const std::string odd_name("a\x1b[1m\0b", 7);
    dir.write("c.txt", "k\nn 2\nc 2\nz 4\ntime 0\n1,4,2,1\n2,5,3,0\n---\n"
                       "k\nn 2\nc 3\nz 5\ntime 0\n1,4,2,0\n2,5,3,1\n---\n"
                       "k#2\nn 2\nc 3\nz 5\ntime 0\n1,4,2,0\n2,5,3,1\n---\n" +
                           odd_name + "\nn 2\nc 2\nz 4\ntime 0\n1,4,2,1\n2,5,3,0\n---\n");
    program_result r = run_experiments_binary(
        dir, {"--instance", "c.txt", "--runs", "2", "--methods", "descida1", "--budget-evaluations",
              "50", "--log", "log", "--csv", "r.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "mochila-experimentos: aviso: a instancia c.txt: k aparece mais de uma vez no lote; "
              "esta se chama c.txt: k#3\n");
    for (const std::string& text : {r.out, dir.read("r.csv"), dir.read("log/anytime_targets.csv")}) {
        EXPECT_EQ(text.find_first_of(std::string("\x1b\0", 2)), std::string::npos);
    }
    EXPECT_NE(r.out.find("Instancia: c.txt: a\\x1b[1m\\x00b, 2 itens"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Desempenho por avaliacoes em c.txt:k (otimo 4)"), std::string::npos);
    EXPECT_NE(r.out.find("Desempenho por avaliacoes em c.txt:k#3 (otimo 5)"), std::string::npos);
    EXPECT_NE(r.out.find("Desempenho por avaliacoes em c.txt:k#2 (otimo 5)"), std::string::npos);
    // Each instance and target on its own row, over its own two runs.
    const std::string targets = dir.read("log/anytime_targets.csv");
    EXPECT_NE(targets.find("\nc.txt:k,descida1,4,1,2,"), std::string::npos) << targets;
    EXPECT_NE(targets.find("\nc.txt:k#3,descida1,5,1,2,"), std::string::npos) << targets;
}

// Without --strict the disagreements of the two files are warnings, and the
// batch goes on.
TEST(InstanceSet, TwoFileDisagreementsAreWarnings) {
    scratch_dir dir;
    dir.write("w.txt", "3 4 5");
    dir.write("b.txt", "1 2 3 4 x");
    program_result r = run_experiments_binary(
        dir, {"--weights", "w.txt", "--benefits", "b.txt", "--items", "4", "--optimum-only"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "mochila-experimentos: aviso: w.txt: contem 3 inteiros, esperados 4; os demais sao "
              "0\nmochila-experimentos: aviso: b.txt:1: texto que nao e um inteiro apos 4 "
              "inteiros; ignorado\n");
    EXPECT_EQ(split_lines(r.out)[1], "Otimo da funcao objetivo: 10");
}

// A hard instance and a time limit far too short to prove it: the best value
// and the upper bound are shown, marked, with the gaps against both.
TEST(InstanceSet, UnprovenOptimumShowsItsBoundsAndBothGaps) {
    scratch_dir dir;
    program_result made = run_experiments_binary(
        dir, {"generate", "--family", "strongly-correlated", "--items", "2000", "--range",
              "1000000", "--index", "1", "--of", "1", "--seed", "5", "--output", "hard.txt"});
    ASSERT_EQ(made.status, 0) << made.err;
    program_result r = run_experiments_binary(
        dir, {"--instance", "hard.txt", "--exact-time", "0.000001", "--runs", "1", "--methods",
              "grasp", "--csv", "r.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = split_lines(r.out);
    ASSERT_GE(lines.size(), 3u);
    const std::string unproven = "Otimo da funcao objetivo: nao provado; melhor ";
    ASSERT_EQ(lines[1].substr(0, unproven.size()), unproven) << r.out;
    long long value = std::atoll(lines[1].c_str() + unproven.size());
    std::size_t bound_at = lines[1].find(", limite ");
    ASSERT_NE(bound_at, std::string::npos);
    long long bound = std::atoll(lines[1].c_str() + bound_at + 9);
    EXPECT_LE(value, bound);
    EXPECT_NE(r.out.find("Otimo nao provado: gap%, otimo e dist contam do melhor valor " +
                         std::to_string(value) + ".\nGap% da media ao limite superior " +
                         std::to_string(bound) + ":\n  grasp "),
              std::string::npos)
        << r.out;
    std::vector<std::string> csv = split_lines(dir.read("r.csv"));
    ASSERT_EQ(csv.size(), 2u);
    EXPECT_NE(csv[1].find(",hard.txt,2000,"), std::string::npos) << csv[1];
    EXPECT_NE(csv[1].find("," + std::to_string(value) + "," + std::to_string(bound) + ",0,"),
              std::string::npos)
        << csv[1];
}

}  // namespace

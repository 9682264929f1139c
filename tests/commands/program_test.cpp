// The real mochila-experimentos binary on small instance files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/experiments_support.h"
#include "support/test_support.h"
#include "support/text.h"
#include "mochila/version.h"

namespace {

// The time column is the only one that changes from run to run: a fixed-point
// number of milliseconds with two decimals, right-aligned in 7 characters.
void expect_time_field(const std::string& field) {
    ASSERT_EQ(field.size(), 8u) << field;
    EXPECT_EQ(field[0], ' ');
    std::size_t dot = field.find('.');
    ASSERT_NE(dot, std::string::npos) << field;
    EXPECT_EQ(field.size() - dot - 1, 2u) << field;
    EXPECT_GE(std::atof(field.c_str()), 0.0);
}

TEST(Program, BadOptionIsReportedOnStandardErrorWithStatus2) {
    scratch_dir dir;
    program_result r = run_experiments_binary(dir, {"--runs", "7", "--bogus"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "mochila-experimentos: opcao desconhecida: '--bogus'\n"
              "Use --help para ver as opcoes.\n");
}

TEST(Program, HelpExplainsEveryOption) {
    scratch_dir dir;
    program_result r = run_experiments_binary(dir, {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const char* option :
         {"--weights", "--benefits", "--items", "--capacity", "--methods", "--start", "--runs",
          "--seed", "--vns-cycles", "--vns-time", "--threads", "--csv"}) {
        EXPECT_NE(r.out.find(std::string("  ") + option + " "), std::string::npos) << option;
    }
    EXPECT_NE(r.out.find("  -h, --help "), std::string::npos);
    EXPECT_NE(r.out.find("  -V, --version "), std::string::npos);
}

TEST(Program, ShortHelpAndVersionAnswerOnStandardOutputWithStatus0) {
    const std::string version = std::string("mochila-experimentos ") + mochila_version + "\n";
    const std::vector<std::vector<std::string>> cases = {{"-h"}, {"--help"}, {"-V"}, {"--version"}};
    for (const std::vector<std::string>& args : cases) {
        scratch_dir dir;
        program_result r = run_experiments_binary(dir, args);
        EXPECT_EQ(r.status, 0) << args[0];
        EXPECT_EQ(r.err, "") << args[0];
        if (args[0] == "-V" || args[0] == "--version") {
            EXPECT_EQ(r.out, version);
        } else {
            EXPECT_EQ(r.out.substr(0, 35), "Uso: mochila-experimentos [opcoes]\n") << r.out;
        }
    }
}

// A terminal of 80 columns shows the help without wrapping it.
TEST(Program, HelpFitsEightyColumnsAndShowsTheDefaults) {
    scratch_dir dir;
    program_result r = run_experiments_binary(dir, {"--help"});
    for (const std::string& line : split_lines(r.out)) {
        EXPECT_LE(line.size(), 80u) << line;
    }
    for (const char* part : {"(padrao: 30)", "(padrao: 1000)", "(padrao: peso50.txt)",
                             "(padrao: 100)", "gulosa, parcial ou aleatoria"}) {
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    }
}

TEST(Program, MissingWeightsFileGetsTheMenuProgramsMessageAndStatus1) {
    scratch_dir dir;
    program_result r = run_experiments_binary(dir, {});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "mochila-experimentos: O Arquivo peso50.txt nao pode ser aberto.\n");
}

TEST(Program, NamedFilesAreReadWithTheSameChecks) {
    scratch_dir dir;
    dir.write("w.txt", "3\n-4\n");
    dir.write("b.txt", "1\n2\n");
    program_result r =
        run_experiments_binary(dir, {"--weights", "w.txt", "--benefits", "b.txt", "--items", "2"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "mochila-experimentos: O Arquivo w.txt contem valor invalido.\n");
}

// Far too heavy for a table with one entry per total weight, which the exact
// solver does not need.
TEST(Program, HeavyInstanceGetsItsExactOptimum) {
    scratch_dir dir;
    dir.write_instance({6000000, 6000000}, {1, 1});
    program_result r = run_experiments_binary(
        dir, {"--items", "2", "--capacity", "12000000", "--optimum-only"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<std::string> lines = split_lines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[1], "Otimo da funcao objetivo: 2");
    EXPECT_EQ(lines[2], "Melhor beneficio viavel: 2");
    EXPECT_EQ(lines[3].substr(0, 22), "Tempo do otimo exato: ");
}

// Penalty 3, capacity 1: item 1 alone (weight 2, benefit 100) scores 97, the
// best feasible set is item 0 alone (benefit 1). The greedy start takes item 0
// (item 1, listed first, does not fit); the pair descent then swaps both items,
// reaching 97 at weight 2. GRASP's constructions can only give the greedy set.
TEST(Program, TableAndCsvOnAnInstanceWhoseOptimumIsOverweight) {
    scratch_dir dir;
    dir.write_instance({1, 2}, {1, 100});
    program_result r =
        run_experiments_binary(dir, {"--items", "2", "--capacity", "1", "--runs", "3", "--methods",
                                     "descida2,grasp", "--csv", "runs.csv"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<std::string> lines = split_lines(r.out);
    ASSERT_EQ(lines.size(), 20u) << r.out;
    EXPECT_EQ(lines[0],
              "Instancia: peso50.txt e beneficio50.txt, 2 itens, capacidade 1, penalidade 3");
    EXPECT_EQ(lines[1], "Otimo da funcao objetivo: 97");
    EXPECT_EQ(lines[2], "Melhor beneficio viavel: 1");
    EXPECT_EQ(lines[3],
              "Os dois otimos diferem: um conjunto acima da capacidade vale mais que a "
              "penalidade do seu excesso.");
    EXPECT_EQ(lines[4].substr(0, 22), "Tempo do otimo exato: ");
    // Neither method has a run length of its own to show.
    EXPECT_EQ(lines[5], "Execucoes: 3 por metodo, sementes 1000 a 1002, solucao inicial gulosa");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7],
              "metodo           aval  melhor    media  desvio    pior  gap% otimo  dist "
              "ms/exec");
    // The optimal set is item 1 alone: the pair descent ends there, GRASP's
    // item 0 is two flips away. The pair descent evaluates the start and the
    // one pair twice (a pass that improves, a pass that does not); GRASP
    // evaluates its two constructions.
    const std::string rows[] = {
        "descida2            3      97     97.0     0.0      97  0.00     3   0.0",
        "grasp               2       1      1.0     0.0       1 98.97     0   2.0"};
    for (int i = 0; i < 2; i++) {
        ASSERT_GE(lines[8 + i].size(), rows[i].size());
        EXPECT_EQ(lines[8 + i].substr(0, rows[i].size()), rows[i]);
        expect_time_field(lines[8 + i].substr(rows[i].size()));
    }
    // After the tables, what one evaluation is: a pair of flips against a
    // whole construction, and the start the pair descent counts too.
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(lines[11], "Uma avaliacao (aval) e, em cada metodo (o custo difere; veja ms/exec):");
    EXPECT_EQ(lines[12],
              "  descida2:         um par de flips, pontuado em tempo constante; cada passada");
    EXPECT_EQ(lines[14], "  grasp:            uma construcao inteira: ordena os n itens pela razao");
    EXPECT_EQ(lines[16], "                    O(n log n), muito mais trabalho que um flip");
    EXPECT_EQ(lines[17].substr(0, 42), "  solucao inicial:  a construcao gulosa: o");

    std::vector<std::string> csv = split_lines(dir.read("runs.csv"));
    const std::string expected[] = {
        "method,seed,start,fo,peso,feasible,seconds,instance,n,capacity,optimum,upper_bound,"
        "proven,gap,gap_upper_bound,distance,evaluations,status,message,task,label,penalty,"
        "feasible_optimum,"
        "feasible_upper_bound,feasible_proven,known_optimum,exact_seconds,"
        "descent_sample,random_descent_iter,non_ascent_iter,tabu_size,tabu_bt_max,sa_cooling,"
        "sa_t_final,sa_moves,grasp_iterations,grasp_alpha,ga_population,ga_generations,"
        "ga_crossover,ga_mutation,vns_cycles,vns_time,budget_evaluations,budget_seconds,"
        "restarts,exact_time,shard,grid_instances,grid_methods,grid_runs,grid_first_seed,"
        "instance_hash,version",
        "descida2,1000,gulosa,97,2,0,",
        "descida2,1001,gulosa,97,2,0,",
        "descida2,1002,gulosa,97,2,0,",
        "grasp,1000,-,1,1,1,",
        "grasp,1001,-,1,1,1,",
        "grasp,1002,-,1,1,1,"};
    const std::string after[] = {
        ",peso50.txt+beneficio50.txt,2,1,97,97,1,0.000000,0.000000,0,3",
        ",peso50.txt+beneficio50.txt,2,1,97,97,1,98.969072,98.969072,2,2"};
    ASSERT_EQ(csv.size(), 7u);
    EXPECT_EQ(csv[0], expected[0]);
    for (int i = 1; i < 7; i++) {
        ASSERT_EQ(csv[i].substr(0, expected[i].size()), expected[i]);
        std::string rest = csv[i].substr(expected[i].size());
        std::string seconds = rest.substr(0, rest.find(','));
        EXPECT_EQ(seconds.size() - seconds.find('.') - 1, 6u) << seconds;
        EXPECT_GE(std::atof(seconds.c_str()), 0.0);
        // Then the run's place in the grid, what merge needs of the instance, the
        // solver's time, the menu's parameters, no budget, the whole grid.
        std::string columns = after[i <= 3 ? 0 : 1] + ",ok,," + std::to_string(i - 1) +
                              ",peso50.txt e beneficio50.txt,3,1,1,1,,";
        std::string parameters =
            ",0.8,100,100,7,20,0.97,0.01,0,2,0.5,6,2,0.8,0.05,100,,,,0,60,"
            "1/1,1,descida2 grasp,3,1000,";
        rest = rest.substr(0, rest.rfind(','));
        rest = rest.substr(0, rest.rfind(',') + 1);
        rest = rest.substr(seconds.size());
        ASSERT_GE(rest.size(), columns.size() + parameters.size()) << rest;
        EXPECT_EQ(rest.substr(0, columns.size()), columns);
        EXPECT_EQ(rest.substr(rest.size() - parameters.size()), parameters);
    }
}

// Every method, with values as wide as a small instance gives, and the VNS
// on the clock for the widest name and the most evaluations.
TEST(Program, TableFitsEightyColumns) {
    scratch_dir dir;
    dir.write_instance({4, 3, 5, 2, 7, 1}, {6, 2, 7, 1, 9, 3});
    program_result r = run_experiments_binary(
        dir, {"--items", "6", "--capacity", "9", "--runs", "2", "--vns-time", "0.01"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::vector<std::string> lines = split_lines(r.out);
    std::size_t header = 0;
    while (header < lines.size() && lines[header].compare(0, 6, "metodo") != 0) {
        header++;
    }
    // One table of ten rows and its note on the clock, then the note on evaluations.
    ASSERT_EQ(std::find(lines.begin() + header, lines.end(), "") - lines.begin(), header + 12)
        << r.out;
    for (std::size_t i = header; i < lines.size(); i++) {
        EXPECT_LE(lines[i].size(), 80u) << lines[i];
    }
}

// Heavy items under a small capacity: a random start is far over it, and its
// penalised objective runs to ten or more digits, as on the large published
// sets. Every table's rows must still read as one value per column.
std::string heavy_instance(int n, int seed) {
    std::string text = std::to_string(n) + " 2000\n";
    unsigned state = static_cast<unsigned>(seed);
    for (int i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        const int weight = 1 + static_cast<int>((state >> 8) % 100000);
        text += std::to_string(weight + 10000) + " " + std::to_string(weight) + "\n";
    }
    return text;
}

TEST(Program, TablesOfExtremeValuesKeepTheirColumnsApartWithinEightyColumns) {
    struct tables_case {
        const char* what;
        std::vector<std::string> args;
    };
    const std::vector<tables_case> cases = {
        {"a random start under a tiny budget, with the statistics",
         {"--start", "aleatoria", "--budget-evaluations", "3", "--stats", "--log", "log"}},
        {"no budget: a budget table of many powers of ten",
         {"--start", "aleatoria", "--log", "log", "--methods", "descida1,randomica,sa,grasp,ag,vns"}},
    };
    const std::regex value(R"((-?\d+(\.\d+)?(e[+-]?\d+)?[%*]?|-?\d+(\.\d+)?[MGTPE]|inf|-|n/d))");
    const std::set<std::string> methods = {"descida1", "descida2", "randomica", "nao-ascendente", "tabu",
                                           "sa",       "grasp",    "ag",        "vnd",            "vns"};
    for (const tables_case& c : cases) {
        scratch_dir dir;
        dir.write("a.txt", heavy_instance(150, 1));
        dir.write("b.txt", heavy_instance(120, 2));
        std::vector<std::string> args = {"--instance", "a.txt", "--instance", "b.txt", "--runs", "3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        program_result r = run_experiments_binary(dir, args);
        ASSERT_EQ(r.status, 0) << c.what << r.out << r.err;
        bool wide = false;
        std::size_t block_words = 0;  // of the rows since the last other line
        for (const std::string& line : split_lines(r.out)) {
            EXPECT_LE(line.size(), 80u) << c.what << ": " << line;
            std::vector<std::string> words;
            std::istringstream in(line);
            for (std::string w; in >> w;) words.push_back(w);
            if (words.empty() || methods.count(words[0]) == 0) {
                block_words = 0;
                continue;
            }
            for (std::size_t k = 1; k < words.size(); ++k) {
                EXPECT_TRUE(std::regex_match(words[k], value)) << c.what << ": " << words[k] << " in " << line;
                wide = wide || words[k].size() >= 12;
            }
            // The rows of one table have as many values each.
            if (block_words == 0) block_words = words.size();
            EXPECT_EQ(words.size(), block_words) << c.what << ": " << line;
        }
        EXPECT_TRUE(wide) << c.what << ": no value as wide as the case is meant to show\n" << r.out;
    }
}

TEST(Program, VnsOnTheClockIsMarkedAsMachineDependent) {
    scratch_dir dir;
    dir.write_instance({1, 2, 3}, {4, 5, 6});
    program_result r = run_experiments_binary(
        dir, {"--items", "3", "--runs", "2", "--methods", "vns", "--vns-time", "0.01"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::vector<std::string> lines = split_lines(r.out);
    ASSERT_GT(lines.size(), 11u) << r.out;
    EXPECT_EQ(lines[5], "VNS: limite de 0.01 segundos por execucao");
    EXPECT_EQ(lines[6], "Parametros fora do padrao do menu: --vns-time 0.01");
    EXPECT_EQ(lines[9].substr(0, 5), "vns* ");
    EXPECT_EQ(lines[10],
              "* parou pelo relogio: seus resultados dependem da velocidade da maquina.");
    EXPECT_EQ(lines[11], "");
}

// The sample of the first descent, given to the batch, reaches the VND and
// the VNS (which descends through it) as well as descida1: their runs
// change, and the CSV records the value beside them.
TEST(Program, TheDescentSampleChangesTheVndAndTheVnsAndTheCsvRecordsIt) {
    scratch_dir dir;
    dir.write_instance({4, 3, 5, 2, 7, 1, 6, 8, 3, 5, 2, 4}, {6, 2, 7, 1, 9, 3, 8, 9, 2, 6, 1, 5});
    const std::vector<std::string> batch = {"--items", "12",        "--capacity",   "20",
                                            "--runs",  "8",         "--methods",    "vnd,vns",
                                            "--start", "aleatoria", "--vns-cycles", "2"};
    std::vector<std::string> sampled = batch;
    sampled.insert(sampled.end(), {"--descent-sample", "0.3", "--csv", "sampled.csv"});
    std::vector<std::string> usual = batch;
    usual.insert(usual.end(), {"--csv", "usual.csv"});
    ASSERT_EQ(run_experiments_binary(dir, sampled).status, 0);
    ASSERT_EQ(run_experiments_binary(dir, usual).status, 0);
    const std::string with_sample = dir.read("sampled.csv");
    const std::string without = dir.read("usual.csv");
    EXPECT_EQ(csv_column(with_sample, "descent_sample"), std::vector<std::string>(16, "0.3"));
    EXPECT_EQ(csv_column(without, "descent_sample"), std::vector<std::string>(16, "0.8"));
    const std::vector<std::string> methods = csv_column(without, "method");
    const std::vector<std::string> counts[] = {csv_column(with_sample, "evaluations"),
                                               csv_column(without, "evaluations")};
    for (const char* method : {"vnd", "vns"}) {
        int changed = 0;
        for (std::size_t i = 0; i < methods.size(); i++) {
            changed += methods[i] == method && counts[0][i] != counts[1][i] ? 1 : 0;
        }
        EXPECT_GT(changed, 0) << method;
    }
}

// The runs are silent: standard output holds the table alone, and the tabu
// search leaves no trace file behind.
TEST(Program, RunsPrintNothingAndWriteNoTraceFile) {
    scratch_dir dir;
    dir.write_instance({4, 3, 5, 2}, {6, 2, 7, 1});
    program_result r =
        run_experiments_binary(dir, {"--items", "4", "--capacity", "7", "--runs", "4", "--methods",
                                     "tabu,sa,ag", "--start", "aleatoria", "--threads", "3"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");
    // The instance's lines and table, a blank line, then the note that closes
    // every batch's tables.
    std::vector<std::string> lines = split_lines(r.out);
    ASSERT_GT(lines.size(), 11u) << r.out;
    EXPECT_EQ(lines[10], "") << r.out;
    EXPECT_EQ(lines[11].rfind("Uma avaliacao (aval)", 0), 0u) << r.out;
    EXPECT_FALSE(dir.exists("valordefoBT.out"));
}

// The one message the shared console writes on standard error names this
// program, not the menu program.
TEST(Program, UnwritableStandardOutputIsReportedUnderItsOwnNameWithStatus1) {
    const std::vector<std::vector<std::string>> cases = {
        {"--version"}, {"--items", "2", "--runs", "2", "--methods", "descida2"}};
    for (const std::vector<std::string>& args : cases) {
        scratch_dir dir;
        dir.write_instance({1, 2}, {3, 4});
        run_options to_full_device;
        to_full_device.stdout_path = "/dev/full";
        program_result r = run_binary(MOCHILA_EXPERIMENTS_BINARY, args, dir, "", to_full_device);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.err, "mochila-experimentos: erro ao escrever na saida padrao\n") << args[0];
    }
}

TEST(Program, UnwritableCsvFailsBeforeAnyRunWithStatus1) {
    scratch_dir dir;
    dir.write_instance({1, 2}, {3, 4});
    program_result r = run_experiments_binary(
        dir, {"--items", "2", "--methods", "descida2", "--csv", "no/such/dir/runs.csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "mochila-experimentos: O Arquivo no/such/dir/runs.csv nao pode ser aberto (pasta "
              "inexistente).\n");
}

}  // namespace

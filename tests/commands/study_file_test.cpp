// A study is a file: the configuration the batch writes beside its CSV runs
// the same study again through --config, and --config reads a TOML file of
// options the way the command line does, refusing what it cannot take.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <string>
#include <vector>

#include "mochila/version.h"
#include "support/experiments_support.h"
#include "support/test_support.h"
#include "support/text.h"

namespace {

// Takes args by value, so the insertion works on a copy and the const arguments of a test case
// stay as they were. The extra options land at the end, after those of args.
std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Leaves three instances in dir. Seed 3 generates a.txt and seed 4 generates b.txt, each of 30
// items, through the program itself; write_instance then adds the ten-item pair of files that the
// case without --instance falls back on. That case asks for --items 10, which matches the length
// of the two lists.
void make_instances(const scratch_dir& dir) {
    for (const char* seed : {"3", "4"}) {
        std::string name = std::string(seed[0] == '3' ? "a" : "b") + ".txt";
        program_result made = run_experiments_binary(
            dir, {"generate", "--items", "30", "--range", "100", "--seed", seed, "--output", name});
        ASSERT_EQ(made.status, 0) << made.err;
    }
    dir.write_instance({3, 5, 2, 7, 4, 6, 1, 8, 9, 2}, {4, 6, 1, 9, 3, 8, 2, 7, 9, 1});
}

// One study, given as a command line. Its lines are looked up with a newline on both sides, so an
// entry must be the whole text of a line, and it cannot be the first line of the file.
struct study_case {
    const char* name;
    std::vector<std::string> args;   // without --csv
    std::vector<std::string> lines;  // some lines its file must hold
};

// GoogleTest finds this overload through the type's namespace and prints the case by name in
// failure messages; without it the raw bytes of the struct would appear.
void PrintTo(const study_case& c, std::ostream* os) {
    *os << c.name;
}

// Several expected lines name options that the arguments leave out, so the file must record
// defaults as well as choices. One example is grasp-alpha = 0.5 in one_shard; others are restarts
// = false and the full list of methods in the_menus_two_files_every_method.
const study_case study_cases[] = {
    {"instances_budget_restarts_and_parameters",
     {"--instance",
      "a.txt",
      "--instance",
      "b.txt",
      "--methods",
      "sa,tabu,vns",
      "--runs",
      "3",
      "--seed",
      "7",
      "--start",
      "parcial",
      "--budget-evaluations",
      "4000",
      "--restarts",
      "--sa-cooling",
      "0.9",
      "--vns-cycles",
      "5",
      "--exact-time",
      "30",
      "--threads",
      "2"},
     {"instance = [\"a.txt\", \"b.txt\"]", "methods = \"sa,tabu,vns\"", "start = \"parcial\"",
      "budget-evaluations = 4000", "restarts = true", "sa-cooling = 0.9", "vns-cycles = 5",
      "exact-time = 30", "threads = 2"}},
    {"the_menus_two_files_every_method",
     {"--items", "10", "--capacity", "15", "--runs", "2"},
     {"weights = \"peso50.txt\"", "items = 10", "capacity = 15", "restarts = false",
      "methods = \"descida1,descida2,randomica,nao-ascendente,tabu,sa,grasp,ag,vnd,vns\""}},
    {"one_shard",
     {"--instance", "a.txt", "--instance", "b.txt", "--methods", "grasp,ag", "--runs", "5",
      "--shard", "2/3", "--ga-mutation", "0.2"},
     {"shard = \"2/3\"", "ga-mutation = 0.2", "grasp-alpha = 0.5"}},
    // A command run as a method: the file names it, and --config runs it again.
    {"a_command_as_a_method",
     {"--instance", "a.txt", "--external",
      "greedy=" + std::string(MOCHILA_DATA_DIR) + "/../examples/external/restart_greedy.sh",
      "--external-param", "greedy:restarts=5", "--external-time", "30", "--methods", "greedy,sa",
      "--runs", "2"},
     {"external-param = [\"greedy:restarts=5\"]", "external-time = 30", "greedy-restarts = 5",
      "methods = \"greedy,sa\""}},
};

class StudyFile : public ::testing::TestWithParam<study_case> {};

// Runs a study, then runs it again from the file it left, and compares the CSVs, the printed
// tables and the two configuration files. The second run must come after the first in the same
// directory, because it reads first.csv.toml and the instances by relative name.
TEST_P(StudyFile, RunsTheSameStudyAgain) {
    scratch_dir dir;
    make_instances(dir);
    program_result first =
        run_experiments_binary(dir, with(GetParam().args, {"--csv", "first.csv"}));
    ASSERT_EQ(first.status, 0) << first.err;
    std::string study = dir.read("first.csv.toml");
    for (const std::string& line : GetParam().lines) {
        EXPECT_NE(study.find("\n" + line + "\n"), std::string::npos) << line << "\n" << study;
    }
    // The section heading and the version are searched as one string, so versao has to be the
    // first key under [gravado].
    EXPECT_NE(study.find(std::string("[gravado]\nversao = \"") + mochila_version + "\"\n"),
              std::string::npos)
        << study;

    // The file alone, with only where the CSV goes changed on the command line.
    program_result again =
        run_experiments_binary(dir, {"--config", "first.csv.toml", "--csv", "again.csv"});
    ASSERT_EQ(again.status, 0) << again.err;
    // A file written by another version draws a warning on standard error, so silence here also
    // shows that the recorded version was taken as the running one.
    EXPECT_EQ(again.err, "");
    // Times differ from one run to the next even for equal seeds, so they are stripped from both
    // sides before the comparison.
    EXPECT_EQ(csv_without_times(dir.read("again.csv")), csv_without_times(dir.read("first.csv")));
    EXPECT_EQ(table_without_times(again.out), table_without_times(first.out));
    std::string rewritten = dir.read("again.csv.toml");
    std::size_t at = study.find("csv = \"first.csv\"");
    // The position has to be checked before it is used, since replace throws when it is given
    // npos.
    ASSERT_NE(at, std::string::npos);
    // 17 is the length of csv = "first.csv": 6 characters up to the quote, 9 for the name and 2
    // quotes. After that one entry is swapped, the two files must agree byte for byte, which also
    // covers the order of the keys.
    EXPECT_EQ(rewritten, study.replace(at, 17, "csv = \"again.csv\"")) << "the same study";
}

INSTANTIATE_TEST_SUITE_P(Studies, StudyFile, ::testing::ValuesIn(study_cases),
                         [](const ::testing::TestParamInfo<study_case>& info) {
                             return std::string(info.param.name);
                         });

// One configuration file with the outcome it must have. The last two members have defaults, so
// rows that check no column can stop after message. An empty message is a demand in itself:
// standard error must then be empty.
struct config_case {
    const char* name;
    const char* contents;           // of cfg.toml; nullptr: not written
    std::vector<std::string> args;  // after the instance's
    int status;
    const char* message;      // in standard error; "" for none
    const char* column = "";  // of the CSV, whose every row then holds value
    const char* value = "";
};

void PrintTo(const config_case& c, std::ostream* os) {
    *os << c.name;
}

// Rows that end with status 0 set two runs and a single method, because the test counts two CSV
// rows for its one instance. In the_command_line_wins the file holds runs = 0, which
// a_value_refused shows is rejected by itself; with --runs 2 on the command line the program must
// finish without a complaint about it.
const config_case config_cases[] = {
    {"an_unknown_key",
     "bogus = 1\n",
     {"--config", "cfg.toml"},
     2,
     "mochila-experimentos: cfg.toml: chave desconhecida: bogus\n"},
    {"an_unknown_section",
     "[outra]\nk = 1\n",
     {"--config", "cfg.toml"},
     2,
     "cfg.toml: secao desconhecida: [outra]"},
    {"a_subcommand",
     "generate = true\n",
     {"--config", "cfg.toml"},
     2,
     "cfg.toml: chave desconhecida: generate"},
    {"a_value_refused",
     "runs = 0\n",
     {"--config", "cfg.toml"},
     2,
     "valor invalido para --runs: '0'"},
    {"a_flag_with_a_value",
     "restarts = 3\n",
     {"--config", "cfg.toml"},
     2,
     "cfg.toml: restarts leva true ou false"},
    {"itself",
     "config = \"cfg.toml\"\n",
     {"--config", "cfg.toml"},
     2,
     "cfg.toml: chave que nao vale num arquivo: config"},
    {"missing",
     nullptr,
     {"--config", "cfg.toml"},
     2,
     "O Arquivo cfg.toml (--config) nao pode ser aberto."},
    {"a_folder", nullptr, {"--config", "."}, 2, "O Arquivo . (--config) nao e um arquivo comum."},
    {"a_device",
     nullptr,
     {"--config", "/dev/zero"},
     2,
     "O Arquivo /dev/zero (--config) nao e um arquivo comum."},
    {"given_twice",
     "runs = 2\n",
     {"--config", "cfg.toml", "--config=cfg.toml"},
     2,
     "--config pode ser dada uma vez so"},
    {"the_command_line_wins",
     "runs = 0\nmethods = \"nada\"\n",
     {"--config", "cfg.toml", "--runs", "2", "--methods", "sa"},
     0,
     "",
     "method",
     "sa"},
    {"a_flag_set_false",
     "restarts = false\nruns = 2\nmethods = \"sa\"\n",
     {"--config", "cfg.toml", "--budget-evaluations", "50"},
     0,
     "",
     "restarts",
     "0"},
    {"the_command_line_takes_the_other_of_a_pair",
     "vns-cycles = 3\nruns = 2\nmethods = \"vns\"\n",
     {"--config", "cfg.toml", "--vns-time", "0.01"},
     0,
     "",
     "vns_time",
     "0.01"},
    {"a_file_of_another_version",
     "runs = 2\nmethods = \"sa\"\n[gravado]\nversao = \"0.0.1\"\n",
     {"--config", "cfg.toml"},
     0,
     "aviso: cfg.toml foi gravado pela versao 0.0.1; esta e a "},
};

class ConfigFile : public ::testing::TestWithParam<config_case> {};

// Puts the case's arguments after a fixed instance and CSV name, then checks status, standard
// error and what was left on disk. A file that is not written serves the cases whose --config
// names something missing or not a regular file.
TEST_P(ConfigFile, IsReadLikeTheCommandLine) {
    const config_case& c = GetParam();
    scratch_dir dir;
    dir.write("a.txt", "3 10\n5 4\n6 5\n7 6\n");
    if (c.contents != nullptr) {
        dir.write("cfg.toml", c.contents);
    }
    program_result r =
        run_experiments_binary(dir, with({"--instance", "a.txt", "--csv", "r.csv"}, c.args));
    EXPECT_EQ(r.status, c.status) << r.err;
    if (std::string(c.message).empty()) {
        EXPECT_EQ(r.err, "");
    } else {
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    if (c.status == 0) {
        // One instance, one method and two runs give two rows. Counting them also keeps the column
        // loop below from passing on an empty CSV.
        EXPECT_EQ(csv_column(dir.read("r.csv"), "seed").size(), 2u) << "two runs";
        if (!std::string(c.column).empty()) {
            for (const std::string& field : csv_column(dir.read("r.csv"), c.column)) {
                EXPECT_EQ(field, c.value) << c.column;
            }
        }
    } else {
        EXPECT_EQ(r.out, "");
        // A refusal must come before the study starts, so neither a table nor an output file may
        // be left behind.
        EXPECT_FALSE(dir.exists("r.csv"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigFile, ::testing::ValuesIn(config_cases),
                         [](const ::testing::TestParamInfo<config_case>& info) {
                             return std::string(info.param.name);
                         });

// A file larger than any study is refused before it is read.
TEST(ConfigFileSize, AFileTooLargeIsRefused) {
    scratch_dir dir;
    dir.write("a.txt", "3 10\n5 4\n6 5\n7 6\n");
    // The contents are one long TOML comment, so there is no key to object to and size is the sole
    // ground for refusal: 1100000 bytes against a limit of 1048576.
    dir.write("cfg.toml", std::string(1100000, '#'));
    program_result r = run_experiments_binary(dir, {"--instance", "a.txt", "--config", "cfg.toml"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("O Arquivo cfg.toml (--config) passa de 1048576 bytes."),
              std::string::npos)
        << r.err;
}

}  // namespace

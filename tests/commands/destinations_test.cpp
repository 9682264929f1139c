// Where a batch writes, checked before its first run: outputs that would
// write over each other or into a folder the batch reads, names the system
// cannot hold, a folder another batch is writing; and the log folder, whose
// files replace the previous ones only once all of them were written. And an
// input that is a folder where a file is read, called so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/experiments_support.h"
#include "support/test_support.h"

namespace {

struct destination_case {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* err;  // the whole of standard error; "" for a batch that runs
};

void PrintTo(const destination_case& c, std::ostream* os) {
    *os << c.name;
}

const char* const prefix = "mochila-experimentos: ";

const destination_case destination_cases[] = {
    {"csv_in_the_log_folder",
     {"--csv", "L/trajectories.csv", "--log", "L"},
     2,
     "A saida L/trajectories.csv (--csv) ficaria dentro da pasta L (--log), no lugar de um "
     "arquivo dela."},
    {"csv_deeper_in_the_log_folder", {"--csv", "L/ioh/x.csv", "--log", "L"}, 2,
     "A saida L/ioh/x.csv (--csv) ficaria dentro da pasta L (--log), no lugar de um arquivo dela."},
    {"csv_as_the_page", {"--csv", "R/index.html", "--report", "R"}, 2,
     "A saida R/index.html (--csv) ficaria dentro da pasta R (--report), no lugar de um arquivo "
     "dela."},
    {"statistics_as_the_page_comparisons", {"--stats-csv", "R/comparacoes.csv", "--report", "R"},
     2,
     "A saida R/comparacoes.csv (--stats-csv) ficaria dentro da pasta R (--report), no lugar de "
     "um arquivo dela."},
    {"log_and_page_in_one_folder", {"--log", "P", "--report", "./P"}, 2,
     "--report e --log precisam de pastas diferentes ('./P' repetida)."},
    {"page_in_the_log_folder", {"--log", "P", "--report", "P/pagina"}, 2,
     "A saida P/pagina (--report) ficaria dentro da pasta P (--log), no lugar de um arquivo "
     "dela."},
    {"log_as_the_instance_folder", {"--log", "pasta"}, 2,
     "A saida pasta (--log) ficaria na pasta lida por --instance, e o proximo lote sobre ela a "
     "leria como instancia."},
    {"csv_in_the_instance_folder", {"--csv", "pasta/r.csv"}, 2,
     "A saida pasta/r.csv (--csv) ficaria na pasta lida por --instance, e o proximo lote sobre "
     "ela a leria como instancia."},
    // What may go together: the CSV beside the page, the log beside it, a
    // folder inside the one read.
    {"csv_beside_the_page", {"--csv", "R/runs.csv", "--report", "R"}, 0, ""},
    {"log_inside_the_page_folder", {"--log", "R/log", "--report", "R"}, 0, ""},
    {"log_in_a_folder_inside_the_instance_folder", {"--log", "pasta/log", "--csv", "r.csv"}, 0, ""},
    // Without a CSV the study file goes beside the log folder: into the
    // folder read.
    {"study_file_in_the_instance_folder", {"--log", "pasta/log"}, 2,
     "A saida pasta/log.toml (a configuracao do lote) ficaria na pasta lida por --instance, e o "
     "proximo lote sobre ela a leria como instancia."},
};

class Destinations : public testing::TestWithParam<destination_case> {};

TEST_P(Destinations, AreCheckedBeforeTheFirstRun) {
    scratch_dir dir;
    ASSERT_EQ(mkdir_for_test(dir.file("pasta")), 0);
    dir.write("pasta/a.txt", "3 10\n5 4\n6 5\n7 6\n");
    std::vector<std::string> args = {"--instance", "pasta", "--runs", "1", "--methods", "tabu"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    run_options quiet;
    quiet.environment = {{"PATH", "/nonexistent"}};  // the page without its pictures
    program_result r = run_experiments_binary(dir, args, quiet);
    EXPECT_EQ(r.status, GetParam().status) << r.err;
    if (GetParam().status != 0) {
        EXPECT_EQ(r.err, std::string(prefix) + GetParam().err + "\n");
        EXPECT_EQ(r.out, "") << "refused after a run";
        EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"pasta"});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Destinations, testing::ValuesIn(destination_cases),
                         [](const testing::TestParamInfo<destination_case>& info) {
                             return std::string(info.param.name);
                         });

// An instance whose name makes an IOH file name past the system's 255 bytes
// is refused before the runs, not after them with nothing written.
TEST(LogDestination, AnOverlongFileNameIsRefusedBeforeTheRuns) {
    scratch_dir dir;
    const std::string name(240, 'n');
    dir.write(name + ".txt", "3 10\n5 4\n6 5\n7 6\n");
    program_result r = run_experiments_binary(
        dir, {"--instance", name + ".txt", "--runs", "1", "--methods", "tabu", "--log", "L",
              "--csv", "r.csv"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("(--log) teria um nome de 260 bytes, acima do limite do sistema; encurte "
                         "o nome da instancia " + name + ".txt ou da pasta."),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(dir.exists("r.csv"));
    EXPECT_FALSE(dir.exists("L"));
}

// A folder another batch holds is refused, whichever output names it.
TEST(LogDestination, AFolderInUseByAnotherBatchIsRefused) {
    for (const char* option : {"--log", "--report"}) {
        scratch_dir dir;
        dir.write_instance({4, 3, 5}, {6, 2, 7});
        ASSERT_EQ(mkdir_for_test(dir.file("F")), 0);
        int held = open(dir.file("F").c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(held, 0);
        ASSERT_EQ(flock(held, LOCK_EX), 0);
        program_result r = run_experiments_binary(
            dir, {"--items", "3", "--runs", "1", "--methods", "tabu", option, "F"});
        close(held);
        EXPECT_EQ(r.status, 1) << option;
        EXPECT_EQ(r.err, std::string(prefix) + "A pasta F (" + option +
                             ") esta em uso por outro lote; espere que ele termine.\n");
        EXPECT_EQ(folder_entries(dir.file("F")), std::vector<std::string>{}) << option;
    }
}

// A size limit met while the log is written: the previous trajectories stay
// whole, the message says why, and no staging folder is left.
TEST(LogDestination, AFailedWriteKeepsThePreviousFiles) {
    scratch_dir dir;
    dir.write_instance({4, 3, 5, 2, 6, 1, 7, 3}, {6, 2, 7, 3, 8, 1, 9, 4});
    std::vector<std::string> args = {"--items", "8", "--runs", "40", "--methods", "tabu",
                                     "--log", "L"};
    ASSERT_EQ(run_experiments_binary(dir, args).status, 0);
    const std::string before = dir.read("L/trajectories.csv");
    ASSERT_GT(before.size(), 2000u);
    run_options limited;
    limited.file_size_limit = 1000;
    args[3] = "80";  // a longer file, that meets the limit
    program_result r = run_experiments_binary(dir, args, limited);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Nao foi possivel escrever L/trajectories.csv (limite de tamanho de "
                         "arquivo excedido); os arquivos anteriores da pasta ficaram como "
                         "estavam."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(dir.read("L/trajectories.csv"), before);
    for (const std::string& entry : folder_entries(dir.file("L"))) {
        EXPECT_NE(entry[0], '.') << entry;
    }
}

TEST(FolderAsInput, IsCalledAFolder) {
    scratch_dir dir;
    ASSERT_EQ(mkdir_for_test(dir.file("F")), 0);
    dir.write_instance({4, 3, 5}, {6, 2, 7});
    struct folder_case {
        std::vector<std::string> args;
        const char* err;
    };
    const folder_case cases[] = {
        {{"--weights", "F", "--items", "3"},
         "mochila-experimentos: F (--weights) e uma pasta, nao um arquivo.\n"},
        {{"merge", "F"},
         "mochila-experimentos merge: F e uma pasta, nao um CSV de mochila-experimentos\n"},
    };
    for (const folder_case& c : cases) {
        program_result r = run_experiments_binary(dir, c.args);
        EXPECT_EQ(r.status, 1) << c.err;
        EXPECT_EQ(r.err, c.err);
    }
}

}  // namespace

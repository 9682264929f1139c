// The real mochila-experimentos when its files are odd or things go wrong:
// each case checks the message, the status and what is left in the folder
// (the inputs byte for byte, the previous results, no temporary file).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <thread>

#include "engine/batch.h"
#include "methods/builtin_methods.h"
#include "model/instance.h"
#include "runtime/memory.h"
#include "support/experiments_support.h"
#include "support/test_support.h"

namespace {

const std::string previous = "resultados de um lote anterior\n";
const std::string single_instance = "3 10\n5 4\n6 5\n7 6\n";

// Ten items in the menu's two files, a folder with one single-file
// instance, and the results of an earlier batch.
void prepare(const scratch_dir& dir) {
    dir.write_instance({3, 5, 2, 7, 4, 6, 1, 8, 9, 2}, {4, 6, 1, 9, 3, 8, 2, 7, 9, 1});
    ASSERT_EQ(mkdir_for_test(dir.file("pasta")), 0);
    dir.write("pasta/a.txt", single_instance);
    dir.write("anterior.csv", previous);
}

// What prepare leaves, for the folder after a batch that wrote nothing.
const std::vector<std::string> prepared = {"anterior.csv", "beneficio50.txt", "pasta",
                                           "peso50.txt"};
// And the study file of a batch that wrote anterior.csv.
const std::vector<std::string> prepared_and_study = {"anterior.csv", "anterior.csv.toml",
                                                     "beneficio50.txt", "pasta", "peso50.txt"};

void expect_inputs_unchanged(const scratch_dir& dir) {
    scratch_dir fresh;
    prepare(fresh);
    EXPECT_EQ(dir.read("peso50.txt"), fresh.read("peso50.txt"));
    EXPECT_EQ(dir.read("beneficio50.txt"), fresh.read("beneficio50.txt"));
    EXPECT_EQ(dir.read("pasta/a.txt"), single_instance);
    EXPECT_EQ(folder_entries(dir.file("pasta")), std::vector<std::string>{"a.txt"});
}

const std::vector<std::string> small_batch = {"--items", "10", "--capacity", "15",
                                              "--runs",  "3",  "--methods",  "descida1,grasp"};

struct files_case {
    const char* name;
    std::function<void(const scratch_dir&)> setup;  // after prepare
    std::vector<std::string> args;                  // after small_batch
    run_options options;
    int status;
    const char* err;  // a part of standard error; "" for none at all
    bool previous_kept;
    std::vector<std::string> after;  // the folder's names afterwards
    bool needs_address_space = false;
};

void PrintTo(const files_case& c, std::ostream* os) {
    *os << c.name;
}

run_options size_limited(long long bytes) {
    run_options o;
    o.file_size_limit = bytes;
    return o;
}

run_options memory_limited(unsigned long long bytes) {
    run_options o;
    o.address_space_limit = bytes;
    return o;
}

run_options closed(int fd) {
    run_options o;
    o.closed = {fd};
    return o;
}

run_options watched() {
    run_options o;
    o.watchdog_seconds = 60;
    return o;
}

const auto nothing = [](const scratch_dir&) {};

const files_case files_cases[] = {
    {"csv_is_the_weights_file",
     nothing,
     {"--csv", "peso50.txt"},
     {},
     2,
     "O arquivo de saida peso50.txt e o mesmo arquivo que a entrada peso50.txt.\n",
     true,
     prepared},
    {"csv_is_a_hard_link_to_the_benefits",
     [](const scratch_dir& d) {
         ASSERT_EQ(link(d.file("beneficio50.txt").c_str(), d.file("ligado.csv").c_str()), 0);
     },
     {"--csv", "ligado.csv"},
     {},
     2,
     "e o mesmo arquivo que a entrada beneficio50.txt",
     true,
     {"anterior.csv", "beneficio50.txt", "ligado.csv", "pasta", "peso50.txt"}},
    {"csv_is_a_link_to_an_instance_in_a_folder",
     [](const scratch_dir& d) {
         ASSERT_EQ(symlink("pasta/a.txt", d.file("atalho.csv").c_str()), 0);
     },
     {"--instance", "pasta", "--csv", "atalho.csv"},
     {},
     2,
     "e o mesmo arquivo que a entrada pasta/a.txt",
     true,
     {"anterior.csv", "atalho.csv", "beneficio50.txt", "pasta", "peso50.txt"}},
    {"csv_in_a_missing_folder",
     nothing,
     {"--csv", "falta/r.csv"},
     {},
     1,
     "O Arquivo falta/r.csv nao pode ser aberto (pasta inexistente).\n",
     true,
     prepared},
    {"csv_is_a_folder",
     nothing,
     {"--csv", "pasta"},
     {},
     1,
     "O arquivo de saida pasta e um diretorio.\n",
     true,
     prepared},
    {"csv_is_a_pipe_without_reader",
     [](const scratch_dir& d) { ASSERT_EQ(mkfifo(d.file("pipe").c_str(), 0644), 0); },
     {"--csv", "pipe"},
     watched(),
     1,
     "e um pipe sem leitor",
     true,
     {"anterior.csv", "beneficio50.txt", "pasta", "peso50.txt", "pipe"}},
    {"csv_over_the_size_limit",
     nothing,
     {"--runs", "200", "--csv", "anterior.csv"},
     size_limited(600),
     1,
     "Erro ao gravar o arquivo anterior.csv (limite de tamanho de arquivo excedido).\n",
     true,
     prepared},
    {"batch_too_large_for_the_memory_limit",
     nothing,
     {"--runs", "1000000", "--threads", "2", "--max-seconds", "5", "--csv", "anterior.csv"},
     memory_limited(100ull << 20),
     1,
     "memoria insuficiente para o lote: precisa de cerca de ",
     true,
     prepared,
     true},
    {"csv_replaces_the_previous_results",
     nothing,
     {"--csv", "anterior.csv"},
     {},
     0,
     "",
     false,
     {"anterior.csv", "anterior.csv.toml", "beneficio50.txt", "pasta", "peso50.txt"}},
    {"csv_to_the_null_device", nothing, {"--csv", "/dev/null"}, {}, 0, "", true, prepared},
    // A closed output is not wanted: the CSV gets its rows and nothing else.
    {"standard_output_closed", nothing, {"--csv", "anterior.csv"}, closed(STDOUT_FILENO), 0, "",
     false, prepared_and_study},
    {"standard_error_closed_with_progress",
     nothing,
     {"--progress", "--csv", "anterior.csv"},
     closed(STDERR_FILENO),
     0,
     "",
     false,
     prepared_and_study},
    {"generated_instance_over_the_size_limit",
     nothing,
     {"generate", "--items", "100000", "--output", "anterior.csv"},
     size_limited(4096),
     1,
     "Erro ao gravar o arquivo anterior.csv (limite de tamanho de arquivo excedido).\n",
     true,
     prepared},
    {"generated_instance_too_large_for_the_memory_limit",
     nothing,
     {"generate", "--items", "400000000", "--output", "anterior.csv"},
     memory_limited(400ull << 20),
     1,
     "mochila-experimentos: memoria insuficiente para alocar a instancia gerada\n",
     true,
     prepared,
     true},
};

class ProgramFiles : public testing::TestWithParam<files_case> {};

TEST_P(ProgramFiles, LeaveTheInputsThePreviousResultsAndNoTemporary) {
    const files_case& c = GetParam();
    if (c.needs_address_space && address_sanitizer) {
        GTEST_SKIP() << "RLIMIT_AS does not work with the address sanitizer";
    }
    scratch_dir dir;
    prepare(dir);
    c.setup(dir);
    std::vector<std::string> args = c.args;
    if (args[0] != "generate" && args[0] != "--instance") {
        args.insert(args.begin(), small_batch.begin(), small_batch.end());
    }
    program_result r = run_binary(MOCHILA_EXPERIMENTS_BINARY, args, dir, "", c.options);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (std::string(c.err).empty()) {
        EXPECT_EQ(r.err, "");
    } else {
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(r.err.substr(0, 22), "mochila-experimentos: ");
    }
    if (c.status == 2) {
        EXPECT_EQ(r.out, "") << "refused before anything runs";
    }
    expect_inputs_unchanged(dir);
    std::vector<std::string> after = folder_entries(dir.path());
    EXPECT_EQ(after, c.after) << "no temporary is left";
    if (c.previous_kept) {
        std::string now = dir.read("anterior.csv");
        EXPECT_TRUE(now == previous) << now.size() << " bytes: " << now.substr(0, 200);
    } else {
        std::vector<std::string> rows = split_lines(dir.read("anterior.csv"));
        ASSERT_EQ(rows.size(), 7u);
        EXPECT_EQ(rows[0].substr(0, 16), "method,seed,star");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramFiles, testing::ValuesIn(files_cases),
                         [](const testing::TestParamInfo<files_case>& info) {
                             return std::string(info.param.name);
                         });

// A path holding an escape and a line end, in the messages that show it:
// written \xHH, never raw, so that it neither drives the terminal nor forges
// a line of its own.
const std::string odd_path = "no\x1b[31mpe\nx";
const std::string odd_shown = "no\\x1b[31mpe\\x0ax";

struct shown_path_case {
    const char* name;
    bool path_is_a_file;  // else nothing is there
    bool menu;            // the menu program, which reports on standard output
    std::vector<std::string> args;  // odd_path stands for "@"
    std::string message;            // with odd_shown for "@"
};

void PrintTo(const shown_path_case& c, std::ostream* os) {
    *os << c.name;
}

std::string with_path(const std::string& text, const std::string& path) {
    std::string out;
    for (char ch : text) {
        out += ch == '@' ? path : std::string(1, ch);
    }
    return out;
}

const shown_path_case shown_path_cases[] = {
    {"csv", false, false, {"--csv", "@/a.csv"}, "O Arquivo @/a.csv nao pode ser aberto"},
    {"stats_csv", false, false, {"--stats-csv", "@/s.csv"}, "O Arquivo @/s.csv nao pode"},
    {"log", true, false, {"--log", "@/log"}, "A pasta @/log (--log) nao pode ser criada"},
    {"report", true, false, {"--report", "@/r"}, "A pasta @/r (--report) nao pode ser criada"},
    {"weights", false, false, {"--weights", "@"}, "O Arquivo @ nao pode ser aberto."},
    {"benefits", false, false, {"--benefits", "@"}, "O Arquivo @ nao pode ser aberto."},
    {"instance", false, false, {"--instance", "@"}, ": @: o arquivo nao pode ser aberto"},
    {"config", false, false, {"--config", "@"}, "O Arquivo @ (--config) nao pode ser aberto."},
    {"outputs_colliding", false, false, {"--csv", "@", "--stats-csv", "@"}, "('@' repetido)"},
    {"output_is_an_input", true, false, {"--csv", "@", "--weights", "@"}, "que a entrada @."},
    {"merge", false, false, {"merge", "@.csv"}, "merge: O Arquivo @.csv nao pode ser aberto."},
    {"merge_not_a_csv", true, false, {"merge", "@"}, "merge: @:1: o cabecalho nao e o do CSV"},
    {"menu", false, true, {"@"}, "@: o arquivo nao pode ser aberto"},
    {"menu_argument", false, true, {"@", "@"}, "mochila: argumento invalido: '@'"},
};

class ShownPaths : public testing::TestWithParam<shown_path_case> {};

TEST_P(ShownPaths, AreEscapedInTheMessages) {
    const shown_path_case& c = GetParam();
    scratch_dir dir;
    prepare(dir);
    if (c.path_is_a_file) {
        dir.write(odd_path, single_instance);
    }
    std::vector<std::string> args;
    for (const std::string& arg : c.args) {
        args.push_back(with_path(arg, odd_path));
    }
    if (!c.menu && args[0] != "merge" && args[0] != "--instance") {
        args.insert(args.begin(), small_batch.begin(), small_batch.end());
    }
    program_result r =
        run_binary(c.menu ? MOCHILA_BINARY : MOCHILA_EXPERIMENTS_BINARY, args, dir, "0\n");
    EXPECT_NE(r.status, 0);
    const std::string shown = r.out + r.err;
    EXPECT_NE(shown.find(with_path(c.message, odd_shown)), std::string::npos) << shown;
    EXPECT_EQ(shown.find('\x1b'), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(Messages, ShownPaths, testing::ValuesIn(shown_path_cases),
                         [](const testing::TestParamInfo<shown_path_case>& info) {
                             return std::string(info.param.name);
                         });

// --max-seconds: the runs that finished are written, marked incomplete, with
// status 3; each method got about as many runs before the deadline.
TEST(ProgramDeadline, WritesWhatFinishedMarkedIncompleteWithStatus3) {
    scratch_dir dir;
    prepare(dir);
    program_result r = run_binary(
        MOCHILA_EXPERIMENTS_BINARY,
        {"--items", "10", "--capacity", "15", "--methods", "vns,descida1", "--vns-time", "0.1",
         "--runs", "1000", "--threads", "2", "--max-seconds", "0.5", "--csv", "anterior.csv"},
        dir, "", watched());
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("mochila-experimentos: lote incompleto: o limite de 0.5 s "
                         "(--max-seconds) se esgotou com "),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("\nlote incompleto: "), std::string::npos) << r.out;
    std::vector<std::string> rows = split_lines(dir.read("anterior.csv"));
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].substr(0, 16), "method,seed,star");
    EXPECT_EQ(rows.back().substr(0, 19), "# lote incompleto: ");
    long long vns = 0;
    long long descent = 0;
    for (const std::string& row : rows) {
        vns += row.compare(0, 4, "vns,") == 0 ? 1 : 0;
        descent += row.compare(0, 9, "descida1,") == 0 ? 1 : 0;
    }
    EXPECT_GT(vns, 0);
    EXPECT_LT(vns, 1000);
    // Seed after seed, every method at each, in the order given.
    EXPECT_GE(vns - descent, 0);
    EXPECT_LE(vns - descent, 1);
    expect_inputs_unchanged(dir);
}

struct interrupt_case {
    const char* name;
    int signal;
    int status;
};

void PrintTo(const interrupt_case& c, std::ostream* os) {
    *os << c.name;
}

const interrupt_case interrupt_cases[] = {{"sigint", SIGINT, 130}, {"sigterm", SIGTERM, 143}};

class ProgramInterrupted : public testing::TestWithParam<interrupt_case> {};

// Killed while its runs go on (once its study file, made after the CSV's
// temporary and the journal, is there), the CSV half written in its
// temporary: the runs that finished stay in the journal, which the message
// names, beside the study file that resumes them.
TEST_P(ProgramInterrupted, RemovesTheTemporaryKeepsThePreviousResultsAndSaysSo) {
    scratch_dir dir;
    prepare(dir);
    signalled_run run = signal_experiments_when(
        dir,
        {"--items", "10", "--capacity", "15", "--methods", "vns", "--vns-time", "0.2", "--runs",
         "100", "--threads", "2", "--csv", "anterior.csv"},
        "anterior.csv.toml", GetParam().signal, 0.3);
    ASSERT_TRUE(run.signalled) << run.result.err;
    EXPECT_EQ(run.result.signal, 0) << "ended by the program, not the signal";
    EXPECT_EQ(run.result.status, GetParam().status);
    EXPECT_NE(run.result.err.find("mochila-experimentos: interrompido pelo sinal SIG"),
              std::string::npos)
        << run.result.err;
    EXPECT_NE(run.result.err.find(" execucoes concluidas estao em anterior.csv.journal "
                                  "(--resume as retoma)\n"),
              std::string::npos)
        << run.result.err;
    std::vector<std::string> left = prepared;
    left.insert(left.begin() + 1, {"anterior.csv.journal", "anterior.csv.toml"});
    EXPECT_EQ(folder_entries(dir.path()), left);
    EXPECT_EQ(dir.read("anterior.csv"), previous);
    expect_inputs_unchanged(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramInterrupted, testing::ValuesIn(interrupt_cases),
                         [](const testing::TestParamInfo<interrupt_case>& info) {
                             return std::string(info.param.name);
                         });

// Interrupted while the page's pictures are drawn: the drawing program (here a
// stand-in for gnuplot that starts a child of its own and writes a picture
// late) dies with the batch and writes nothing after it.
TEST(ProgramInterrupted, EndsTheChildrenItStarted) {
    scratch_dir dir;
    prepare(dir);
    ASSERT_EQ(mkdir_for_test(dir.file("bin")), 0);
    dir.write("bin/gnuplot",
              "#!/bin/sh\necho $$ > ../gnuplot.pid\nsleep 1\ntouch late.svg ../late.svg\n");
    ASSERT_EQ(chmod(dir.file("bin/gnuplot").c_str(), 0755), 0);
    run_options path;
    const char* inherited = std::getenv("PATH");
    path.environment = {{"PATH", dir.file("bin") + ":" + (inherited ? inherited : "/usr/bin:/bin")}};
    signalled_run run = signal_experiments_when(
        dir, {"--items", "10", "--capacity", "15", "--runs", "2", "--report", "pagina"},
        "gnuplot.pid", SIGTERM, 0.1, 60, path);
    ASSERT_TRUE(run.signalled) << run.result.err;
    EXPECT_EQ(run.result.status, 143) << run.result.err;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    pid_t drawer = static_cast<pid_t>(std::atoll(dir.read("gnuplot.pid").c_str()));
    ASSERT_GT(drawer, 0);
    EXPECT_TRUE(process_gone(drawer)) << "the drawing program outlived the batch";
    EXPECT_FALSE(dir.exists("late.svg"));
    EXPECT_FALSE(dir.exists("pagina/late.svg"));
}

// Off a terminal the progress shows only when asked, as plain lines; the
// last one counts every run.
TEST(ProgramProgress, PlainLinesOnlyWithTheOption) {
    scratch_dir dir;
    prepare(dir);
    program_result quiet = run_experiments_binary(dir, small_batch);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    std::vector<std::string> args = small_batch;
    args.push_back("--progress");
    program_result shown = run_experiments_binary(dir, args);
    EXPECT_EQ(shown.status, 0);
    std::vector<std::string> lines = split_lines(shown.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().substr(0, 46), "Execucoes: 6 de 6 concluidas, 0 em andamento, ");
    EXPECT_EQ(shown.err.find('\r'), std::string::npos);
}

// In a child whose address space is limited to what it uses now plus
// headroom: runs of the first descent on inst through the batch, reporting a
// failed allocation as the program does.
program_result batch_under_memory_limit(const std::function<instance()>& make, int runs,
                                        rlim_t headroom) {
    return run_in_child([&]() {
        instance inst = make();
        std::string status = read_text_file("/proc/self/status");
        std::size_t at = status.find("VmSize:");
        long long kilobytes = at == std::string::npos ? 0 : std::atoll(status.c_str() + at + 7);
        rlim_t bytes = static_cast<rlim_t>(kilobytes) * 1024 + headroom;
        struct rlimit limit = {bytes, bytes};
        setrlimit(RLIMIT_AS, &limit);
        return run_reporting_memory("mochila-experimentos", [&]() {
            batch_config config;
            config.all_methods = &builtin_methods();
            config.methods = {find_method(builtin_methods(), "descida1")};
            config.runs = runs;
            const method_descriptor* failed_method = nullptr;
            std::uint32_t failed_seed = 0;
            run_batch(inst, config, failed_method, failed_seed);
            return 0;
        });
    });
}

// A results table that cannot be allocated is one line and status 1.
TEST(BatchMemory, TableThatCannotBeAllocatedIsReportedWithoutAnAbort) {
    if (address_sanitizer) {
        GTEST_SKIP() << "RLIMIT_AS does not work with the address sanitizer";
    }
    program_result r = batch_under_memory_limit(
        []() {
            return make_instance({3, 5, 2}, {4, 6, 1}, 5);
        },
        200000000, 64u << 20);
    EXPECT_EQ(r.signal, 0) << "never an abort";
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "mochila-experimentos: memoria insuficiente para alocar a tabela de resultados\n");
}

// A run whose own vectors cannot be allocated, in a worker thread: one line
// and status 1, whichever allocation of the method meets the limit first.
TEST(BatchMemory, RunThatCannotAllocateItsVectorsIsReportedWithoutAnAbort) {
    if (address_sanitizer) {
        GTEST_SKIP() << "RLIMIT_AS does not work with the address sanitizer";
    }
    const int n = 16000000;
    // Room for the worker's stack and its allocator's arena to start, never for
    // a vector of n ints (64 MB).
    program_result r = batch_under_memory_limit(
        [&]() { return make_instance(std::vector<int>(n, 1), std::vector<int>(n, 1), n / 2); }, 1,
        48u << 20);
    EXPECT_EQ(r.signal, 0) << "never an abort";
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.substr(0, 42), "mochila-experimentos: memoria insuficiente") << r.err;
    EXPECT_EQ(split_lines(r.err).size(), 1u) << r.err;
}

}  // namespace

// Commands run as methods (--external), through the real batch program:
// commands that break the protocol in every way are failed runs, recorded
// with their status and message, killed when they overstay, and never hold
// the batch; good ones are in the table, the CSV and the log like any method.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/experiments_support.h"
#include "support/text.h"

namespace {

// 12 items; item 0 alone (benefit 10, weight 9) is worth 10, nothing is 0.
const char* const items =
    "12 40\n10 9\n7 5\n3 8\n12 11\n6 4\n9 9\n2 1\n15 14\n8 6\n5 7\n11 10\n4 2\n";
const char* const nothing = "000000000000";

class External : public ::testing::Test {
  protected:
    void SetUp() override { dir.write("items.txt", items); }

    // A command from a shell script's body; $dir is the scratch folder.
    std::string command(const std::string& name, const std::string& body) const {
        dir.write(name, "#!/bin/sh\ndir='" + dir.path() + "'\n" + body + "\n");
        chmod(dir.file(name).c_str(), 0755);
        return dir.file(name);
    }

    program_result batch(const std::string& script, std::vector<std::string> more) const {
        std::vector<std::string> args = {"--instance", dir.file("items.txt"),
                                         "--external", "cmd=" + script,
                                         "--methods", "descida1,cmd",
                                         "--csv", dir.file("runs.csv")};
        args.insert(args.end(), more.begin(), more.end());
        run_options options;
        options.watchdog_seconds = 60;
        return run_experiments_binary(dir, args, options);
    }

    std::vector<std::string> column(const std::string& name) const {
        std::vector<std::string> all = csv_column(dir.read("runs.csv"), name);
        std::vector<std::string> methods = csv_column(dir.read("runs.csv"), "method");
        std::vector<std::string> of_cmd;
        for (std::size_t i = 0; i < all.size(); i++) {
            if (methods[i] == "cmd") {
                of_cmd.push_back(all[i]);
            }
        }
        return of_cmd;
    }

    scratch_dir dir;
};

// A command that breaks the protocol, and what the batch records of it.
struct failing_case {
    const char* name;
    std::string body;
    std::vector<std::string> options;
    const char* status;
    const char* message;  // part of it
};

void PrintTo(const failing_case& c, std::ostream* os) {
    *os << c.name;
}

const std::string good_end = std::string("echo \"1 ") + nothing + "\"";

const failing_case failing_cases[] = {
    {"lies_about_its_objective", "echo '1 50'; " + good_end, {}, "wrong-claim",
     "a solucao final vale 0, nao 50"},
    {"exceeds_the_budget", "echo '1 0'; echo '9 " + std::string(nothing) + "'",
     {"--budget-evaluations", "5"}, "over-budget", "9 avaliacoes, acima do orcamento de 5"},
    {"improves_past_the_budget", "echo '7 0'; " + good_end, {"--budget-evaluations", "5"},
     "over-budget", "linha 1: 7 avaliacoes"},
    {"crashes", "echo '1 0'; kill -SEGV $$", {}, "exit-status",
     "saiu com status 139 (128 + o sinal 11, SIGSEGV)"},
    {"exits_other_than_0", "echo '1 0'; echo 'deu errado' >&2; exit 3", {}, "exit-status",
     "saiu com status 3: deu errado"},
    {"cannot_be_run", "exec /nao/existe", {}, "exit-status", "saiu com status 127"},
    {"hangs", "sleep 100", {"--external-time", "0.5"}, "timeout",
     "passou de 0.5 s (--external-time) e foi morto"},
    {"outlives_its_budget_in_seconds", "echo '1 0'; sleep 100", {"--budget-seconds", "0.2"},
     "timeout", "o que restava de --budget-seconds e 1 s de folga"},
    {"prints_garbage", "echo 'nada disso'; " + good_end, {}, "bad-output",
     "linha 1 nao e \"avaliacoes fo\": 'nada disso'"},
    {"prints_nothing", "exit 0", {}, "bad-output", "nenhuma linha na saida padrao"},
    {"prints_only_a_solution", good_end, {}, "bad-output", "nenhuma linha de melhora"},
    {"prints_a_solution_of_the_wrong_length", "echo '1 0'; echo '1 0101'", {}, "bad-output",
     "solucao de 4 itens, a instancia tem 12"},
    {"improves_without_improving", "echo '1 3'; echo '2 3'; " + good_end, {}, "bad-output",
     "linha 2: fo 3 nao melhora 3"},
    // Claims past 64 bits are read exactly, as a large instance's may be.
    {"lies_about_an_objective_past_64_bits",
     "echo '1 -1267650600228229401496703205376'; " + good_end, {}, "wrong-claim",
     "a solucao final vale 0, nao -1267650600228229401496703205376"},
    {"improves_without_improving_past_64_bits",
     "echo '1 -1267650600228229401496703205376'; echo '2 -1267650600228229401496703205377'; " +
         good_end,
     {}, "bad-output",
     "linha 2: fo -1267650600228229401496703205377 nao melhora -1267650600228229401496703205376"},
    {"claims_an_objective_past_128_bits",
     "echo '1 170141183460469231731687303715884105728'; " + good_end, {}, "bad-output",
     "linha 1 nao e \"avaliacoes fo\""},
    {"closes_its_output_early", "echo '1 0'; exec 1>&-; sleep 100", {"--external-time", "1"},
     "timeout", "passou de 1 s"},
    {"prints_without_end", "head -c 50000000 /dev/zero | tr '\\0' 1", {}, "bad-output",
     "bytes na saida padrao, ou uma linha de mais de 1048"},
};

class FailingCommand : public External, public ::testing::WithParamInterface<failing_case> {};

TEST_P(FailingCommand, IsAFailedRunKeptOutOfTheResults) {
    const failing_case& c = GetParam();
    std::vector<std::string> options = c.options;
    options.insert(options.end(), {"--runs", "2", "--threads", "2", "--stats", "--log",
                                   dir.file("log")});
    program_result r = batch(command("cmd.sh", c.body), options);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("aviso: 2 execucoes falharam"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("Execucoes que falharam, fora da tabela e das estatisticas: cmd 2 de 2"),
              std::string::npos)
        << r.out;
    for (const std::string& status : column("status")) {
        EXPECT_EQ(status, c.status);
    }
    for (const std::string& message : column("message")) {
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
    for (const std::string& fo : column("fo")) {
        EXPECT_EQ(fo, "");
    }
    // The other method's runs are whole, and the failed ones are in no log.
    EXPECT_EQ(csv_column(dir.read("runs.csv"), "status").front(), "ok");
    EXPECT_EQ(dir.read("log/trajectories.csv").find(",cmd,"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingCommand, ::testing::ValuesIn(failing_cases),
                         [](const ::testing::TestParamInfo<failing_case>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(External, ItsImprovementsAreItsTrajectoryAndItsSolutionIsRecomputed) {
    const std::string script = command("cmd.sh",
                                       "echo '1 0'\n"
                                       "echo '4 10'\n"
                                       "echo '6 100000000000'");
    program_result r = batch(script, {"--runs", "3", "--log", dir.file("log")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(column("status"), std::vector<std::string>(3, "ok"));
    EXPECT_EQ(column("fo"), std::vector<std::string>(3, "10"));
    EXPECT_EQ(column("peso"), std::vector<std::string>(3, "9"));
    EXPECT_EQ(column("evaluations"), std::vector<std::string>(3, "6"));
    // Each improvement line, then the run's end.
    std::vector<std::string> evaluations;
    std::vector<std::string> best;
    const std::string log = dir.read("log/trajectories.csv");
    std::vector<std::string> methods = csv_column(log, "method");
    std::vector<std::string> seeds = csv_column(log, "seed");
    for (std::size_t i = 0; i < methods.size(); i++) {
        if (methods[i] == "cmd" && seeds[i] == "1000") {
            evaluations.push_back(csv_column(log, "evaluations")[i]);
            best.push_back(csv_column(log, "best")[i]);
        }
    }
    EXPECT_EQ(evaluations, (std::vector<std::string>{"1", "4", "6"}));
    EXPECT_EQ(best, (std::vector<std::string>{"0", "10", "10"}));
    EXPECT_NE(r.out.find("\ncmd "), std::string::npos) << r.out;
}

TEST_F(External, GetsTheInstanceTheSeedTheBudgetAndItsParameters) {
    const std::string script =
        command("cmd.sh", "printf '%s\\n' \"$@\" > \"$dir/args.$4\"\n"
                          "cp \"$2\" \"$dir/instance.txt\"\n"
                          "echo '1 0'; echo '1 " + std::string(nothing) + "'");
    program_result r = batch(script, {"--runs", "1", "--seed", "77", "--budget-evaluations", "50",
                                      "--external-param", "cmd:rate=1.5", "--external-param",
                                      "cmd:mode=a b", "--cmd-rate", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("args.77"), "--instance\n" + split_lines(dir.read("args.77"))[1] +
                                       "\n--seed\n77\n--budget-evaluations\n50\n--rate\n2\n"
                                       "--mode\na b\n");
    // The instance as the single-file format has it, removed after the batch.
    EXPECT_EQ(split_lines(dir.read("instance.txt")), split_lines(items));
    struct stat info {};
    EXPECT_NE(stat(split_lines(dir.read("args.77"))[1].c_str(), &info), 0);
    // Its parameters are columns of the CSV, as the built-in methods' are.
    EXPECT_EQ(column("cmd_rate"), std::vector<std::string>{"2"});
    EXPECT_EQ(column("cmd_mode"), std::vector<std::string>{"a b"});
}

TEST_F(External, LeavesNothingOfItRunning) {
    // A child that keeps the output open after the command ended.
    const std::string script = command("cmd.sh",
                                       "sleep 100 & echo $! > \"$dir/child.$4\"\n"
                                       "echo '1 0'; echo '1 " + std::string(nothing) + "'");
    auto began = std::chrono::steady_clock::now();
    program_result r = batch(script, {"--runs", "2", "--threads", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30));
    EXPECT_EQ(column("status"), std::vector<std::string>(2, "ok"));
    for (const char* seed : {"1000", "1001"}) {
        int child = std::atoi(dir.read(std::string("child.") + seed).c_str());
        ASSERT_GT(child, 0);
        EXPECT_TRUE(process_gone(child)) << child;
    }
}

TEST_F(External, RunsSeveralAtOnceWithThreads) {
    // Each run waits for another to have started: only runs at the same time pass.
    const std::string script = command("cmd.sh",
                                       "touch \"$dir/started.$4\"\n"
                                       "for i in $(seq 100); do\n"
                                       "  [ $(ls \"$dir\" | grep -c '^started') -ge 2 ] && break\n"
                                       "  sleep 0.05\n"
                                       "done\n"
                                       "[ $(ls \"$dir\" | grep -c '^started') -ge 2 ] || exit 9\n"
                                       "echo '1 0'; echo '1 " + std::string(nothing) + "'");
    program_result r = batch(script, {"--runs", "2", "--threads", "2", "--methods", "cmd"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(column("status"), std::vector<std::string>(2, "ok"));
}

TEST_F(External, AnInterruptedBatchKillsItsCommands) {
    const std::string script =
        command("cmd.sh", "echo $$ > \"$dir/pid.$4\"; sleep 100; echo '1 0'");
    signalled_run run = signal_experiments_when(
        dir,
        {"--instance", dir.file("items.txt"), "--external", "cmd=" + script, "--methods", "cmd",
         "--runs", "2", "--threads", "2"},
        "pid.", SIGTERM, 0.2);
    ASSERT_TRUE(run.signalled);
    EXPECT_EQ(run.result.status, 143) << run.result.err;
    for (const std::string& name : folder_entries(dir.path())) {
        if (name.rfind("pid.", 0) == 0) {
            EXPECT_TRUE(process_gone(std::atoi(dir.read(name).c_str()))) << name;
        }
    }
}

// A batch with a method run elsewhere is reproducible when its command is,
// at any number of threads, and merges back from shards with its failures.
TEST_F(External, ShippedCommandsGiveTheSameRunsAtAnyThreadCountAndMergeBack) {
    const std::string examples = std::string(MOCHILA_DATA_DIR) + "/../examples/external/";
    auto run = [&](const std::vector<std::string>& more) {
        std::vector<std::string> args = {
            "--instance", dir.file("items.txt"), "--external",
            "greedy=" + examples + "restart_greedy.sh", "--external",
            "lies=" + command("lies.sh", "echo '1 50'; " + good_end), "--methods",
            "greedy,lies,sa", "--runs", "3", "--external-param", "greedy:restarts=20"};
        args.insert(args.end(), more.begin(), more.end());
        return run_experiments_binary(dir, args);
    };
    program_result one = run({"--threads", "1", "--csv", dir.file("one.csv")});
    program_result four = run({"--threads", "4", "--csv", dir.file("four.csv")});
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(four.status, 0) << four.err;
    EXPECT_EQ(table_without_times(one.out), table_without_times(four.out));
    // The page says so too.
    ASSERT_EQ(run({"--report", dir.file("page")}).status, 0);
    EXPECT_NE(dir.read("page/index.html").find("lies 3 de 3; fora das tabelas"), std::string::npos);
    for (const char* name : {"method", "seed", "fo", "peso", "evaluations", "status", "message"}) {
        EXPECT_EQ(csv_column(dir.read("one.csv"), name), csv_column(dir.read("four.csv"), name));
    }
    std::vector<std::string> merge = {"merge", "--external", "greedy=x", "--external", "lies=x",
                                      "--external-param", "greedy:restarts=20"};
    for (const char* shard : {"1/2", "2/2"}) {
        std::string file = dir.file(std::string("shard") + shard[0] + ".csv");
        ASSERT_EQ(run({"--shard", shard, "--csv", file}).status, 0);
        merge.push_back(file);
    }
    program_result merged = run_experiments_binary(dir, merge);
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(table_without_times(merged.out), table_without_times(one.out));
    // Shards whose study files name other commands are other batches.
    std::string study = dir.read("shard2.csv.toml");
    dir.write("shard2.csv.toml",
              study.replace(study.find("external-time = 60"), 18, "external-time = 30"));
    merged = run_experiments_binary(dir, merge);
    EXPECT_EQ(merged.status, 1);
    EXPECT_NE(merged.err.find("shard1.csv.toml diferem em external-time"), std::string::npos)
        << merged.err;

    // Interrupted after a failed run and resumed, the batch keeps its status
    // and message: the journal has them.
    std::vector<std::string> args = {"--instance",
                                     dir.file("items.txt"),
                                     "--external",
                                     "greedy=" + examples + "restart_greedy.sh",
                                     "--external",
                                     "lies=" + dir.file("lies.sh"),
                                     "--methods",
                                     "greedy,lies,sa",
                                     "--runs",
                                     "3",
                                     "--external-param",
                                     "greedy:restarts=20",
                                     "--threads",
                                     "1",
                                     "--csv",
                                     "r.csv"};
    signalled_run stopped = signal_experiments_once(
        dir, args,
        [&]() {
            return dir.exists("r.csv.journal") &&
                   dir.read("r.csv.journal").find("\nexecucao 3 lies ") != std::string::npos;
        },
        SIGTERM);
    ASSERT_TRUE(stopped.signalled) << stopped.result.err;
    args.push_back("--resume");
    program_result resumed = run_experiments_binary(dir, args);
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    for (const char* name : {"method", "seed", "fo", "peso", "evaluations", "status", "message"}) {
        EXPECT_EQ(csv_column(dir.read("r.csv"), name), csv_column(dir.read("one.csv"), name));
    }
}

// Bad declarations are refused before anything runs.
struct declaration_case {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

void PrintTo(const declaration_case& c, std::ostream* os) {
    *os << c.name;
}

const declaration_case declaration_cases[] = {
    {"no_command", {"--external", "cmd"}, "valor invalido para --external: 'cmd'"},
    {"a_comma_in_the_name", {"--external", "a,b=true"}, "valor invalido para --external: 'a,b=true'"},
    {"no_value", {"--external"}, "a opcao --external precisa de um valor"},
    {"a_name_twice", {"--external", "x=true", "--external", "x=false"},
     "metodo externo repetido: x"},
    {"a_built_in_name", {"--external", "sa=true"}, "metodo repetido na lista: sa"},
    {"a_parameter_of_no_command", {"--external-param", "y:k=1"},
     "valor invalido para --external-param: 'y:k=1'"},
    {"a_parameter_twice", {"--external", "x=true", "--external-param", "x:k=1", "--external-param",
                           "x:k=2"},
     "parametro repetido em --external-param: x:k"},
    {"no_time", {"--external-time", "0"}, "valor invalido para --external-time: '0'"},
};

class BadDeclaration : public ::testing::TestWithParam<declaration_case> {};

TEST_P(BadDeclaration, IsRefusedWithStatus2) {
    scratch_dir dir;
    program_result r = run_experiments_binary(dir, GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, BadDeclaration, ::testing::ValuesIn(declaration_cases),
                         [](const ::testing::TestParamInfo<declaration_case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

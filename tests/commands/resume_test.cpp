// The journal and --resume through the real binary and real signals: a batch
// interrupted anywhere keeps what finished, and --resume completes it into
// the CSV and the tables an uninterrupted batch gives, times apart; a journal
// of another batch is refused.
#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/experiments_support.h"
#include "support/test_support.h"
#include "support/text.h"

namespace {

// The run lines a journal holds now.
int journaled_runs(const scratch_dir& dir, const std::string& name) {
    if (!dir.exists(name)) {
        return -1;
    }
    int runs = 0;
    for (const std::string& line : split_lines(dir.read(name))) {
        runs += line.rfind("execucao ", 0) == 0 ? 1 : 0;
    }
    return runs;
}

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

class Resume : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        shared = new scratch_dir;
        for (const std::vector<std::string>& made :
             {std::vector<std::string>{"--items", "120", "--seed", "11", "--output", "a.txt"},
              std::vector<std::string>{"--family", "strongly-correlated", "--items", "90", "--seed",
                                       "12", "--output", "b.txt"}}) {
            program_result r =
                run_experiments_binary(*shared, with({"generate", "--range", "1000"}, made));
            ASSERT_EQ(r.status, 0) << r.err;
        }
        whole = new program_result(
            run_experiments_binary(*shared, with(batch, {"--csv", "whole.csv"})));
        ASSERT_EQ(whole->status, 0) << whole->err;
    }
    static void TearDownTestSuite() {
        delete whole;
        delete shared;
    }

    void SetUp() override {
        for (const char* name : {"a.txt", "b.txt", "whole.csv"}) {
            dir.write(name, shared->read(name));
        }
    }

    // Interrupts the batch once its journal holds `after` runs (a moment
    // later, so that the batch holds the journal it named).
    program_result interrupt(const std::vector<std::string>& args, int after, int signal = SIGINT,
                             const std::string& journal = "r.csv.journal") {
        signalled_run run = signal_experiments_once(
            dir, args, [&]() { return journaled_runs(dir, journal) >= after; }, signal, 0.002);
        EXPECT_TRUE(run.signalled) << "the batch ended first: " << run.result.err;
        return run.result;
    }

    // The CSV and the tables of the uninterrupted batch, times apart.
    void expect_whole(const program_result& resumed) {
        EXPECT_EQ(resumed.status, 0) << resumed.err;
        EXPECT_EQ(csv_without_times(dir.read("r.csv")), csv_without_times(dir.read("whole.csv")));
        EXPECT_EQ(table_without_times(resumed.out), table_without_times(whole->out));
        EXPECT_FALSE(dir.exists("r.csv.journal")) << "a complete batch leaves no journal";
    }

    // 2 instances x 3 methods x 10 seeds: 60 runs of a few milliseconds each.
    static inline const std::vector<std::string> batch = {
        "--instance", "a.txt", "--instance",   "b.txt", "--methods", "sa,tabu,grasp",
        "--runs",     "10",    "--sa-cooling", "0.998", "--threads", "3"};
    static inline scratch_dir* shared = nullptr;
    static inline program_result* whole = nullptr;
    scratch_dir dir;
};

struct interrupt_point {
    const char* name;
    int after;  // runs in the journal when the signal is sent
    int signal;
    int status;
};

void PrintTo(const interrupt_point& p, std::ostream* os) {
    *os << p.name;
}

// Before the first run, within the first instance, on its last runs, early in
// the second and just before the end; by SIGINT and SIGTERM.
const interrupt_point interrupt_points[] = {
    {"before_any_run", 0, SIGINT, 130},   {"first_run", 1, SIGTERM, 143},
    {"first_instance", 13, SIGINT, 130},  {"end_of_first_instance", 29, SIGTERM, 143},
    {"second_instance", 37, SIGINT, 130}, {"last_runs", 54, SIGTERM, 143},
};

class ResumeAfter : public Resume, public ::testing::WithParamInterface<interrupt_point> {};

TEST_P(ResumeAfter, AnInterruptGivesTheUninterruptedBatch) {
    const interrupt_point& point = GetParam();
    std::vector<std::string> args = with(batch, {"--csv", "r.csv"});
    program_result stopped = interrupt(args, point.after, point.signal);
    EXPECT_EQ(stopped.status, point.status) << stopped.err;
    int kept = journaled_runs(dir, "r.csv.journal");
    ASSERT_GE(kept, point.after);
    EXPECT_NE(stopped.err.find(" execucoes concluidas estao em r.csv.journal (--resume as retoma)"),
              std::string::npos)
        << stopped.err;
    EXPECT_FALSE(dir.exists("r.csv")) << "no CSV until the batch completes";

    program_result resumed = run_experiments_binary(dir, with(args, {"--resume"}));
    EXPECT_NE(resumed.err.find("retomando r.csv.journal: "), std::string::npos) << resumed.err;
    expect_whole(resumed);
}

INSTANTIATE_TEST_SUITE_P(Points, ResumeAfter, ::testing::ValuesIn(interrupt_points),
                         [](const ::testing::TestParamInfo<interrupt_point>& info) {
                             return std::string(info.param.name);
                         });

// Interrupted, resumed and interrupted again: the second journal holds both.
TEST_F(Resume, TwiceInterruptedStillGivesTheWholeBatch) {
    std::vector<std::string> args = with(batch, {"--csv", "r.csv"});
    interrupt(args, 10);
    int first = journaled_runs(dir, "r.csv.journal");
    interrupt(with(args, {"--resume"}), first + 15);
    EXPECT_GE(journaled_runs(dir, "r.csv.journal"), first + 15);
    expect_whole(run_experiments_binary(dir, with(args, {"--resume", "--threads", "1"})));
}

// The interrupted batch leaves its study file beside its journal: --config on
// it with --resume completes the batch without its command line.
TEST_F(Resume, ItsStudyFileResumesIt) {
    interrupt(with(batch, {"--csv", "r.csv"}), 25, SIGTERM);
    ASSERT_TRUE(dir.exists("r.csv.toml"));
    program_result resumed = run_experiments_binary(dir, {"--config", "r.csv.toml", "--resume"});
    EXPECT_NE(resumed.err.find("retomando r.csv.journal: "), std::string::npos) << resumed.err;
    expect_whole(resumed);
}

// A batch its deadline stopped keeps its journal, and --resume completes it.
TEST_F(Resume, CompletesABatchItsDeadlineStopped) {
    std::vector<std::string> args = with(batch, {"--csv", "r.csv"});
    program_result cut =
        run_experiments_binary(dir, with(args, {"--threads", "1", "--max-seconds", "0.2"}));
    ASSERT_EQ(cut.status, 3) << cut.err;
    ASSERT_TRUE(dir.exists("r.csv.journal"));
    expect_whole(run_experiments_binary(dir, with(args, {"--resume"})));
}

// A line cut by a crash is dropped and its run made again.
TEST_F(Resume, ALineCutShortIsRunAgain) {
    std::vector<std::string> args = with(batch, {"--csv", "r.csv"});
    interrupt(args, 20);
    std::string journal = dir.read("r.csv.journal");
    dir.write("r.csv.journal", journal + "execucao 59 grasp 1009 12");
    expect_whole(run_experiments_binary(dir, with(args, {"--resume"})));
}

// A shard resumes on its own, and the merge of all shards is the whole batch.
TEST_F(Resume, AShardResumesAndMergesIntoTheWholeBatch) {
    std::vector<std::string> files = {"merge", "--csv", "r.csv"};
    for (int i = 1; i <= 3; i++) {
        std::string file = "shard-" + std::to_string(i) + ".csv";
        std::vector<std::string> args =
            with(batch, {"--shard", std::to_string(i) + "/3", "--csv", file});
        if (i == 2) {
            signalled_run run = signal_experiments_once(
                dir, args, [&]() { return journaled_runs(dir, file + ".journal") >= 6; }, SIGTERM);
            ASSERT_TRUE(run.signalled);
            args.push_back("--resume");
        }
        program_result r = run_experiments_binary(dir, args);
        ASSERT_EQ(r.status, 0) << r.err;
        files.push_back(file);
    }
    program_result merged = run_experiments_binary(dir, files);
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(csv_without_times(dir.read("r.csv")), csv_without_times(dir.read("whole.csv")));
    EXPECT_EQ(table_without_times(merged.out), table_without_times(whole->out));
}

// Without a CSV the journal sits beside the log folder, and the resumed log
// is the uninterrupted one's.
TEST_F(Resume, WithTheLogAloneTheJournalIsBesideItsFolder) {
    program_result stopped = interrupt(with(batch, {"--log", "L/"}), 20, SIGTERM, "L.journal");
    EXPECT_NE(stopped.err.find(" execucoes concluidas estao em L.journal"), std::string::npos)
        << stopped.err;
    program_result resumed = run_experiments_binary(dir, with(batch, {"--log", "L/", "--resume"}));
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_FALSE(dir.exists("L.journal"));
    program_result once = run_experiments_binary(dir, with(batch, {"--log", "W"}));
    ASSERT_EQ(once.status, 0) << once.err;
    EXPECT_EQ(csv_without_times(dir.read("L/trajectories.csv")),
              csv_without_times(dir.read("W/trajectories.csv")));
    EXPECT_EQ(table_without_times(resumed.out), table_without_times(once.out));
    EXPECT_NE(dir.read("L.toml").find("log = \"L/\""), std::string::npos) << dir.read("L.toml");
}

struct refused_resume {
    const char* name;
    std::vector<std::string> more;  // after the batch's arguments and --csv r.csv
    void (*change)(const scratch_dir& dir);
    int status;
    const char* message;
};

void PrintTo(const refused_resume& c, std::ostream* os) {
    *os << c.name;
}

void unchanged(const scratch_dir&) {}

const refused_resume refused_resumes[] = {
    {"a_new_batch_over_the_journal",
     {},
     unchanged,
     2,
     "ha o diario r.csv.journal, de um lote que nao terminou ("},
    {"other_runs",
     {"--resume", "--runs", "9"},
     unchanged,
     2,
     "--resume: o diario r.csv.journal e de outro lote: runs = 10 nele, runs = 9 agora"},
    {"other_parameter",
     {"--resume", "--sa-cooling", "0.9"},
     unchanged,
     2,
     "sa-cooling = 0.998 nele, sa-cooling = 0.9 agora"},
    {"a_budget_added",
     {"--resume", "--budget-evaluations", "5000"},
     unchanged,
     2,
     "budget-evaluations = 5000 agora, ausente nele"},
    {"other_start",
     {"--resume", "--start", "aleatoria"},
     unchanged,
     2,
     "start = \"gulosa\" nele, start = \"aleatoria\" agora"},
    {"another_shard",
     {"--resume", "--shard", "1/2"},
     unchanged,
     2,
     "shard = \"1/1\" nele, shard = \"1/2\" agora"},
    {"trajectories_it_lacks",
     {"--resume", "--log", "L"},
     unchanged,
     2,
     "nao tem as trajetorias das execucoes"},
    {"an_instance_changed",
     {"--resume"},
     [](const scratch_dir& d) { d.write("b.txt", d.read("a.txt")); },
     2,
     "a instancia b.txt mudou desde que ele foi gravado"},
    {"a_damaged_header",
     {"--resume"},
     [](const scratch_dir& d) {
         std::string journal = d.read("r.csv.journal");
         journal[journal.find("runs = 10") + 7] = '9';
         d.write("r.csv.journal", journal);
     },
     1,
     "nao e o cabecalho de um diario de mochila-experimentos"},
    {"no_file_to_sit_beside",
     {"--resume", "--csv", "/dev/null"},
     unchanged,
     2,
     "--resume retoma o diario que fica ao lado do CSV"},
};

class RefusedResume : public Resume, public ::testing::WithParamInterface<refused_resume> {};

TEST_P(RefusedResume, LeavesTheJournalAsItWas) {
    const refused_resume& c = GetParam();
    std::vector<std::string> args = with(batch, {"--csv", "r.csv"});
    interrupt(args, 5);
    c.change(dir);
    std::string journal = dir.read("r.csv.journal");
    program_result r = run_experiments_binary(dir, with(args, c.more));
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "refused before any run";
    EXPECT_EQ(dir.read("r.csv.journal"), journal);
    EXPECT_FALSE(dir.exists("r.csv"));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedResume, ::testing::ValuesIn(refused_resumes),
                         [](const ::testing::TestParamInfo<refused_resume>& info) {
                             return std::string(info.param.name);
                         });

// With nothing to resume the batch runs whole, and says so.
TEST_F(Resume, WithoutAJournalRunsTheWholeBatch) {
    program_result r = run_experiments_binary(dir, with(batch, {"--csv", "r.csv", "--resume"}));
    EXPECT_NE(r.err.find("aviso: --resume sem o diario r.csv.journal: o lote executa inteiro"),
              std::string::npos)
        << r.err;
    expect_whole(r);
}

}  // namespace

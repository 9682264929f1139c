// An output added from outside: its maker given to the batch program's entry
// after the built-in ones. Its option is in --help and its destination is
// checked against the others'; it is driven through every step, in order,
// after the built-in outputs; and a batch that fails leaves nothing of it.
#include "commands/extra_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "methods/builtin_methods.h"
#include "support/experiments_support.h"

namespace {

class ExtraOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        // Every item fits the first (optimum 9); the second holds two of three (7).
        dir.write("a.txt", "2 10\n5 3\n4 2\n");
        dir.write("b.txt", "3 4\n5 3\n4 2\n3 2\n");
    }

    program_result batch(std::vector<std::string> more) const {
        std::vector<std::string> args = {"--instance", "a.txt",         "--instance", "b.txt",
                                         "--methods",  "descida1,tabu", "--runs",     "2"};
        args.insert(args.end(), more.begin(), more.end());
        return run_batch_program(parts, dir, args);
    }

    scratch_dir dir;
    const output_list outputs = with_event_log();
    const program_parts parts{builtin_methods(), builtin_formats(), outputs};
};

TEST_F(ExtraOutput, IsInTheHelp) {
    program_result help = run_batch_program(parts, dir, {"--help"});
    ASSERT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("  --events ARQUIVO    grava uma linha por passo do lote\n"),
              std::string::npos)
        << help.out;
    EXPECT_EQ(run_batch_program(builtin_methods(), dir, {"--help"}).out.find("--events"),
              std::string::npos);
}

TEST_F(ExtraOutput, IsDrivenThroughEveryStepInOrder) {
    program_result r = batch({"--events", "events.txt", "--csv", "runs.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("events.txt"),
              "open 2\n"
              "begin a.txt 9\n"
              "done a.txt 4 complete\n"
              "begin b.txt 7\n"
              "done b.txt 4 complete\n"
              "finish\n"
              "commit\n");
}

TEST_F(ExtraOutput, LeavesNothingWhenTheBatchFails) {
    // The log's folder is a file: the batch is refused before its runs.
    dir.write("L", "");
    program_result r = batch({"--events", "events.txt", "--log", "L"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(folder_entries(dir.path()), (std::vector<std::string>{"L", "a.txt", "b.txt"}));
}

TEST_F(ExtraOutput, ItsFileIsCheckedAgainstTheOthers) {
    program_result r = batch({"--events", "runs.csv", "--csv", "runs.csv"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--csv e --events precisam de arquivos diferentes ('runs.csv' repetido)"),
              std::string::npos)
        << r.err;
}

}  // namespace

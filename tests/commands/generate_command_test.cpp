// mochila-experimentos generate, through the real binary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "instances/generator.h"
#include "instances/single_file.h"
#include "support/experiments_support.h"
#include "support/test_support.h"

namespace {

// Builds the expected text in this process from the same values the command line carries, then
// compares it with the binary's output character for character. A value changed in params must
// change in args too, or the two instances differ.
TEST(GenerateCommand, WritesTheGeneratorsInstanceToStandardOutputOrAFile) {
    generator_params params;
    params.family = instance_family::strongly_correlated;
    params.n = 40;
    params.range = 1000;
    params.index = 3;
    params.of = 100;
    params.seed = 7;
    const std::string expected = single_file_text(generate_instance(params));
    const std::vector<std::string> args = {"generate", "--family", "strongly-correlated",
                                           "--items",  "40",       "--range",
                                           "1000",     "--index",  "3",
                                           "--of",     "100",      "--seed",
                                           "7"};
    scratch_dir dir;
    program_result out = run_experiments_binary(dir, args);
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.err, "");
    EXPECT_EQ(out.out, expected);

    // The same arguments plus --output: the instance moves to the file whole, and standard output
    // must stay empty.
    std::vector<std::string> to_file = args;
    to_file.insert(to_file.end(), {"--output", "g.txt"});
    program_result file = run_experiments_binary(dir, to_file);
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_EQ(file.out, "");
    EXPECT_EQ(dir.read("g.txt"), expected);

    // What it writes, the batch reads.
    program_result batch =
        run_experiments_binary(dir, {"--instance", "g.txt", "--optimum-only"});
    EXPECT_EQ(batch.status, 0) << batch.err;
    // The 30 characters end inside the word after "40 itens, ", so the check covers the file name
    // and item count but not the capacity text.
    EXPECT_EQ(split_lines(batch.out)[0].substr(0, 30), "Instancia: g.txt, 40 itens, ca");
}

// Each case runs in its own folder and must end with status 2, nothing on standard output and a
// message that opens with the program's name. The last two put a batch option before and after the
// word generate, since either order is refused.
TEST(GenerateCommand, BadValuesAndBatchOptionsAreRefusedWithStatus2) {
    const std::vector<std::vector<std::string>> cases = {
        {"generate", "--family", "correlated"},
        {"generate", "--index", "5", "--of", "4"},
        {"generate", "--family", "subset-sum", "--range", "0"},
        // What the instance readers refuse: one item.
        {"generate", "--items", "1"},
        {"--runs", "3", "generate"},
        {"generate", "--runs", "3"},
    };
    for (const std::vector<std::string>& args : cases) {
        scratch_dir dir;
        program_result r = run_experiments_binary(dir, args);
        // The label is the second argument, so each case needs at least two; for the one starting
        // with --runs it prints "3".
        EXPECT_EQ(r.status, 2) << args[1];
        EXPECT_EQ(r.out, "") << args[1];
        EXPECT_EQ(r.err.rfind("mochila-experimentos: ", 0), 0u) << r.err;
    }
}

// Values whose instance needs 128-bit objective arithmetic, just past and
// just within 64 bits (a capacity near the weight sum leaves little excess to
// penalise), are written, and the batch runs every method on them.
TEST(GenerateCommand, WritesWhatTheReadersTakePastSixtyFourBits) {
    scratch_dir dir;
    // Index 1 is the case past 64 bits; index 100 brings the capacity near the weight sum and
    // stays within them.
    for (const char* index : {"1", "100"}) {
        program_result written = run_experiments_binary(
            dir, {"generate", "--items", "10", "--range", "2000000000", "--index", index,
                  "--output", "g.txt"});
        // Stops here on failure, because on the second pass the g.txt of index 1 is still in the
        // folder and the batch would read that one instead.
        ASSERT_EQ(written.status, 0) << written.err;
        program_result batch = run_experiments_binary(dir, {"--instance", "g.txt", "--runs", "2"});
        EXPECT_EQ(batch.status, 0) << batch.err;
    }
}

TEST(GenerateCommand, HelpStatesTheFormulas) {
    scratch_dir dir;
    program_result r = run_experiments_binary(dir, {"generate", "--help"});
    EXPECT_EQ(r.status, 0);
    // Searched as exact text, so a formula broken across two help lines would not be found.
    for (const char* formula :
         {"p = U(1, R)", "p = U(max(1, w - R/10), w + R/10)", "p = w + R/10", "w = p + R/10",
          "p = U(w + R/10 - R/500, w + R/10 + R/500)", "p = w.",
          "w = U(100000, 100100), p = U(1, 1000)", "C = floor(h / (H + 1) * W)"}) {
        EXPECT_NE(r.out.find(formula), std::string::npos) << formula;
    }
    for (const std::string& line : split_lines(r.out)) {
        // size() counts bytes, so a character of several bytes in UTF-8 uses up more than one of
        // the 80.
        EXPECT_LE(line.size(), 80u) << line;
    }
}

}  // namespace

/*
 * Checks how start_up turns two text files into a loaded instance and an empty run state, and how
 * it gives up on files it cannot use. A helper calls it and reports -1 for a normal return or the
 * exit status otherwise, so a failed start does not end the test program. The tests write their
 * files into a scratch directory and open a console capture before the call, then compare the
 * captured text with the expected message. Success has to be silent; failure prints one message
 * and ends with status 1.
 */
#include "console/start_up.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/test_support.h"

namespace {

// Runs start_up on the two files of dir, with the console the caller
// captures, and returns the exit status it ended with, or -1 when it returned
// normally.
int start_up_status(const scratch_dir& dir, instance& inst, run_state& state, int n = 5,
                    long long capacity = 10) {
    // The lambda's own return is reached only if start_up comes back, and -1 lies outside the exit
    // statuses, so even an exit with status 0 would be told apart from a normal return.
    return run_to_status([&]() {
        start_up(inst, state, dir.file("peso50.txt").c_str(), dir.file("beneficio50.txt").c_str(),
                 n, capacity);
        return -1;
    });
}

// The file lengths differ from n = 5 on purpose. Three weights are padded with zeros to five,
// while the sixth benefit, 11, is dropped. The penalty of 12 is the sum of the weights, 3 + 4 + 5.
TEST(StartUp, LoadsTheInstanceAndTheEmptyRunState) {
    scratch_dir dir;
    dir.write_instance({3, 4, 5}, {6, 7, 8, 9, 10, 11});
    instance inst;
    run_state state;
    console_capture console;
    ASSERT_EQ(start_up_status(dir, inst, state), -1);
    EXPECT_EQ(inst.weights, (std::vector<int>{3, 4, 5, 0, 0}));
    EXPECT_EQ(inst.benefits, (std::vector<int>{6, 7, 8, 9, 10}));
    EXPECT_EQ(inst.penalty, 12);
    EXPECT_EQ(state.s.size(), 5u);
    EXPECT_EQ(state.grasp_best.size(), 5u);
    // This is -(2^63 - 1), the mark of a best not yet recorded; zero would not do, since an
    // objective may be negative.
    EXPECT_EQ(state.grasp_best_fo, -9223372036854775807LL);
    EXPECT_EQ(state.fo, 0);
    EXPECT_EQ(state.peso, 0);
    EXPECT_EQ(state.inviabilidade, 0);
    EXPECT_EQ(console.output(), "");
}

struct failure_case {
    const char* name;
    const char* weights;   // nullptr: the file is missing
    const char* benefits;  // nullptr: the file is missing
    const char* message;   // %s stands for the directory
};

void PrintTo(const failure_case& c, std::ostream* os) {
    *os << c.name;
}

// The first row leaves both files missing and the last makes both invalid, yet their messages name
// the weights file, which fixes the order of the checks. In huge_benefit, 3000000000 is above the
// largest int, 2147483647.
const failure_case failure_cases[] = {
    {"weights_missing", nullptr, nullptr, "O Arquivo %s/peso50.txt nao pode ser aberto.\n"},
    {"benefits_missing", "1 2\n", nullptr, "O Arquivo %s/beneficio50.txt nao pode ser aberto.\n"},
    {"negative_weight", "1 -2\n", "1 2\n", "O Arquivo %s/peso50.txt contem valor invalido.\n"},
    {"huge_benefit", "1 2\n", "1 3000000000\n",
     "O Arquivo %s/beneficio50.txt contem valor invalido.\n"},
    {"both_invalid_names_weights_first", "-1\n", "-1\n",
     "O Arquivo %s/peso50.txt contem valor invalido.\n"},
};

class StartUpFailure : public testing::TestWithParam<failure_case> {};

TEST_P(StartUpFailure, PrintsItsMessagePausesOnceAndEndsWithStatusOne) {
    const failure_case& c = GetParam();
    scratch_dir dir;
    if (c.weights != nullptr) {
        dir.write("peso50.txt", c.weights);
    }
    if (c.benefits != nullptr) {
        dir.write("beneficio50.txt", c.benefits);
    }
    instance inst;
    run_state state;
    // Two characters are supplied so that the pauses can be counted: one pause takes the a and
    // leaves b, none would leave ab, and two would leave nothing.
    console_capture console("ab");
    EXPECT_EQ(start_up_status(dir, inst, state), 1);
    std::string expected = c.message;
    if (expected.find("%s") != std::string::npos) {
        expected.replace(expected.find("%s"), 2, dir.path());
    }
    EXPECT_EQ(console.output(), expected);
    EXPECT_EQ(console.remaining_input(), "b");
}

INSTANTIATE_TEST_SUITE_P(Instances, StartUpFailure, testing::ValuesIn(failure_cases),
                         [](const testing::TestParamInfo<failure_case>& info) {
                             return std::string(info.param.name);
                         });

// An instance within 64 bits runs in them; one past them, in 128 bits, its
// start-up silent as for any other.
TEST(StartUp, ChoosesTheArithmeticTheInstanceNeeds) {
    const struct {
        const char* name;
        const char* weights;
        const char* benefits;
        arithmetic_width width;
    } cases[] = {
        // 3037000504 * (3037000504 - 10) + 5928526831 = 2^63 - 1 still fits.
        {"the_largest_that_fits", "2147483647 889516857\n", "2147483647 2147483647 1633559537\n",
         arithmetic_width::bits_64},
        // One more: 2^63.
        {"one_past_it", "2147483647 889516857\n", "2147483647 2147483647 1633559538\n",
         arithmetic_width::bits_128},
        // W * (W - C) would overflow 64 bits itself.
        {"square_beyond_64_bits", "2147483647 2147483647 2147483647 2147483647 2147483647\n",
         "1\n", arithmetic_width::bits_128},
        {"weights_sum_beyond_int", "2147483647 2147483647\n", "1\n", arithmetic_width::bits_128},
    };
    // The capacity is the helper's default of 10. For weights_sum_beyond_int, W is 4294967294, so
    // W * (W - 10) is about 1.8 * 10^19, past the 64-bit limit of about 9.2 * 10^18.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scratch_dir dir;
        dir.write("peso50.txt", c.weights);
        dir.write("beneficio50.txt", c.benefits);
        instance inst;
        run_state state;
        console_capture console;
        EXPECT_EQ(start_up_status(dir, inst, state), -1);
        EXPECT_EQ(inst.width, c.width);
        EXPECT_EQ(console.output(), "");
    }
}

TEST(StartUp, AnInstancePathThatIsADirectoryCannotBeOpened) {
    scratch_dir dir;
    dir.write("beneficio50.txt", "1\n");
    // On Linux a directory can be opened for reading and fails only when it is read, so a
    // successful open is not enough to accept the path. The benefits file is valid, leaving the
    // weights path as the one cause.
    ASSERT_EQ(mkdir_for_test(dir.file("peso50.txt")), 0);
    instance inst;
    run_state state;
    console_capture console;
    EXPECT_EQ(start_up_status(dir, inst, state), 1);
    EXPECT_EQ(console.output(), "O Arquivo " + dir.path() + "/peso50.txt nao pode ser aberto.\n");
}

}  // namespace

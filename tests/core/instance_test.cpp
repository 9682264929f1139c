#include "core/instance.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <ostream>

#include "core/io.h"
#include "core/run_context.h"
#include "core/solution.h"
#include "local_search/descent_2_optimal.h"
#include "support/test_support.h"

namespace {

struct read_case {
    const char* name;
    std::string contents;
    std::vector<int> expected;  // the first five entries after reading
    bool valid;
};

void PrintTo(const read_case& c, std::ostream* os) {
    *os << c.name;
}

const read_case read_cases[] = {
    {"short_file_leaves_zeros", "4 5\n", {4, 5, 0, 0, 0}, true},
    {"long_file_keeps_the_first_n", "1 2 3 4 5 6 7\n", {1, 2, 3, 4, 5}, true},
    {"trailing_line_end", "1\n2\n3\n", {1, 2, 3, 0, 0}, true},
    {"no_final_line_end", "1\n2\n3", {1, 2, 3, 0, 0}, true},
    {"crlf_line_ends", "1\r\n2\r\n3\r\n", {1, 2, 3, 0, 0}, true},
    {"any_white_space", " \t1\n\n 2\t3 ", {1, 2, 3, 0, 0}, true},
    {"junk_stops_reading", "1 2 x 4\n", {1, 2, 0, 0, 0}, true},
    {"junk_glued_to_a_number", "1 2x 4\n", {1, 2, 0, 0, 0}, true},
    {"decimal_point_stops_reading", "1 2.5 4\n", {1, 2, 0, 0, 0}, true},
    {"lone_sign_stops_reading", "1 - 4\n", {1, 0, 0, 0, 0}, true},
    {"explicit_plus_sign", "+7 +0\n", {7, 0, 0, 0, 0}, true},
    {"minus_zero_is_zero", "-0 3\n", {0, 3, 0, 0, 0}, true},
    {"empty_file", "", {0, 0, 0, 0, 0}, true},
    {"largest_int", "2147483647\n", {2147483647, 0, 0, 0, 0}, true},
    {"negative_value", "1 -3 4\n", {1, 0, 4, 0, 0}, false},
    {"beyond_int", "1 2147483648 4\n", {1, 0, 4, 0, 0}, false},
    {"far_beyond_int", "99999999999999999999999 1\n", {0, 1, 0, 0, 0}, false},
};

class ReadVectorFile : public testing::TestWithParam<read_case> {};

TEST_P(ReadVectorFile, ReadsAsTheFileFormatSays) {
    const read_case& c = GetParam();
    scratch_dir dir;
    dir.write("v.txt", c.contents);
    std::vector<int> v(5, 0);
    console_capture console;
    EXPECT_EQ(read_vector_file(dir.file("v.txt").c_str(), v, 5),
              c.valid ? vector_file_status::ok : vector_file_status::invalid_value);
    if (c.valid) {
        EXPECT_EQ(v, c.expected);
    }
    EXPECT_EQ(console.output(), "");
}

INSTANTIATE_TEST_SUITE_P(Files, ReadVectorFile, testing::ValuesIn(read_cases),
                         [](const testing::TestParamInfo<read_case>& info) {
                             return std::string(info.param.name);
                         });

// Runs start_up on the two files of dir, with the console the caller
// captures, and returns the exit status it ended with, or -1 when it returned
// normally.
int start_up_status(const scratch_dir& dir, instance& inst, run_state& state, int n = 5,
                    long long capacity = 10) {
    return run_to_status([&]() {
        start_up(inst, state, dir.file("peso50.txt").c_str(), dir.file("beneficio50.txt").c_str(),
                 n, capacity);
        return -1;
    });
}

// The shared test instances are built this way, and the tests' own evaluation
// sums the weights afresh rather than trusting this penalty.
TEST(MakeInstance, TakesNFromTheWeightsAndThePenaltyAsTheirSum) {
    instance inst = make_instance({3, 0, 7}, {1, 2, 3}, 5);
    EXPECT_EQ(inst.n, 3);
    EXPECT_EQ(inst.capacity, 5);
    EXPECT_EQ(inst.penalty, 10);
    EXPECT_EQ(inst.weights, (std::vector<int>{3, 0, 7}));
    EXPECT_EQ(inst.benefits, (std::vector<int>{1, 2, 3}));
}

TEST(MakeInstance, RefusesVectorsOfTwoLengths) {
    EXPECT_THROW(make_instance({3, 0, 7}, {1, 2}, 5), std::invalid_argument);
}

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

const failure_case failure_cases[] = {
    {"weights_missing", nullptr, nullptr, "O Arquivo %s/peso50.txt nao pode ser aberto.\n"},
    {"benefits_missing", "1 2\n", nullptr, "O Arquivo %s/beneficio50.txt nao pode ser aberto.\n"},
    {"negative_weight", "1 -2\n", "1 2\n", "O Arquivo %s/peso50.txt contem valor invalido.\n"},
    {"huge_benefit", "1 2\n", "1 3000000000\n",
     "O Arquivo %s/beneficio50.txt contem valor invalido.\n"},
    {"both_invalid_names_weights_first", "-1\n", "-1\n",
     "O Arquivo %s/peso50.txt contem valor invalido.\n"},
    // W = 3037000504 over a capacity of 10: W * (W - 10) + B is 2^63, one past
    // the largest value of 64 bits.
    {"objective_overflows", "2147483647 889516857\n", "2147483647 2147483647 1633559538\n",
     "Instancia grande demais para aritmetica de 64 bits.\n"},
    // W * (W - C) would overflow 64 bits itself; the guard must not.
    {"square_beyond_64_bits", "2147483647 2147483647 2147483647 2147483647 2147483647\n", "1\n",
     "Instancia grande demais para aritmetica de 64 bits.\n"},
    {"weights_sum_beyond_int", "2147483647 2147483647\n", "1\n",
     "Instancia grande demais para aritmetica de 64 bits.\n"},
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

TEST(StartUp, AcceptsTheLargestInstanceThatFits) {
    // 3037000504 * (3037000504 - 10) + 5928526831 = 2^63 - 1 still fits.
    scratch_dir dir;
    dir.write("peso50.txt", "2147483647 889516857\n");
    dir.write("beneficio50.txt", "2147483647 2147483647 1633559537\n");
    instance inst;
    run_state state;
    console_capture console;
    EXPECT_EQ(start_up_status(dir, inst, state), -1);
    EXPECT_EQ(inst.penalty, 3037000504LL);
}

// Refused by 32-bit arithmetic (W * (W - C) = 46361 * 46351 > 2^31), it runs
// now with the figures a hand computation gives.
TEST(WideArithmetic, AnInstanceBeyondThirtyTwoBitsRunsAsComputedByHand) {
    instance inst = make_instance({46351, 4, 6, 0, 0}, {5, 7, 3, 0, 0}, 10);
    EXPECT_TRUE(fits_64_bit_arithmetic(inst.weights, inst.benefits, inst.n, inst.capacity));
    run_state st;
    reset_run_state(inst, st);
    st.s = {1, 1, 0, 0, 0};
    st.peso = total_weight(st.s, inst.n, inst.weights);
    st.inviabilidade = excess(st.peso, inst.capacity);
    st.fo = objective(st.s, inst.n, inst.benefits, st.inviabilidade, inst.penalty);
    // 12 - (46355 - 10) * 46361
    EXPECT_EQ(st.fo, -2148600533LL);
    console_capture console;
    descent_2_optimal(inst, st);
    // Out with the heavy item, in with the third: weight 10, benefit 10.
    EXPECT_EQ(st.s, (std::vector<int>{0, 1, 1, 0, 0}));
    EXPECT_EQ(st.fo, 10);
    EXPECT_EQ(st.peso, 10);
}

TEST(StartUp, AnInstancePathThatIsADirectoryCannotBeOpened) {
    scratch_dir dir;
    dir.write("beneficio50.txt", "1\n");
    ASSERT_EQ(mkdir_for_test(dir.file("peso50.txt")), 0);
    instance inst;
    run_state state;
    console_capture console;
    EXPECT_EQ(start_up_status(dir, inst, state), 1);
    EXPECT_EQ(console.output(), "O Arquivo " + dir.path() + "/peso50.txt nao pode ser aberto.\n");
}

}  // namespace

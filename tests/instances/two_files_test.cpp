/*
 * Fixes what read_vector_file does with each text in a table: the status it returns and, for a
 * valid file, the five entries it leaves in a vector that starts as zeros. Each row goes through a
 * real scratch file, and the read must print nothing.
 */
#include "instances/two_files.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/test_support.h"

namespace {

struct read_case {
    const char* name;
    std::string contents;
    std::vector<int> expected;  // the first five entries after reading
    // When false, the status must be invalid_value and expected is not compared.
    bool valid;
};

void PrintTo(const read_case& c, std::ostream* os) {
    *os << c.name;
}

// Text that is not an integer ends the reading without making the file invalid: "1 2 x 4" gives 1
// and 2, and the 4 is not reached. A value that is negative or beyond int makes it invalid.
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
    // Entries that a short file does not reach show this initial 0.
    std::vector<int> v(5, 0);
    // Has to exist before the read, so that whatever the reader prints is caught.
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

}  // namespace

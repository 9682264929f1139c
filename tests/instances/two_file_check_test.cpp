#include "instances/two_file_check.h"

#include <gtest/gtest.h>

#include "instances/two_files.h"
#include "support/test_support.h"

namespace {

struct check_case {
    const char* name;
    std::string contents;
    int n;
    std::vector<std::string> warnings;
};

// The case's name in the test log, in place of its bytes.
void PrintTo(const check_case& c, std::ostream* os) {
    *os << c.name;
}

const check_case check_cases[] = {
    {"exact", "1 2 3\n", 3, {}},
    {"crlf_and_trailing_space", "1\r\n2\r\n3\r\n \t\n", 3, {}},
    {"minus_zero", "-0 +1 2", 3, {}},
    {"fewer", "1\n2\n", 3, {"p.txt: contem 2 inteiros, esperados 3; os demais sao 0"}},
    {"empty", "", 2, {"p.txt: contem 0 inteiros, esperados 2; os demais sao 0"}},
    {"more", "1 2 3 4 5\n", 3, {"p.txt: contem 5 inteiros, esperados 3; os demais sao ignorados"}},
    {"n_zero", "7\n", 0, {"p.txt: contem 1 inteiros, esperados 0; os demais sao ignorados"}},
    {"text_before_n",
     "1\n2 x 4\n",
     3,
     {"p.txt:2: texto que nao e um inteiro apos 2 inteiros, esperados 3; os demais sao 0"}},
    {"text_glued_to_a_number",
     "1 2x 4\n",
     3,
     {"p.txt:1: texto que nao e um inteiro apos 2 inteiros, esperados 3; os demais sao 0"}},
    {"decimal_point",
     "1\n\n2.5 4\n",
     3,
     {"p.txt:3: texto que nao e um inteiro apos 2 inteiros, esperados 3; os demais sao 0"}},
    {"lone_sign",
     "1 - 4\n",
     3,
     {"p.txt:1: texto que nao e um inteiro apos 1 inteiros, esperados 3; os demais sao 0"}},
    {"byte_order_mark",
     "\xEF\xBB\xBF"
     "1 2 3\n",
     3,
     {"p.txt:1: texto que nao e um inteiro apos 0 inteiros, esperados 3; os demais sao 0"}},
    {"nul_byte",
     std::string("1 2\0 3", 6),
     3,
     {"p.txt:1: texto que nao e um inteiro apos 2 inteiros, esperados 3; os demais sao 0"}},
    {"text_after_n",
     "1 2 3\nfim\n",
     3,
     {"p.txt:2: texto que nao e um inteiro apos 3 inteiros; ignorado"}},
    {"sign_at_the_end",
     "1 2 3 -",
     3,
     {"p.txt:1: texto que nao e um inteiro apos 3 inteiros; ignorado"}},
    {"more_then_text",
     "1 2 3\n4\n# fim\n",
     3,
     {"p.txt: contem 4 inteiros, esperados 3; os demais sao ignorados",
      "p.txt:3: texto que nao e um inteiro apos 4 inteiros; ignorado"}},
    {"negative_value",
     "1\n-3 4\n",
     3,
     {"p.txt:2: valor negativo ou alem do intervalo de int; o arquivo e recusado"}},
    {"beyond_int",
     "2147483648 1 2\n",
     3,
     {"p.txt:1: valor negativo ou alem do intervalo de int; o arquivo e recusado"}},
    {"far_beyond_int_and_short",
     "99999999999999999999999\n-1\n",
     3,
     {"p.txt:1: valor negativo ou alem do intervalo de int; o arquivo e recusado",
      "p.txt: contem 2 inteiros, esperados 3; os demais sao 0"}},
    {"largest_int", "2147483647 0 0", 3, {}},
    // Values past n are ignored by the reader, whatever they are.
    {"negative_past_n",
     "1 2 3 -4\n",
     3,
     {"p.txt: contem 4 inteiros, esperados 3; os demais sao ignorados"}},
};

class TwoFileCheck : public testing::TestWithParam<check_case> {};

TEST_P(TwoFileCheck, WarnsWhereTheFileAndNDisagree) {
    const check_case& c = GetParam();
    two_file_report report = check_two_file_bytes(c.contents, "p.txt", c.n);
    EXPECT_EQ(report.warnings, c.warnings);
    EXPECT_EQ(report.strict_ok, c.warnings.empty());
}

// The report agrees with today's reader on every file of the table: how many
// entries it fills, and whether it refuses the file.
TEST_P(TwoFileCheck, AgreesWithTheReader) {
    const check_case& c = GetParam();
    scratch_dir dir;
    dir.write("p.txt", c.contents);
    two_file_report report;
    std::string error;
    ASSERT_TRUE(check_two_file(dir.file("p.txt"), c.n, report, error)) << error;
    const int untouched = -1;
    std::vector<int> v(static_cast<std::size_t>(c.n), untouched);
    bool valid = read_vector_file(dir.file("p.txt").c_str(), v, c.n) == vector_file_status::ok;
    EXPECT_EQ(valid, !report.invalid_value);
    if (valid) {
        int filled = 0;
        while (filled < c.n && v[static_cast<std::size_t>(filled)] != untouched) {
            filled++;
        }
        EXPECT_EQ(filled, report.stored);
        for (int i = filled; i < c.n; i++) {
            EXPECT_EQ(v[static_cast<std::size_t>(i)], untouched) << "entry " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, TwoFileCheck, testing::ValuesIn(check_cases),
                         [](const testing::TestParamInfo<check_case>& info) {
                             return std::string(info.param.name);
                         });

TEST(TwoFileCheckPath, AFileThatCannotBeReadIsAnError) {
    scratch_dir dir;
    two_file_report report;
    std::string error;
    EXPECT_FALSE(check_two_file(dir.file("nenhum.txt"), 3, report, error));
    EXPECT_EQ(error, dir.file("nenhum.txt") + ": o arquivo nao pode ser aberto");
}

}  // namespace

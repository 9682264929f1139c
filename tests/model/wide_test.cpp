/*
 * Checks the text form of 128-bit integers, its parser and the test for fitting in a long long.
 * Values a long long can hold are compared with printf's text; those beyond it are compared with
 * literal digits. The parser is then fed the writer's own output, so the two must agree up to both
 * ends of the range.
 */
#include "model/wide.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

namespace {

// Shifted as unsigned, because 2^127 does not fit the signed type; subtracting 1 gives its largest
// value.
constexpr wide_int wide_max = static_cast<wide_int>((wide_uint{1} << 127) - 1);
// Written in two steps since the minimum has no positive counterpart to negate.
constexpr wide_int wide_min = -wide_max - 1;

TEST(WideText, IsPrintfsTextWhereALongLongHoldsTheValue) {
    const long long values[] = {0, 1, -1, 9, 10, -10, 99, 100, 123456789, -987654321012LL,
                                std::numeric_limits<long long>::max(),
                                std::numeric_limits<long long>::min()};
    for (long long v : values) {
        // Enough for a sign, 19 digits and the terminator.
        char expected[32];
        std::snprintf(expected, sizeof expected, "%lld", v);
        EXPECT_EQ(wide_text(v), expected) << v;
    }
}

TEST(WideText, PastSixtyFourBitsAndAtTheEnds) {
    // The cast comes before the addition; adding 1 to a long long at its maximum would overflow.
    EXPECT_EQ(wide_text(static_cast<wide_int>(std::numeric_limits<long long>::max()) + 1),
              "9223372036854775808");
    EXPECT_EQ(wide_text(static_cast<wide_int>(std::numeric_limits<long long>::min()) - 1),
              "-9223372036854775809");
    EXPECT_EQ(wide_text(wide_max), "170141183460469231731687303715884105727");
    EXPECT_EQ(wide_text(wide_min), "-170141183460469231731687303715884105728");
    // 10^30 exactly: a carry through every digit.
    wide_int power = 1;
    for (int k = 0; k < 30; k++) {
        power *= 10;
    }
    EXPECT_EQ(wide_text(power - 1), std::string(30, '9'));
    EXPECT_EQ(wide_text(-power), "-1" + std::string(30, '0'));
}

TEST(ParseWide, ReadsWhatWideTextWritesAndRefusesTheRest) {
    for (wide_int v : {wide_int{0}, wide_int{-7}, wide_max, wide_min, wide_max / 3, wide_min / 7}) {
        // Differs from each value tried, so a parser that reports success without storing is
        // caught.
        wide_int read = 1;
        ASSERT_TRUE(parse_wide(wide_text(v), read)) << wide_text(v);
        EXPECT_TRUE(read == v) << wide_text(v);
    }
    wide_int read = 0;
    EXPECT_TRUE(parse_wide("+42", read));
    EXPECT_TRUE(read == 42);
    // Signs without digits, spaces, other notations, then numbers past the ends: the first two
    // long ones miss the range by exactly one.
    const char* refused[] = {"", "-", "+", " 1", "1 ", "1x", "0x10", "1e5", "--1",
                             "170141183460469231731687303715884105728",
                             "-170141183460469231731687303715884105729",
                             "999999999999999999999999999999999999999999"};
    for (const char* text : refused) {
        // A refused text must leave the caller's value as it was.
        wide_int untouched = 5;
        EXPECT_FALSE(parse_wide(text, untouched)) << text;
        EXPECT_TRUE(untouched == 5) << text;
    }
}

TEST(FitsLongLong, AtItsBounds) {
    EXPECT_TRUE(fits_long_long(std::numeric_limits<long long>::max()));
    EXPECT_TRUE(fits_long_long(std::numeric_limits<long long>::min()));
    EXPECT_FALSE(fits_long_long(static_cast<wide_int>(std::numeric_limits<long long>::max()) + 1));
    EXPECT_FALSE(fits_long_long(static_cast<wide_int>(std::numeric_limits<long long>::min()) - 1));
}

}  // namespace

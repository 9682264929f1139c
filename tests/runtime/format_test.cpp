/*
 * Checks a text formatter against the C library: the same format and value go through
 * `format_text` and `snprintf`, and the two texts must match byte for byte. Templated helpers run
 * a list of formats over a list of values, and the shared integer and real lists feed both the
 * format-string tests and the tests of the typed `put` pieces. Output is gathered through a small
 * buffer that empties into a string, so the draining is exercised together with the conversions.
 * Integers too wide for `snprintf` are compared with digits written out by hand.
 */
#include "runtime/format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

// The smallest buffer the formatting accepts, so that long texts cross drains.
class string_text {
  public:
    // The buffer holds pointers to this object's own `memory_` and `text_`, so a copied or moved
    // object would still write into the old one. The tests therefore use each object where it was
    // declared.
    string_text() {
        buffer_.data = memory_;
        buffer_.capacity = sizeof memory_;
        // The lambda captures nothing and reaches the string through `context`. Setting `used`
        // back to 0 is what stops the same bytes from being appended again at the next drain.
        buffer_.drain = [](text_buffer& b) {
            static_cast<std::string*>(b.context)->append(b.data, b.used);
            b.used = 0;
        };
        buffer_.context = &text_;
    }
    text_buffer& buffer() { return buffer_; }
    std::string text() {
        // The last bytes may still sit in `memory_`, so they are drained by hand before the string
        // is read. A second call adds nothing, since `used` is then 0.
        buffer_.drain(buffer_);
        return text_;
    }

  private:
    char memory_[min_text_buffer];
    text_buffer buffer_;
    std::string text_;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// The first call only measures, so no text is cut however long it is: `DBL_MAX` under "%f" takes
// 316 characters. The string gets one byte more for the terminator that snprintf writes, and the
// resize drops it again.
template <typename T>
std::string by_snprintf(const char* format, T value) {
    int size = std::snprintf(nullptr, 0, format, value);
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(&text[0], text.size(), format, value);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

template <typename T>
std::string by_format_to(const char* format, T value) {
    string_text out;
    format_text(out.buffer(), format, value);
    return out.text();
}
#pragma GCC diagnostic pop

// T must be the exact type the conversions expect, because the value passes to snprintf through
// variable arguments, unconverted. Callers name it, as it can't be deduced from a braced list.
template <typename T>
void expect_as_snprintf(const std::vector<const char*>& formats, const std::vector<T>& values) {
    for (const char* format : formats) {
        for (T value : values) {
            // Comparing texts and not numbers tells -0.0 from 0.0 and lets NaN be checked, though
            // NaN equals nothing, itself included.
            EXPECT_EQ(by_format_to(format, value), by_snprintf(format, value))
                << "format \"" << format << "\", value " << value;
        }
    }
}

// Pairs such as 9 and 10 or 99 and 100 sit on either side of a change in the number of digits.
// `LLONG_MIN` has no positive counterpart in a long long, so negating it before taking its digits
// would overflow.
const std::vector<long long> integers = {0,        1,         -1,        7,         -7,
                                         9,        10,        99,        100,       -100,
                                         12345,    -12345,    1000000,   INT_MAX,   INT_MIN,
                                         LLONG_MAX, LLONG_MIN, 999999999999LL, -10000000000LL};

// Halves at each precision used, values just either side of them, the
// magnitudes where the quick path gives way to snprintf, and the non-finite.
const std::vector<double> reals = {0.0,
                                   -0.0,
                                   1.0,
                                   -1.0,
                                   0.5,
                                   1.5,
                                   2.5,
                                   -2.5,
                                   0.125,
                                   0.375,
                                   0.0000005,
                                   0.0000015,
                                   0.0000025,
                                   -0.0000005,
                                   1e-9,
                                   -1e-9,
                                   1.0 / 3,
                                   2.0 / 3,
                                   0.166666666666666657,
                                   1.005,
                                   2.675,
                                   1234.5678,
                                   0.9999995,
                                   0.99999949999,
                                   9.9999995,
                                   1e6 - 0.0000005,
                                   1099511.627776,
                                   1099511.627775,
                                   1e9,
                                   1e12 + 0.5,
                                   1125899906842624.0,
                                   1e300,
                                   DBL_MAX,
                                   DBL_MIN,
                                   DBL_TRUE_MIN,
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::nan(""),
                                   -std::nan("")};

TEST(FormatTo, IntegersAsSnprintf) {
    expect_as_snprintf<long long>({"%lld", "%2lld", "%3lld", "%5lld", "%11lld", "%-5lld|",
                                   "%05lld", "%+lld", "% lld", "%.3lld", "%150lld", "x%lldy"},
                                  integers);
    std::vector<int> small;
    for (long long v : integers) {
        // Values past an int keep their low 32 bits: `LLONG_MAX` becomes -1 and `LLONG_MIN`
        // becomes 0. Under "%c" a 0 gives a null byte, which is still compared because both
        // strings carry their length.
        small.push_back(static_cast<int>(v));
    }
    expect_as_snprintf<int>({"%d", "%2d", "%4d", "%5d", "%9d", "%i", "%x", "%#x", "%o", "%c"},
                            small);
    expect_as_snprintf<long>({"%ld", "%7ld"}, {0L, -3L, LONG_MAX, LONG_MIN});
    expect_as_snprintf<unsigned>({"%u", "%3u", "%X"}, {0U, 7U, UINT_MAX});
}

// Exact ties go to the even digit in the default rounding mode: 2.5 under "%.0f" gives "2", and
// 0.125 under "%.2f" gives "0.12". 2.675 is no tie, as its double lies just below, so "%.2f" gives
// "2.67".
TEST(FormatTo, RealsAsSnprintf) {
    expect_as_snprintf<double>({"%f", "%2f", "%4.2f", "%10.3f", "%.0f", "%0.f", "%.1f", "%.2f",
                                "%.3f", "%.4f", "%.6f", "%.9f", "%.12f", "%12.6f", "%14.2f",
                                "%-10.2f|", "%+f", "%010.3f", "%#.0f", "%F", "%g", "%.17g",
                                "%.1e", "%a", "%200f"},
                               reals);
}

TEST(FormatTo, RealsNearHalfAtEveryDigit) {
    // Random-looking values whose sixth decimal sits near a half; snprintf rounds the
    // exact binary value.
    std::vector<double> values;
    for (int k = 0; k < 2000; k++) {
        // At k = 10 the base is 0.123457 + 0.000001 = 0.123458, and adding 0.0000005 puts the
        // value at 0.1234585, half way between two sixth decimals.
        double base = k * 0.0123457 + 1e-7 * (k % 13);
        values.push_back(base + 0.0000005);
        // The two neighbouring doubles can round differently from the value between them. The
        // bases stay below 25, so stepping towards 1e9 is always a step up.
        values.push_back(std::nextafter(base + 0.0000005, 0.0));
        values.push_back(std::nextafter(base + 0.0000005, 1e9));
        values.push_back(-(base + 0.0000005));
    }
    expect_as_snprintf<double>({"%f", "%4.2f", "%10.3f"}, values);
}

TEST(FormatTo, StringsAndLiteralsAsSnprintf) {
    std::string long_text(1000, 'x');
    expect_as_snprintf<const char*>({"%s", "[%s]", "%8s", "%-15s|", "%.3s", "%12s"},
                                    {"", "a", "abcdefghij", long_text.c_str()});
    string_text out;
    format_text(out.buffer(), "100%% %s, %d%%", "certo", 5);
    EXPECT_EQ(out.text(), "100% certo, 5%");
}

// A negative width taken from a star means left-justified in its absolute value, and a negative
// precision counts as none given, so six decimals. Width -8 with precision 2 gives "[3.14    |42
// ]".
TEST(FormatTo, StarWidthsAndPrecisionsAsSnprintf) {
    for (int width : {-8, -1, 0, 3, 12}) {
        for (int precision : {-1, 0, 2}) {
            char expected[64];
            std::snprintf(expected, sizeof expected, "[%*.*f|%*d]", width, precision, 3.14159,
                          width, 42);
            string_text out;
            format_text(out.buffer(), "[%*.*f|%*d]", width, precision, 3.14159, width, 42);
            EXPECT_EQ(out.text(), expected) << "width " << width << ", precision " << precision;
        }
    }
}

TEST(FormatPieces, AsTheirPrintfConversions) {
    // A wide_int that fits a long long is written as %lld writes it too.
    for (long long v : integers) {
        // Width 0 builds "%0lld", where the 0 is read as a flag and not as a width, so nothing is
        // padded.
        for (int width : {0, 2, 3, 5, 30, 200}) {
            const std::string expected =
                by_snprintf(("%" + std::to_string(width) + "lld").c_str(), v);
            string_text out;
            put(out.buffer(), padded{v, width});
            EXPECT_EQ(out.text(), expected);
            string_text wide;
            put(wide.buffer(), wide_padded{v, width});
            EXPECT_EQ(wide.text(), expected);
        }
        string_text plain;
        put(plain.buffer(), v);
        EXPECT_EQ(plain.text(), by_snprintf("%lld", v));
        string_text wide;
        put(wide.buffer(), static_cast<wide_int>(v));
        EXPECT_EQ(wide.text(), by_snprintf("%lld", v));
    }
    for (double v : reals) {
        for (int precision : {0, 2, 3, 6}) {
            for (int width : {0, 2, 4, 10}) {
                std::string format =
                    "%" + std::to_string(width) + "." + std::to_string(precision) + "f";
                string_text out;
                put(out.buffer(), fixed{v, precision, width});
                EXPECT_EQ(out.text(), by_snprintf(format.c_str(), v)) << format << " of " << v;
            }
        }
    }
    string_text literal;
    put(literal.buffer(), "beneficio_relativo = ");
    // "inf" has three characters, more than the width of 2, so it is written whole and without
    // padding; the precision has no effect on it.
    put(literal.buffer(), fixed{std::numeric_limits<double>::infinity(), 6, 2});
    EXPECT_EQ(literal.text(), "beneficio_relativo = inf");
}

// A wide_int past a long long: its digits (from their known text),
// right-justified at every width.
TEST(FormatPieces, WideIntegersPastALongLong) {
    // Each factor fits a long long but the product doesn't, so the cast must come before the
    // multiplication.
    const wide_int ten_to_the_30 = static_cast<wide_int>(1000000000000000LL) * 1000000000000000LL;
    // Shifting the unsigned all-ones value clears its top bit and leaves the largest signed value.
    // The smallest is then reached as `-most - 1`, which never leaves the signed range.
    const wide_int most = static_cast<wide_int>(~static_cast<wide_uint>(0) >> 1);
    const struct {
        wide_int value;
        std::string text;
    } past[] = {
        {static_cast<wide_int>(LLONG_MAX) + 1, "9223372036854775808"},
        {static_cast<wide_int>(LLONG_MIN) - 1, "-9223372036854775809"},
        {ten_to_the_30, "1000000000000000000000000000000"},
        {-ten_to_the_30, "-1000000000000000000000000000000"},
        {most, "170141183460469231731687303715884105727"},
        {-most - 1, "-170141183460469231731687303715884105728"},
    };
    for (const auto& c : past) {
        // The smallest value takes 40 characters with its sign, so width 40 just fits it and 41
        // adds one space. The largest takes 39 and gets one space at 40.
        for (int width : {0, 5, 40, 41, 200}) {
            // The sizes are unsigned, so subtracting without this test would wrap to a huge count
            // when the text is longer than the width, as with 19 digits at width 5.
            std::size_t pad = static_cast<std::size_t>(width) > c.text.size()
                                  ? static_cast<std::size_t>(width) - c.text.size()
                                  : 0;
            string_text out;
            put(out.buffer(), wide_padded{c.value, width});
            EXPECT_EQ(out.text(), std::string(pad, ' ') + c.text) << "width " << width;
        }
        string_text plain;
        put(plain.buffer(), c.value);
        EXPECT_EQ(plain.text(), c.text);
    }
}

}  // namespace

// The objective's wide arithmetic. Weights and benefits are ints, but an
// infeasible solution's objective, B - penalty * excess with the penalty the
// weight sum, can pass 64 bits; objective_width (mochila/instance.h) says when
// an instance needs this type. Its values are printed and read here, exactly,
// as printf and strtoll would for values that fit a long long.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

__extension__ typedef __int128 wide_int;
__extension__ typedef unsigned __int128 wide_uint;

// Enough for the sign and the 39 digits of any wide_int.
constexpr std::size_t wide_text_size = 41;

// Writes v's decimal text (optional '-', no leading zeros) ending just before
// end, at most wide_text_size bytes; returns where it starts.
char* wide_digits_before(char* end, wide_int v);

std::string wide_text(wide_int v);

// Reads an optional sign and decimal digits, the whole of text; false (value
// untouched) on anything else or a value outside wide_int.
bool parse_wide(std::string_view text, wide_int& value);

// Whether v fits a long long, so that its 64-bit forms apply.
inline bool fits_long_long(wide_int v) {
    return v >= static_cast<wide_int>(-9223372036854775807LL - 1) &&
           v <= static_cast<wide_int>(9223372036854775807LL);
}

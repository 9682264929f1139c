// printf formatting straight into an output buffer, without vfprintf: the
// traces are most of what the program does, and stdio's formatting is most of
// the cost of a trace. The text is byte for byte what vsnprintf writes for the
// same format and arguments; the conversions the program uses most (%d, %ld,
// %lld, %u with a width, %f with a width and a precision, %s) are formatted
// here, any other goes through snprintf one conversion at a time.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "mochila/wide.h"

// A window of memory that text is written into. When the free room is too
// small, drain is called to empty it (write it out, append it elsewhere); it
// must leave used at 0 or end the run.
struct text_buffer {
    char* data = nullptr;
    std::size_t used = 0;
    std::size_t capacity = 0;  // at least min_text_buffer
    void (*drain)(text_buffer& buffer) = nullptr;
    void* context = nullptr;  // for drain

    // Room for n more bytes (n <= capacity), draining first when needed.
    char* room(std::size_t n) {
        if (capacity - used < n) {
            drain(*this);
        }
        return data + used;
    }
    void append(const char* text, std::size_t n);
    void append_padding(std::size_t n);
};

// The smallest buffer the formatting works with: any number's digits fit.
constexpr std::size_t min_text_buffer = 128;

// Appends what vsnprintf(format, args) would write. The format is one the
// compiler has checked (out_printf's attribute); %n stores nothing and glibc's
// %m is not known (neither is used).
void format_to(text_buffer& out, const char* format, va_list args);
void format_text(text_buffer& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The pieces of a line written without a format string, for the traces that
// print a line per move: a string literal is copied as it stands, an integer
// as %d / %ld / %lld would write it, and these two as their comments say.
struct padded {  // %<width>lld
    long long value;
    int width;
};
struct wide_padded {  // as padded, for a wide_int
    wide_int value;
    int width;
};
// The padded piece of an objective of either type: a method's code is a
// template on that type.
inline padded padded_value(long long value, int width) {
    return {value, width};
}
inline wide_padded padded_value(wide_int value, int width) {
    return {value, width};
}
struct fixed {  // %<width>.<precision>f
    double value;
    int precision = 6;
    int width = 0;
};

namespace format_detail {
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of v ending just before end; returns where they start.
inline char* digits_before(char* end, unsigned long long v) {
    while (v >= 100) {
        unsigned long long q = v / 100;
        unsigned r = static_cast<unsigned>(v - q * 100);
        end -= 2;
        std::memcpy(end, digit_pairs + 2 * r, 2);
        v = q;
    }
    if (v >= 10) {
        end -= 2;
        std::memcpy(end, digit_pairs + 2 * v, 2);
    } else {
        *--end = static_cast<char>('0' + v);
    }
    return end;
}

inline int digit_count(unsigned long long v) {
    int count = 1;
    while (v >= 10000) {
        v /= 10000;
        count += 4;
    }
    return count + (v >= 10) + (v >= 100) + (v >= 1000);
}

// Room for a field of length bytes right-justified in width (no more than
// min_text_buffer): the padding is written and counted, and so is the field,
// which the caller writes at the place returned.
inline char* justified_field(text_buffer& out, std::size_t length, int width) {
    std::size_t padding = width > 0 && static_cast<std::size_t>(width) > length
                              ? static_cast<std::size_t>(width) - length
                              : 0;
    if (padding + length > min_text_buffer) {
        out.append_padding(padding);
        padding = 0;
    }
    char* to = out.room(padding + length);
    for (std::size_t k = 0; k < padding; k++) {
        *to++ = ' ';
    }
    out.used += padding + length;
    return to;
}

// An integer right-justified in width, as printf's %<width>d does, written
// straight into the buffer.
inline void put_integer(text_buffer& out, long long v, int width) {
    unsigned long long magnitude =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    std::size_t length = static_cast<std::size_t>(digit_count(magnitude)) + (v < 0 ? 1 : 0);
    char* to = justified_field(out, length, width);
    if (v < 0) {
        *to = '-';
    }
    digits_before(to + length, magnitude);
}

// The same for a wide_int: a value that fits a long long is written as
// above, byte for byte what %lld writes; a wider one has its 20 or more
// characters, wider than any width the traces ask for.
inline void put_wide_integer(text_buffer& out, wide_int v, int width) {
    if (fits_long_long(v)) {
        put_integer(out, static_cast<long long>(v), width);
        return;
    }
    char digits[wide_text_size];
    char* end = digits + wide_text_size;
    const char* begin = wide_digits_before(end, v);
    const std::size_t length = static_cast<std::size_t>(end - begin);
    std::memcpy(justified_field(out, length, width), begin, length);
}
}  // namespace format_detail

template <std::size_t N>
inline void put(text_buffer& out, const char (&literal)[N]) {
    constexpr std::size_t length = N - 1;
    if (length <= min_text_buffer) {
        std::memcpy(out.room(length), literal, length);
        out.used += length;
    } else {
        out.append(literal, length);
    }
}

template <typename T, typename = std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>>>
inline void put(text_buffer& out, T value) {
    format_detail::put_integer(out, static_cast<long long>(value), 0);
}

inline void put(text_buffer& out, std::string_view text) {
    if (text.size() <= min_text_buffer) {
        std::memcpy(out.room(text.size()), text.data(), text.size());
        out.used += text.size();
    } else {
        out.append(text.data(), text.size());
    }
}

inline void put(text_buffer& out, padded value) {
    format_detail::put_integer(out, value.value, value.width);
}

inline void put(text_buffer& out, wide_int value) {
    format_detail::put_wide_integer(out, value, 0);
}

inline void put(text_buffer& out, wide_padded value) {
    format_detail::put_wide_integer(out, value.value, value.width);
}

void put(text_buffer& out, fixed value);

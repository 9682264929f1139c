#include "runtime/format.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using format_detail::digits_before;

// A body right-justified in width, as printf does without flags.
void justified(text_buffer& out, const char* body, std::size_t length, int width) {
    if (width > 0 && static_cast<std::size_t>(width) > length) {
        out.append_padding(static_cast<std::size_t>(width) - length);
    }
    out.append(body, length);
}

void unsigned_number(text_buffer& out, unsigned long long v, int width) {
    char text[24];
    char* end = text + sizeof text;
    char* start = digits_before(end, v);
    justified(out, start, static_cast<std::size_t>(end - start), width);
}

constexpr double powers_of_ten[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// %f of a finite value whose rounding is certain in double arithmetic: v
// scaled by 10^precision stays below 2^40, so the product is within 2^-13 of
// the exact one, and its fraction is not within 2^-12 of a half. Returns false
// for any other value, which then goes to snprintf.
template <int precision>
bool quick_fixed_at(text_buffer& out, double v, int width) {
    double scaled = std::fabs(v) * powers_of_ten[precision];
    if (!(scaled < 1099511627776.0)) {
        return false;
    }
    double whole = std::floor(scaled);
    double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) <= 1.0 / 4096) {
        return false;
    }
    unsigned long long rounded = static_cast<unsigned long long>(whole) + (fraction > 0.5 ? 1 : 0);
    constexpr unsigned long long unit = static_cast<unsigned long long>(powers_of_ten[precision]);
    unsigned long long integral = rounded / unit;
    unsigned long long decimals = rounded - integral * unit;
    bool negative = std::signbit(v);
    std::size_t integral_length = static_cast<std::size_t>(format_detail::digit_count(integral));
    std::size_t length = (negative ? 1 : 0) + integral_length +
                         (precision > 0 ? 1 + precision : 0);
    char* to = format_detail::justified_field(out, length, width);
    if (negative) {
        *to++ = '-';
    }
    to += integral_length;
    digits_before(to, integral);
    if constexpr (precision > 0) {
        *to++ = '.';
        // The decimals with their leading zeros.
        char* last = to + precision;
        char* first = digits_before(last, decimals);
        while (first > to) {
            *--first = '0';
        }
    }
    return true;
}

// The precision as a constant, so that splitting off the decimals is no division.
bool quick_fixed(text_buffer& out, double v, int precision, int width) {
    switch (precision) {
        case 0: return quick_fixed_at<0>(out, v, width);
        case 1: return quick_fixed_at<1>(out, v, width);
        case 2: return quick_fixed_at<2>(out, v, width);
        case 3: return quick_fixed_at<3>(out, v, width);
        case 4: return quick_fixed_at<4>(out, v, width);
        case 5: return quick_fixed_at<5>(out, v, width);
        case 6: return quick_fixed_at<6>(out, v, width);
        case 7: return quick_fixed_at<7>(out, v, width);
        case 8: return quick_fixed_at<8>(out, v, width);
        case 9: return quick_fixed_at<9>(out, v, width);
        default: return false;
    }
}

// One conversion as parsed, with everything snprintf needs to redo it.
struct conversion {
    const char* flags = nullptr;
    std::size_t flag_count = 0;
    int width = -1;  // -1: none
    bool left = false;  // a negative '*' width
    int precision = -1;  // -1: none
    char length[3] = {0, 0, 0};
    char kind = 0;
};

// The conversion written back as a format of its own, '*' resolved to digits.
std::string directive_text(const conversion& c) {
    std::string directive = "%";
    directive.append(c.flags, c.flag_count);
    if (c.left) {
        directive += '-';
    }
    if (c.width >= 0) {
        directive += std::to_string(c.width);
    }
    if (c.precision >= 0) {
        directive += '.';
        directive += std::to_string(c.precision);
    }
    directive += c.length;
    directive += c.kind;
    return directive;
}

template <typename T>
void through_snprintf(text_buffer& out, const conversion& c, T value) {
    std::string directive = directive_text(c);
    char small[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int size = std::snprintf(small, sizeof small, directive.c_str(), value);
    if (size < 0) {
        return;
    }
    if (static_cast<std::size_t>(size) < sizeof small) {
        out.append(small, static_cast<std::size_t>(size));
        return;
    }
    std::string large(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(&large[0], large.size(), directive.c_str(), value);
#pragma GCC diagnostic pop
    out.append(large.data(), static_cast<std::size_t>(size));
}

int parse_number(const char*& p) {
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        if (value < INT_MAX) {
            value = value * 10 + (*p - '0');
        }
        p++;
    }
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

bool is_length(char c) {
    return c == 'h' || c == 'l' || c == 'j' || c == 'z' || c == 't' || c == 'L' || c == 'q';
}

void integer_conversion(text_buffer& out, const conversion& c, va_list& args) {
    bool is_signed = c.kind == 'd' || c.kind == 'i';
    char l0 = c.length[0];
    char l1 = c.length[1];
    bool plain = c.flag_count == 0 && !c.left && c.precision < 0 && (is_signed || c.kind == 'u');
    if (l0 == 0 || (l0 == 'l' && l1 == 0) || (l0 == 'l' && l1 == 'l')) {
        long long sv = 0;
        unsigned long long uv = 0;
        if (l0 == 0) {
            if (is_signed) {
                sv = va_arg(args, int);
            } else {
                uv = va_arg(args, unsigned);
            }
        } else if (l1 == 0) {
            if (is_signed) {
                sv = va_arg(args, long);
            } else {
                uv = va_arg(args, unsigned long);
            }
        } else if (is_signed) {
            sv = va_arg(args, long long);
        } else {
            uv = va_arg(args, unsigned long long);
        }
        if (plain) {
            if (is_signed) {
                format_detail::put_integer(out, sv, c.width);
            } else {
                unsigned_number(out, uv, c.width);
            }
        } else if (is_signed) {
            through_snprintf(out, conversion{c.flags, c.flag_count, c.width, c.left, c.precision,
                                             {'l', 'l', 0}, c.kind},
                             sv);
        } else {
            through_snprintf(out, conversion{c.flags, c.flag_count, c.width, c.left, c.precision,
                                             {'l', 'l', 0}, c.kind},
                             uv);
        }
        return;
    }
    // hh, h, j, z, t: read as their promoted types and printed by snprintf,
    // which narrows hh and h itself.
    if (l0 == 'h') {
        if (is_signed) {
            through_snprintf(out, c, va_arg(args, int));
        } else {
            through_snprintf(out, c, va_arg(args, unsigned));
        }
    } else if (l0 == 'j') {
        if (is_signed) {
            through_snprintf(out, c, va_arg(args, std::intmax_t));
        } else {
            through_snprintf(out, c, va_arg(args, std::uintmax_t));
        }
    } else if (l0 == 'z') {
        if (is_signed) {
            through_snprintf(out, c, va_arg(args, std::ptrdiff_t));
        } else {
            through_snprintf(out, c, va_arg(args, std::size_t));
        }
    } else if (l0 == 't') {
        if (is_signed) {
            through_snprintf(out, c, va_arg(args, std::ptrdiff_t));
        } else {
            through_snprintf(out, c, va_arg(args, std::size_t));
        }
    } else {
        // L or q on an integer: long long in glibc.
        if (is_signed) {
            through_snprintf(out, c, va_arg(args, long long));
        } else {
            through_snprintf(out, c, va_arg(args, unsigned long long));
        }
    }
}

void real_conversion(text_buffer& out, const conversion& c, va_list& args) {
    if (c.length[0] == 'L') {
        through_snprintf(out, c, va_arg(args, long double));
        return;
    }
    double v = va_arg(args, double);
    bool plain = c.flag_count == 0 && !c.left;
    if (plain && (c.kind == 'f' || c.kind == 'F')) {
        if (std::isinf(v)) {
            const char* body = c.kind == 'f' ? (v < 0 ? "-inf" : "inf") : (v < 0 ? "-INF" : "INF");
            justified(out, body, std::strlen(body), c.width);
            return;
        }
        if (std::isfinite(v) && quick_fixed(out, v, c.precision < 0 ? 6 : c.precision, c.width)) {
            return;
        }
    }
    through_snprintf(out, c, v);
}

}  // namespace

void text_buffer::append(const char* text, std::size_t n) {
    while (n > 0) {
        std::size_t chunk = n < capacity ? n : capacity;
        std::memcpy(room(chunk), text, chunk);
        used += chunk;
        text += chunk;
        n -= chunk;
    }
}

void text_buffer::append_padding(std::size_t n) {
    while (n > 0) {
        std::size_t chunk = n < capacity ? n : capacity;
        std::memset(room(chunk), ' ', chunk);
        used += chunk;
        n -= chunk;
    }
}

void put(text_buffer& out, fixed value) {
    double v = value.value;
    if (std::isinf(v)) {
        justified(out, v < 0 ? "-inf" : "inf", v < 0 ? 4 : 3, value.width);
        return;
    }
    if (std::isfinite(v) && value.precision >= 0 && quick_fixed(out, v, value.precision, value.width)) {
        return;
    }
    conversion c;
    c.flags = "";
    c.width = value.width > 0 ? value.width : -1;
    c.precision = value.precision;
    c.kind = 'f';
    through_snprintf(out, c, v);
}

void format_to(text_buffer& out, const char* format, va_list args) {
    va_list ap;
    va_copy(ap, args);
    const char* p = format;
    for (;;) {
        const char* percent = std::strchr(p, '%');
        if (percent == nullptr) {
            out.append(p, std::strlen(p));
            break;
        }
        out.append(p, static_cast<std::size_t>(percent - p));
        p = percent + 1;
        if (*p == '%') {
            out.append("%", 1);
            p++;
            continue;
        }
        conversion c;
        c.flags = p;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0' || *p == '\'' ||
               *p == 'I') {
            p++;
        }
        c.flag_count = static_cast<std::size_t>(p - c.flags);
        if (*p == '*') {
            int w = va_arg(ap, int);
            p++;
            if (w < 0) {
                c.left = true;
                c.width = w == INT_MIN ? INT_MAX : -w;
            } else {
                c.width = w;
            }
        } else if (*p >= '0' && *p <= '9') {
            c.width = parse_number(p);
        }
        if (*p == '.') {
            p++;
            if (*p == '*') {
                int given = va_arg(ap, int);
                p++;
                c.precision = given < 0 ? -1 : given;
            } else {
                c.precision = parse_number(p);
            }
        }
        int l = 0;
        while (is_length(*p) && l < 2) {
            c.length[l++] = *p++;
        }
        c.kind = *p;
        if (c.kind == '\0') {
            break;  // a format cut short after '%': snprintf writes nothing of it either
        }
        p++;
        switch (c.kind) {
            case 'd':
            case 'i':
            case 'u':
            case 'o':
            case 'x':
            case 'X':
                integer_conversion(out, c, ap);
                break;
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                real_conversion(out, c, ap);
                break;
            case 's': {
                const char* text = va_arg(ap, const char*);
                if (c.flag_count == 0 && !c.left && c.precision < 0 && c.length[0] == 0 &&
                    text != nullptr) {
                    justified(out, text, std::strlen(text), c.width);
                } else if (c.length[0] == 'l') {
                    through_snprintf(out, c, reinterpret_cast<const wchar_t*>(text));
                } else {
                    through_snprintf(out, c, text);
                }
                break;
            }
            case 'c':
                if (c.length[0] == 'l') {
                    through_snprintf(out, c, va_arg(ap, wint_t));
                } else {
                    through_snprintf(out, c, va_arg(ap, int));
                }
                break;
            case 'p':
                through_snprintf(out, c, va_arg(ap, void*));
                break;
            case 'n':
                // Its pointer is taken so that the arguments after it stay in
                // step; nothing is stored.
                va_arg(ap, void*);
                break;
            default:
                // Not a conversion snprintf knows: it is written as it stands.
                out.append(percent, static_cast<std::size_t>(p - percent));
                break;
        }
    }
    va_end(ap);
}

void format_text(text_buffer& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    format_to(out, format, args);
    va_end(args);
}

#include "model/wide.h"

char* wide_digits_before(char* end, wide_int v) {
    // The magnitude as unsigned, so that the least value needs no special case.
    wide_uint magnitude = v < 0 ? wide_uint{0} - static_cast<wide_uint>(v) : static_cast<wide_uint>(v);
    do {
        *--end = static_cast<char>('0' + static_cast<int>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (v < 0) {
        *--end = '-';
    }
    return end;
}

std::string wide_text(wide_int v) {
    char text[wide_text_size];
    char* end = text + sizeof text;
    char* start = wide_digits_before(end, v);
    return std::string(start, end);
}

bool parse_wide(std::string_view text, wide_int& value) {
    std::size_t k = 0;
    bool negative = false;
    if (k < text.size() && (text[k] == '-' || text[k] == '+')) {
        negative = text[k] == '-';
        k++;
    }
    if (k == text.size()) {
        return false;
    }
    // Accumulated as a magnitude up to 2^127, the least value's.
    const wide_uint limit = (wide_uint{1} << 127) - (negative ? 0 : 1);
    wide_uint magnitude = 0;
    for (; k < text.size(); k++) {
        char c = text[k];
        if (c < '0' || c > '9') {
            return false;
        }
        unsigned digit = static_cast<unsigned>(c - '0');
        if (magnitude > (limit - digit) / 10) {
            return false;
        }
        magnitude = magnitude * 10 + digit;
    }
    value = negative ? static_cast<wide_int>(wide_uint{0} - magnitude) : static_cast<wide_int>(magnitude);
    return true;
}

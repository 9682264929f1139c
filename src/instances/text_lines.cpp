#include "instances/text_lines.h"

#include "runtime/printable.h"

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

text_cursor start_text(std::string_view bytes) {
    text_cursor cursor;
    cursor.text = bytes;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        cursor.pos = 3;
    }
    return cursor;
}

bool next_nonblank_line(text_cursor& cursor, std::string_view& line) {
    while (cursor.pos < cursor.text.size()) {
        std::size_t end = cursor.text.find('\n', cursor.pos);
        if (end == std::string_view::npos) {
            end = cursor.text.size();
        }
        line = cursor.text.substr(cursor.pos, end - cursor.pos);
        cursor.pos = end < cursor.text.size() ? end + 1 : end;
        cursor.line++;
        if (!trim(line).empty()) {
            return true;
        }
    }
    if (cursor.line == 0) {
        cursor.line = 1;
    }
    return false;
}

std::string_view trim(std::string_view line) {
    std::size_t first = 0;
    while (first < line.size() && is_blank(line[first])) {
        first++;
    }
    std::size_t last = line.size();
    while (last > first && is_blank(line[last - 1])) {
        last--;
    }
    return line.substr(first, last - first);
}

std::vector<std::string_view> split_tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) {
            i++;
        }
        std::size_t start = i;
        while (i < line.size() && !is_blank(line[i])) {
            i++;
        }
        if (i > start) {
            tokens.push_back(line.substr(start, i - start));
        }
    }
    return tokens;
}

bool parse_field(std::string_view token, const char* field, std::int64_t min, std::int64_t max,
                 std::int64_t& value, std::string& why) {
    std::size_t i = 0;
    bool negative = false;
    if (!token.empty() && (token[0] == '+' || token[0] == '-')) {
        negative = token[0] == '-';
        i = 1;
    }
    if (i == token.size()) {
        why = std::string(field) + ": esperado um inteiro" + quoted_token(token);
        return false;
    }
    // The magnitude saturates just above INT64_MAX, so any overflow reads as too large.
    const std::uint64_t limit = static_cast<std::uint64_t>(INT64_MAX) + 1;
    std::uint64_t magnitude = 0;
    for (; i < token.size(); i++) {
        char c = token[i];
        if (c < '0' || c > '9') {
            why = std::string(field) + ": esperado um inteiro" + quoted_token(token);
            return false;
        }
        if (magnitude < limit) {
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
            if (magnitude > limit) {
                magnitude = limit;
            }
        }
    }
    if (negative && magnitude != 0) {
        why = std::string(field) + ": valor negativo";
        return false;
    }
    if (magnitude > static_cast<std::uint64_t>(max)) {
        why = std::string(field) + ": valor grande demais (maximo " + std::to_string(max) + ")";
        return false;
    }
    value = static_cast<std::int64_t>(magnitude);
    if (value < min) {
        why = std::string(field) + ": deve ser ao menos " + std::to_string(min);
        return false;
    }
    return true;
}

std::string at_line(const std::string& file, std::int64_t line, const std::string& message) {
    return printable_name(file) + ":" + std::to_string(line) + ": " + message;
}

std::string quoted_token(std::string_view token) {
    if (token.empty() || token.size() > 20) {
        return "";
    }
    for (char c : token) {
        if (c < 0x21 || c > 0x7e || c == '"') {
            return "";
        }
    }
    return ", encontrado \"" + std::string(token) + "\"";
}

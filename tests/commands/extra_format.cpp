/*
 * Recognises and parses pair files, and packs both functions into a table row placed after the
 * built-in ones. Detection and reading each start their own cursor over the bytes and compare the
 * first non-blank line with the same constant, so they agree on what carries the mark. The reader
 * then goes strictly downwards, through the capacity and the items, and stops with a message at
 * the first line that does not fit.
 */
#include "commands/extra_format.h"

#include <climits>
#include <cstdint>

#include "instances/single_file.h"
#include "instances/text_lines.h"

namespace {

const char* const mark = "# mochila pairs";

}  // namespace

format_sign pairs_sign(std::string_view bytes) {
    text_cursor cursor = start_text(bytes);
    std::string_view first;
    return next_nonblank_line(cursor, first) && trim(first) == mark ? format_sign::marked
                                                                    : format_sign::none;
}

bool read_pairs(std::string_view bytes, const std::string& file_name,
                std::vector<instance_data>& out, std::string& error) {
    text_cursor cursor = start_text(bytes);
    std::string_view line;
    if (!next_nonblank_line(cursor, line) || trim(line) != mark) {
        error = at_line(file_name, cursor.line, std::string("esperada a linha \"") + mark + "\"");
        return false;
    }
    std::vector<std::string_view> tokens;
    std::string why;
    std::int64_t value = 0;
    instance_data inst;
    inst.name = base_name(file_name);
    if (!next_nonblank_line(cursor, line) || (tokens = split_tokens(line)).size() != 2 ||
        tokens[0] != "capacity" ||
        !parse_field(tokens[1], "capacidade", 0, INT64_MAX, value, why)) {
        // An empty why means the line was missing or had the wrong shape, so the general text is
        // used; a reason left by parse_field takes its place.
        error = at_line(file_name, cursor.line, why.empty() ? "esperada \"capacity C\"" : why);
        return false;
    }
    inst.capacity = value;
    while (next_nonblank_line(cursor, line)) {
        std::string_view item = trim(line);
        std::size_t colon = item.find(':');
        std::int64_t benefit = 0;
        std::int64_t weight = 0;
        if (colon == std::string_view::npos ||
            !parse_field(item.substr(0, colon), "beneficio", 0, INT_MAX, benefit, why) ||
            !parse_field(item.substr(colon + 1), "peso", 0, INT_MAX, weight, why)) {
            error =
                at_line(file_name, cursor.line, why.empty() ? "esperado \"beneficio:peso\"" : why);
            return false;
        }
        // The 0 to INT_MAX range asked of parse_field keeps these narrowing casts lossless.
        inst.benefits.push_back(static_cast<int>(benefit));
        inst.weights.push_back(static_cast<int>(weight));
    }
    // Added only once every line has parsed, so a failed read leaves out unchanged. With no item
    // lines the instance is still added, with empty vectors.
    out.push_back(std::move(inst));
    return true;
}

instance_format pairs_format() {
    return {"pairs",
            "pares beneficio:peso",
            "pares (\"# mochila pairs\" e linhas \"b:p\")",
            pairs_sign,
            read_pairs,
            false};
}

format_list with_pairs() {
    format_list formats = builtin_formats();
    formats.push_back(pairs_format());
    return formats;
}

#include "instances/collection.h"

#include <climits>
#include <cstdint>

#include "instances/text_lines.h"

namespace {

// Whether the line is made of dashes only (after trimming).
bool is_dash_line(std::string_view line) {
    line = trim(line);
    return !line.empty() && line.find_first_not_of('-') == std::string_view::npos;
}

// A decimal number as the time lines give it: digits with an optional
// fraction and exponent.
bool is_decimal(std::string_view token) {
    std::size_t i = 0;
    std::size_t digits = 0;
    auto skip_digits = [&] {
        std::size_t start = i;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9') {
            i++;
        }
        return i - start;
    };
    digits += skip_digits();
    if (i < token.size() && token[i] == '.') {
        i++;
        digits += skip_digits();
    }
    if (digits == 0) {
        return false;
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        i++;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
            i++;
        }
        if (skip_digits() == 0) {
            return false;
        }
    }
    return i == token.size();
}

// The comma-separated fields of an item line, without white space at their ends.
std::vector<std::string_view> split_commas(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = line.find(',', start);
        fields.push_back(trim(line.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

class collection_reader {
  public:
    collection_reader(std::string_view bytes, const std::string& file)
        : cursor_(start_text(bytes)), file_(file) {}

    // Reads the next instance; false at the end of the text (error empty) or on an error.
    bool next(instance_data& inst) {
        std::string_view line;
        if (!next_nonblank_line(cursor_, line)) {
            return false;
        }
        inst.name = std::string(trim(line));
        std::int64_t n = 0;
        std::int64_t z = 0;
        if (!keyword_line("n", 1, INT_MAX, n) || !keyword_line("c", 0, INT64_MAX, inst.capacity)) {
            return false;
        }
        std::int64_t c_line = cursor_.line;
        if (!keyword_line("z", 0, INT64_MAX, z)) {
            return false;
        }
        std::int64_t z_line = cursor_.line;
        if (!time_line() || !items(n, inst) || !dash_line(n)) {
            return false;
        }
        solution_totals totals = known_solution_totals(inst);
        if (totals.weight > inst.capacity) {
            return fail_at(c_line, "a solucao (coluna x) pesa " + std::to_string(totals.weight) +
                                       ", mais que a capacidade " + std::to_string(inst.capacity));
        }
        if (totals.benefit != z) {
            return fail_at(z_line, "a solucao (coluna x) vale " + std::to_string(totals.benefit) +
                                       ", mas z = " + std::to_string(z));
        }
        inst.known_optimum = z;
        return true;
    }

    const std::string& error() const { return error_; }
    std::int64_t line() const { return cursor_.line; }

  private:
    bool fail_at(std::int64_t line, const std::string& message) {
        error_ = at_line(file_, line, message);
        return false;
    }

    bool fail(const std::string& message) { return fail_at(cursor_.line, message); }

    // The next line as its tokens; an error naming what was expected at the end of the text.
    bool expect_line(const std::string& expected, std::vector<std::string_view>& tokens) {
        std::string_view line;
        if (!next_nonblank_line(cursor_, line)) {
            return fail("fim do arquivo: esperada a linha " + expected);
        }
        tokens = split_tokens(line);
        return true;
    }

    bool keyword_line(const char* key, std::int64_t min, std::int64_t max, std::int64_t& value) {
        std::string expected = std::string("\"") + key + " <inteiro>\"";
        std::vector<std::string_view> tokens;
        if (!expect_line(expected, tokens)) {
            return false;
        }
        if (tokens.size() != 2 || tokens[0] != key) {
            return fail("esperada a linha " + expected);
        }
        std::string why;
        return parse_field(tokens[1], key, min, max, value, why) || fail(why);
    }

    bool time_line() {
        std::vector<std::string_view> tokens;
        if (!expect_line("\"time <decimal>\"", tokens)) {
            return false;
        }
        if (tokens.size() != 2 || tokens[0] != "time") {
            return fail("esperada a linha \"time <decimal>\"");
        }
        return is_decimal(tokens[1]) ||
               fail("time: esperado um numero decimal" + quoted_token(tokens[1]));
    }

    bool items(std::int64_t n, instance_data& inst) {
        std::string_view line;
        std::string why;
        // Entries grow with the lines actually present: n alone reserves nothing.
        for (std::int64_t k = 1; k <= n; k++) {
            std::string count = std::to_string(k - 1) + " de " + std::to_string(n) + " itens";
            if (!next_nonblank_line(cursor_, line)) {
                return fail("fim do arquivo apos " + count);
            }
            if (is_dash_line(line)) {
                return fail("linha de tracos apos " + count);
            }
            std::vector<std::string_view> fields = split_commas(line);
            if (fields.size() != 4) {
                return fail("item " + std::to_string(k) + ": esperado \"i,p,w,x\", encontrados " +
                            std::to_string(fields.size()) + " campos");
            }
            std::int64_t index = 0;
            std::int64_t benefit = 0;
            std::int64_t weight = 0;
            std::int64_t x = 0;
            if (!parse_field(fields[0], "indice", 0, INT64_MAX, index, why) ||
                !parse_field(fields[1], "beneficio", 0, INT_MAX, benefit, why) ||
                !parse_field(fields[2], "peso", 0, INT_MAX, weight, why)) {
                return fail(why);
            }
            if (!parse_field(fields[3], "x", 0, 1, x, why)) {
                return fail("x: esperado 0 ou 1" + quoted_token(fields[3]));
            }
            if (index != k) {
                return fail("indice fora de ordem: esperado " + std::to_string(k) +
                            ", encontrado " + std::to_string(index));
            }
            inst.benefits.push_back(static_cast<int>(benefit));
            inst.weights.push_back(static_cast<int>(weight));
            inst.known_solution.push_back(static_cast<int>(x));
        }
        return true;
    }

    bool dash_line(std::int64_t n) {
        std::string_view line;
        if (!next_nonblank_line(cursor_, line)) {
            return fail("fim do arquivo: esperada a linha de tracos apos os itens");
        }
        if (is_dash_line(line)) {
            return true;
        }
        if (line.find(',') != std::string_view::npos) {
            return fail("mais linhas de itens que n = " + std::to_string(n));
        }
        return fail("esperada a linha de tracos apos os itens");
    }

    text_cursor cursor_;
    const std::string& file_;
    std::string error_;
};

}  // namespace

bool read_collection_bytes(std::string_view bytes, const std::string& file_name,
                           std::vector<instance_data>& out, std::string& error) {
    out.clear();
    collection_reader reader(bytes, file_name);
    instance_data inst;
    while (reader.next(inst)) {
        out.push_back(std::move(inst));
        inst = instance_data();
    }
    if (!reader.error().empty()) {
        out.clear();
        error = reader.error();
        return false;
    }
    if (out.empty()) {
        error = at_line(file_name, reader.line(), "nenhuma instancia no arquivo");
        return false;
    }
    return true;
}

format_sign collection_sign(std::string_view bytes) {
    text_cursor cursor = start_text(bytes);
    std::string_view line;
    if (!next_nonblank_line(cursor, line) || !next_nonblank_line(cursor, line)) {
        return format_sign::none;
    }
    return split_tokens(line)[0] == "n" ? format_sign::marked : format_sign::none;
}

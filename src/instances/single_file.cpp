#include "instances/single_file.h"

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "instances/text_lines.h"

namespace {

// n and C, on one line or on two.
bool read_header(text_cursor& cursor, const std::string& file, std::int64_t& n,
                 std::int64_t& capacity, std::string& error) {
    std::string_view line;
    if (!next_nonblank_line(cursor, line)) {
        error = at_line(file, cursor.line, "arquivo vazio: esperados n e a capacidade");
        return false;
    }
    std::vector<std::string_view> tokens = split_tokens(line);
    if (tokens.size() > 2) {
        error = at_line(file, cursor.line,
                        "esperados n e a capacidade, encontrados " + std::to_string(tokens.size()) +
                            " valores");
        return false;
    }
    std::string why;
    if (!parse_field(tokens[0], "n", 1, INT_MAX, n, why)) {
        error = at_line(file, cursor.line, why);
        return false;
    }
    if (tokens.size() == 1) {
        if (!next_nonblank_line(cursor, line)) {
            error = at_line(file, cursor.line, "fim do arquivo: esperada a capacidade");
            return false;
        }
        tokens = split_tokens(line);
        if (tokens.size() != 1) {
            error = at_line(file, cursor.line,
                            "esperada a capacidade sozinha na linha, encontrados " +
                                std::to_string(tokens.size()) + " valores");
            return false;
        }
    } else {
        tokens.erase(tokens.begin());
    }
    if (!parse_field(tokens[0], "capacidade", 0, INT64_MAX, capacity, why)) {
        error = at_line(file, cursor.line, why);
        return false;
    }
    return true;
}

bool read_items(text_cursor& cursor, const std::string& file, std::int64_t n, instance_data& inst,
                std::string& error) {
    std::string_view line;
    std::string why;
    // Entries grow with the lines actually present: n alone reserves nothing.
    for (std::int64_t k = 0; k < n; k++) {
        if (!next_nonblank_line(cursor, line)) {
            error = at_line(
                file, cursor.line,
                "fim do arquivo apos " + std::to_string(k) + " de " + std::to_string(n) + " itens");
            return false;
        }
        std::vector<std::string_view> tokens = split_tokens(line);
        if (tokens.size() != 2) {
            error = at_line(file, cursor.line,
                            "item " + std::to_string(k + 1) +
                                ": esperados 2 valores (beneficio peso), " + "encontrados " +
                                std::to_string(tokens.size()));
            return false;
        }
        std::int64_t benefit = 0;
        std::int64_t weight = 0;
        if (!parse_field(tokens[0], "beneficio", 0, INT_MAX, benefit, why) ||
            !parse_field(tokens[1], "peso", 0, INT_MAX, weight, why)) {
            error = at_line(file, cursor.line, why);
            return false;
        }
        inst.benefits.push_back(static_cast<int>(benefit));
        inst.weights.push_back(static_cast<int>(weight));
    }
    return true;
}

// What follows the items: nothing, or n values 0/1.
bool read_solution(text_cursor& cursor, const std::string& file, std::int64_t n,
                   instance_data& inst, std::string& error) {
    std::string_view line;
    std::int64_t first_line = 0;
    std::string why;
    while (next_nonblank_line(cursor, line)) {
        std::vector<std::string_view> tokens = split_tokens(line);
        std::int64_t x = 0;
        for (std::string_view token : tokens) {
            if (!parse_field(token, "solucao", 0, 1, x, why)) {
                // A pair of integers right after the items is one item line too many.
                bool item_line = first_line == 0 && tokens.size() == 2 &&
                                 parse_field(tokens[0], "", 0, INT64_MAX, x, why) &&
                                 parse_field(tokens[1], "", 0, INT64_MAX, x, why);
                error = at_line(file, cursor.line,
                                item_line ? "mais linhas de itens que n = " + std::to_string(n)
                                          : "solucao: esperado 0 ou 1" + quoted_token(token));
                return false;
            }
            if (static_cast<std::int64_t>(inst.known_solution.size()) == n) {
                error = at_line(file, cursor.line,
                                "solucao: mais de " + std::to_string(n) + " valores");
                return false;
            }
            inst.known_solution.push_back(static_cast<int>(x));
        }
        if (first_line == 0) {
            first_line = cursor.line;
        }
    }
    if (first_line == 0) {
        return true;
    }
    std::int64_t count = static_cast<std::int64_t>(inst.known_solution.size());
    if (count != n) {
        error = at_line(
            file, cursor.line,
            "solucao: " + std::to_string(count) + " valores, esperados " + std::to_string(n));
        return false;
    }
    solution_totals totals = known_solution_totals(inst);
    if (totals.weight > inst.capacity) {
        error = at_line(file, first_line,
                        "a solucao do arquivo pesa " + std::to_string(totals.weight) +
                            ", mais que a capacidade " + std::to_string(inst.capacity));
        return false;
    }
    inst.known_optimum = totals.benefit;
    return true;
}

}  // namespace

bool read_single_file_bytes(std::string_view bytes, const std::string& file_name,
                            instance_data& out, std::string& error) {
    text_cursor cursor = start_text(bytes);
    instance_data inst;
    inst.name = base_name(file_name);
    std::int64_t n = 0;
    if (!read_header(cursor, file_name, n, inst.capacity, error) ||
        !read_items(cursor, file_name, n, inst, error) ||
        !read_solution(cursor, file_name, n, inst, error)) {
        return false;
    }
    out = std::move(inst);
    return true;
}

bool read_single_file_instance(std::string_view bytes, const std::string& file_name,
                               std::vector<instance_data>& out, std::string& error) {
    instance_data inst;
    if (!read_single_file_bytes(bytes, file_name, inst, error)) {
        return false;
    }
    out.push_back(std::move(inst));
    return true;
}

format_sign single_file_sign(std::string_view bytes) {
    text_cursor cursor = start_text(bytes);
    std::string_view first;
    if (!next_nonblank_line(cursor, first)) {
        return format_sign::none;
    }
    std::string_view token = split_tokens(first)[0];
    std::size_t i = !token.empty() && (token[0] == '+' || token[0] == '-') ? 1 : 0;
    bool integer = i < token.size() && token[i] >= '0' && token[i] <= '9';
    return integer ? format_sign::fits : format_sign::none;
}

std::string single_file_text(const instance_data& inst) {
    std::string text =
        std::to_string(inst.weights.size()) + " " + std::to_string(inst.capacity) + "\n";
    for (std::size_t i = 0; i < inst.weights.size(); i++) {
        text += std::to_string(inst.benefits[i]) + " " + std::to_string(inst.weights[i]) + "\n";
    }
    if (!inst.known_solution.empty()) {
        for (std::size_t i = 0; i < inst.known_solution.size(); i++) {
            text += (i == 0 ? "" : " ") + std::to_string(inst.known_solution[i]);
        }
        text += "\n";
    }
    return text;
}

bool write_single_file(std::FILE* file, const instance_data& inst) {
    std::string text = single_file_text(inst);
    return std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
           std::fflush(file) == 0 && std::ferror(file) == 0;
}

std::string base_name(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

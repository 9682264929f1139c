#include "instances/two_file_check.h"

#include <climits>

#include "instances/read_instance.h"
#include "instances/text_lines.h"
#include "runtime/printable.h"

namespace {

bool is_c_space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(unsigned char c) {
    return c >= '0' && c <= '9';
}

struct scanner {
    std::string_view bytes;
    std::size_t pos = 0;
    std::int64_t line = 1;
};

// One integer token by the reader's rules. Returns false at the end or at other
// text, with the scanner on that text. fits is false when the value is negative
// or beyond int.
bool scan_integer(scanner& s, bool& fits) {
    while (s.pos < s.bytes.size() && is_c_space(static_cast<unsigned char>(s.bytes[s.pos]))) {
        if (s.bytes[s.pos] == '\n') {
            s.line++;
        }
        s.pos++;
    }
    std::size_t i = s.pos;
    bool negative = false;
    if (i < s.bytes.size() && (s.bytes[i] == '+' || s.bytes[i] == '-')) {
        negative = s.bytes[i] == '-';
        i++;
    }
    if (i >= s.bytes.size() || !is_digit(static_cast<unsigned char>(s.bytes[i]))) {
        return false;
    }
    long long magnitude = 0;
    for (; i < s.bytes.size() && is_digit(static_cast<unsigned char>(s.bytes[i])); i++) {
        if (magnitude <= INT_MAX) {
            magnitude = magnitude * 10 + (s.bytes[i] - '0');
        }
    }
    // "-0" is 0, which the reader takes.
    fits = magnitude <= INT_MAX && !(negative && magnitude != 0);
    s.pos = i;
    return true;
}

}  // namespace

two_file_report check_two_file_bytes(std::string_view bytes, const std::string& file_name, int n) {
    two_file_report report;
    scanner s;
    s.bytes = bytes;
    bool fits = true;
    while (scan_integer(s, fits)) {
        if (report.integers < n && !fits && !report.invalid_value) {
            report.invalid_value = true;
            report.warnings.push_back(
                at_line(file_name, s.line,
                        "valor negativo ou alem do intervalo de int; o arquivo e recusado"));
        }
        report.integers++;
    }
    report.stored = report.integers < n ? static_cast<int>(report.integers) : n;
    std::string counts =
        "contem " + std::to_string(report.integers) + " inteiros, esperados " + std::to_string(n);
    bool text = s.pos < bytes.size();
    if (report.integers > n) {
        report.warnings.push_back(printable_name(file_name) + ": " + counts +
                                  "; os demais sao ignorados");
    } else if (report.integers < n && !text) {
        report.warnings.push_back(printable_name(file_name) + ": " + counts + "; os demais sao 0");
    }
    if (text) {
        report.text_line = s.line;
        std::string after =
            "texto que nao e um inteiro apos " + std::to_string(report.integers) + " inteiros";
        report.warnings.push_back(at_line(
            file_name, s.line,
            report.integers < n ? after + ", esperados " + std::to_string(n) + "; os demais sao 0"
                                : after + "; ignorado"));
    }
    report.strict_ok = report.warnings.empty();
    return report;
}

bool check_two_file(const std::string& path, int n, two_file_report& report, std::string& error) {
    std::string bytes;
    if (!read_file_bytes(path, bytes, error)) {
        return false;
    }
    report = check_two_file_bytes(bytes, path, n);
    return true;
}

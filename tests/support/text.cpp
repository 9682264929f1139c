#include "support/text.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    int size = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0) {
        std::vsnprintf(text.data(), text.size() + 1, fmt, again);
    }
    va_end(again);
    return text;
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

int count_of(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        count++;
    }
    return count;
}

std::string arguments_test_name(std::size_t index, const std::vector<std::string>& args) {
    std::string name = std::to_string(index);
    for (const std::string& arg : args) {
        name += "_";
        for (char c : arg) {
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
    }
    return name;
}

std::string quoted_arguments(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args) {
        text += (text.empty() ? "'" : " '") + arg + "'";
    }
    return text;
}

std::vector<std::string> csv_fields(const std::string& line) {
    // A quoted field (RFC 4180) may hold commas and doubled quotes.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            i++;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::vector<std::string> csv_column(const std::string& csv, const std::string& name) {
    std::vector<std::string> lines = split_lines(csv);
    std::vector<std::string> header = csv_fields(lines.at(0));
    std::size_t at = std::find(header.begin(), header.end(), name) - header.begin();
    std::vector<std::string> values;
    for (std::size_t i = 1; i < lines.size(); i++) {
        values.push_back(csv_fields(lines[i]).at(at));
    }
    return values;
}

std::vector<std::string> csv_without_times(const std::string& csv) {
    std::vector<std::string> rows;
    std::vector<std::string> header;
    for (const std::string& line : split_lines(csv)) {
        std::vector<std::string> fields = csv_fields(line);
        if (header.empty()) {
            header = fields;
        }
        std::string row;
        for (std::size_t i = 0; i < fields.size(); i++) {
            if (i >= header.size() || (header[i] != "seconds" && header[i] != "exact_seconds")) {
                row += fields[i] + ",";
            }
        }
        rows.push_back(row);
    }
    return rows;
}

std::string with_csv_field(const std::string& csv, std::size_t row, const std::string& column,
                           const std::string& value) {
    std::vector<std::string> lines = split_lines(csv);
    std::vector<std::string> header = csv_fields(lines.at(0));
    std::size_t at = std::find(header.begin(), header.end(), column) - header.begin();
    std::vector<std::string> fields = csv_fields(lines.at(row));
    fields.at(at) = value;
    std::string text;
    for (std::size_t i = 0; i < lines.size(); i++) {
        std::string line;
        if (i == row) {
            for (std::size_t f = 0; f < fields.size(); f++) {
                line += (f == 0 ? "" : ",") + fields[f];
            }
        } else {
            line = lines[i];
        }
        text += line + "\n";
    }
    return text;
}

std::vector<std::string> table_without_times(const std::string& out) {
    std::vector<std::string> lines;
    bool rows = false;
    for (const std::string& line : split_lines(out)) {
        if (line.rfind("Tempo do otimo exato: ", 0) == 0) {
            continue;
        }
        rows = line.rfind("metodo ", 0) == 0 || (rows && !line.empty());
        // The time is right-aligned: the spaces before it go with it.
        std::string row = line.substr(0, line.find_last_of(' '));
        lines.push_back(rows ? row.substr(0, row.find_last_not_of(' ') + 1) : line);
    }
    return lines;
}

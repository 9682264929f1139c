#include "analysis/text_table.h"

#include <algorithm>
#include <cstdio>

namespace {

const std::string& cell(const std::vector<std::string>& row, std::size_t c) {
    static const std::string blank;
    return c < row.size() ? row[c] : blank;
}

// One line of the columns in part, the first column always leading it.
std::string line(const std::vector<std::string>& cells, const std::vector<std::size_t>& widths,
                 const std::vector<std::size_t>& part) {
    std::string out = cell(cells, 0);
    out.append(widths[0] - out.size(), ' ');
    for (std::size_t c : part) {
        const std::string& text = cell(cells, c);
        out += std::string(widths[c] - text.size() + 1, ' ') + text;
    }
    out.erase(out.find_last_not_of(' ') + 1);
    return out + "\n";
}

}  // namespace

std::string fixed_decimals(double value, int places) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

std::string format_table(const text_table& table, std::size_t width) {
    if (table.columns.empty()) return "";
    std::vector<std::string> titles;
    std::vector<std::size_t> widths;
    for (const text_column& column : table.columns) {
        titles.push_back(column.title);
        widths.push_back(std::max(column.width, column.title.size()));
    }
    for (const std::vector<std::string>& row : table.rows)
        for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = std::max(widths[c], cell(row, c).size());

    // The other columns in order, as many to a part as fit beside the first.
    std::vector<std::vector<std::size_t>> parts(1);
    std::size_t used = widths[0];
    for (std::size_t c = 1; c < widths.size(); ++c) {
        if (!parts.back().empty() && used + 1 + widths[c] > width) {
            parts.emplace_back();
            used = widths[0];
        }
        parts.back().push_back(c);
        used += 1 + widths[c];
    }
    std::string out;
    for (const std::vector<std::size_t>& part : parts) {
        if (!out.empty()) out += "\n";
        out += line(titles, widths, part);
        for (const std::vector<std::string>& row : table.rows) out += line(row, widths, part);
    }
    return out;
}

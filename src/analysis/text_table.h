// Console tables sized to their data: each column as wide as its widest cell
// (at least its least width), one space between columns whatever the values,
// the first column (the method) left-aligned and the numbers right-aligned. A
// table wider than the line breaks into stacked tables that each fit, every
// one repeating the first column.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct text_column {
    std::string title;
    std::size_t width = 0;  // the least width: the layout the values usually fit
};

struct text_table {
    std::vector<text_column> columns;  // the first is the rows' label
    std::vector<std::vector<std::string>> rows;  // a short row leaves its last cells blank
};

constexpr std::size_t console_width = 80;

// A number with the given decimal places, as printf's "%.*f" writes it.
std::string fixed_decimals(double value, int places);

// The table as lines of at most width characters (unless one column and the
// first are wider alone), stacked parts separated by an empty line. No line
// ends in a blank.
std::string format_table(const text_table& table, std::size_t width = console_width);

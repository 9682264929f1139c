// Text helpers for building the expected output and reading traces back.
#pragma once

#include <string>
#include <vector>

// printf into a string of any length.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The lines of a text, without their line ends; a final line without one
// still counts, and an empty text has none.
std::vector<std::string> split_lines(const std::string& text);

bool ends_with(const std::string& text, const std::string& end);

// How many times part occurs in text, overlaps included.
int count_of(const std::string& text, const std::string& part);

// A test name for a case of command-line arguments: its index, then each
// argument with what is not a letter or digit as '_'.
std::string arguments_test_name(std::size_t index, const std::vector<std::string>& args);
// The arguments each in single quotes, separated by spaces, for a test's log.
std::string quoted_arguments(const std::vector<std::string>& args);

// The fields of a CSV line without quoted fields.
std::vector<std::string> csv_fields(const std::string& line);
// One column of such a CSV, found by its name in the header, row after row.
std::vector<std::string> csv_column(const std::string& csv, const std::string& name);

// A CSV of the batch without the columns of times (seconds, exact_seconds):
// what two batches of the same runs share, row by row.
std::vector<std::string> csv_without_times(const std::string& csv);
// The same text with one field replaced: row (1 is the first after the
// header) and column by name.
std::string with_csv_field(const std::string& csv, std::size_t row, const std::string& column,
                           const std::string& value);

// The batch's standard output without its times: the exact solver's line
// and the last field of each table row.
std::vector<std::string> table_without_times(const std::string& out);

// Small text helpers that the reports of src/analysis share.
#pragma once

#include <string>

// printf into a string of any length.
__attribute__((format(printf, 1, 2))) std::string printf_string(const char* pattern, ...);

// A CSV field: quoted (with quotes doubled) only when a comma, quote or line
// end would break the row.
std::string csv_field(const std::string& s);

// Writes text to path, replacing the file and making the folders it needs.
// Returns an empty string, or "Nao foi possivel escrever <path> (<reason>)".
std::string write_text_file(const std::string& path, const std::string& text);

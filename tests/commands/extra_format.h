// A format that is not the program's, added the way a new one would be: its
// reader with its detection, and one row (pairs_format) for the table.
//
//   # mochila pairs          (the mark that tells the format)
//   capacity C
//   benefit:weight           (one line per item)
//   ...
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "instances/formats.h"
#include "instances/instance_data.h"

// Marked when the first non-blank line is "# mochila pairs".
format_sign pairs_sign(std::string_view bytes);

// The file's one instance, named as the file; "file:line: message" otherwise.
bool read_pairs(std::string_view bytes, const std::string& file_name,
                std::vector<instance_data>& out, std::string& error);

// The row: "pairs" (pares beneficio:peso).
instance_format pairs_format();

// The built-in formats and this one after them.
format_list with_pairs();

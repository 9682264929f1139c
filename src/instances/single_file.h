// The single-file format of the published low-dimensional and large-scale
// sets:
//
//   n C                  (n >= 1 items and the capacity; on one line or two)
//   p_1 w_1              (n lines "benefit weight")
//   ...
//   p_n w_n
//   x_1 ... x_n          (optional: an optimal solution, n values 0/1 on one
//                         or several lines)
//
// Blank lines are skipped; a UTF-8 byte-order mark and CRLF line ends are
// accepted. Benefits and weights fit an int, C an int64, all >= 0.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "instances/formats.h"
#include "instances/instance_data.h"

// Reads bytes in the single-file format. file_name is used in messages and,
// without its folders, as the instance's name. When the file gives a solution
// it must be feasible; it becomes known_solution and its benefit known_optimum.
// On failure returns false, sets error to "file:line: message" and leaves out
// as it was.
bool read_single_file_bytes(std::string_view bytes, const std::string& file_name,
                            instance_data& out, std::string& error);

// The same into a list, as the format table reads.
bool read_single_file_instance(std::string_view bytes, const std::string& file_name,
                               std::vector<instance_data>& out, std::string& error);

// The format could be this one when the first non-blank line starts with an
// integer (optionally signed, so that a negative n still reaches the reader
// and its message).
format_sign single_file_sign(std::string_view bytes);

// The instance in the single-file format: "n C", the item lines, and the
// known solution on one line when there is one.
std::string single_file_text(const instance_data& inst);

// Writes single_file_text(inst); false when the stream reports an error.
bool write_single_file(std::FILE* file, const instance_data& inst);

// The last component of a path, for an instance's name.
std::string base_name(const std::string& path);

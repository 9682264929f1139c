// The collection format of the published hard-instance sets: many instances
// per file, each
//
//   <name>               (the rest of the line, without white space at the ends)
//   n N                  (N >= 1 items)
//   c C                  (capacity)
//   z Z                  (the optimum)
//   time T               (a decimal number, ignored)
//   i,p,w,x              (N lines: index 1..N in order, benefit, weight, and
//   ...                   0/1 in an optimal solution)
//   -----                (a line of dashes ends the instance)
//
// Blank lines are skipped (between instances, at the end); a UTF-8 byte-order
// mark and CRLF line ends are accepted. The x column must be feasible and worth
// Z; it is kept as known_solution, Z as known_optimum.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "instances/formats.h"
#include "instances/instance_data.h"

// Reads every instance of bytes in the collection format, in file order, into
// out (replacing what it held). file_name is used in messages. A file without
// any instance is an error. On failure returns false, sets error to
// "file:line: message" and clears out.
bool read_collection_bytes(std::string_view bytes, const std::string& file_name,
                           std::vector<instance_data>& out, std::string& error);

// A collection's mark: the second non-blank line starts with the token "n"
// (the first is the instance's name, whatever it holds).
format_sign collection_sign(std::string_view bytes);

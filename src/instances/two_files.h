// The menu's own format: two files of whitespace-separated integers, the
// weights and the benefits, item 0 first, read for a given n and capacity.
// A shorter file leaves the remaining items at 0, extra numbers are ignored,
// and reading stops at the first text that is not an integer; a negative
// value or one beyond int refuses the file (two_file_check.h says where a
// file and its n disagree).
#pragma once

#include <string>
#include <vector>

#include "model/instance.h"

enum class vector_file_status { ok, cannot_open, invalid_value };

// Fills up to n entries of v with the whitespace-separated integers of the
// file, stopping at its end, at the first text that is not an integer, or after
// n values. A file that cannot be opened or read gives cannot_open, with v
// unchanged; some integer that is negative or does not fit an int gives
// invalid_value.
vector_file_status read_vector_file(const char* path, std::vector<int>& v, int n);

// Reads and checks the two files of an instance of n items, whose objective
// must fit widest (instances/usable.h). On a missing or unusable file returns
// false with the message the menu prints for it, line end included.
bool load_instance(const char* weights_path, const char* benefits_path, int n, long long capacity,
                   instance& inst, std::string& failure,
                   arithmetic_width widest = arithmetic_width::bits_128);

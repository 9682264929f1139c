// Reading instances from files in any format the programs read: the single
// file and the collection, told apart by content (as --instance does), each
// instance checked as the programs check it before a method runs on it.
#pragma once

#include <string>
#include <vector>

#include "mochila/instance.h"
#include "mochila/instance_data.h"

// Every instance of the file at path, in the file's order. On failure returns
// false with one message naming the file (and the line, where there is one)
// in error, and out empty: a missing or unreadable file, one of no known
// format, a malformed one, or an instance the methods cannot run on (fewer
// than 2 items, or too large for 64-bit arithmetic).
bool read_instances(const std::string& path, std::vector<instance_data>& out, std::string& error);

// The instance the methods run on, the penalty derived from the weights.
instance instance_from(const instance_data& data);

// mochila-experimentos merge: joins the CSVs of a batch's shards (--shard
// I/N --csv) and prints the table the unsharded batch prints.
#pragma once

#include <string>
#include <vector>

#include "model/method_descriptor.h"

// The arguments after "merge": [--csv OUT] FILE... Returns 0; 1 when a file
// cannot be read, is not such a CSV, is an incomplete shard or the files do
// not make one whole grid (a run missing or twice); 2 for a bad option or an
// output that is one of the inputs. methods are the batch's: the CSV has a
// column for each of their parameters.
int merge_command(const std::vector<std::string>& args, const method_list& methods);

// mochila-experimentos merge: joins the CSVs of a batch's shards (--shard
// I/N --csv), checks that they make one whole grid of one batch, and writes
// through the batch's own outputs what the unsharded batch writes: tables,
// anytime tables, statistics, CSV, IOH log (from the shards' logs) and page.
#pragma once

#include <string>
#include <vector>

#include "commands/program_parts.h"

// The arguments after "merge": the outputs' options and FILE... Returns 0; 1
// when a file cannot be read, is not such a CSV, is an incomplete shard,
// holds an impossible run or the files do not make one whole grid of one
// batch; 2 for a bad option or an output that is one of the inputs. The
// parts are the batch's: the CSV has a column for each of their methods'
// parameters, and their outputs are merge's.
int merge_command(const std::vector<std::string>& args, const program_parts& parts);

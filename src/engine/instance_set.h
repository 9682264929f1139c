// The instances of one batch: the two files of the menu program, or every
// instance of the files named with --instance (a file in the single or the
// collection format, or a folder of such files), all loaded and checked
// before any run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "instances/formats.h"
#include "instances/instance_data.h"
#include "model/instance.h"
#include "runtime/printable.h"

struct instance_request {
    std::vector<std::string> paths;  // empty: the two files below
    // The formats the files may be in, and the one they are read in
    // (nullptr: each file's is detected by content).
    const format_list* formats = &builtin_formats();
    const instance_format* format = nullptr;
    std::string weights_path = default_weights_file;
    std::string benefits_path = default_benefits_file;
    int n = default_item_count;
    long long capacity = default_capacity;
    bool strict = false;  // a two-file disagreement is an error, not a warning
    // The widest objective arithmetic accepted (instances/usable.h): the
    // methods and the exact solver both take 128 bits.
    arithmetic_width widest = arithmetic_width::bits_128;
};

// Both names are printable (printable_name) and unique in a batch: the k-th
// instance of a name already taken gets "#k" after it, with a warning.
struct batch_instance {
    std::string label;     // for the console: "a.txt", "set.txt: knap_1"
    std::string csv_name;  // the CSV's instance column: "a.txt", "set.txt:knap_1"
    instance inst;
    std::optional<std::int64_t> known_optimum;  // from the file
    std::string fingerprint;  // instance_fingerprint(inst), or merge's from the CSV
};

struct instance_set_outcome {
    std::vector<batch_instance> instances;
    std::vector<std::string> warnings;  // each naming its file, for standard error
    std::string error;                  // the message of the first failure, with its file
    int status = 0;                     // 0, or 1 when a file fails
};

// What tells one instance from another whatever its name: 16 hex digits of
// the FNV-1a hash of n, the capacity, the penalty, the weights and the
// benefits. A resumed batch and merge refuse runs of an instance that changed.
std::string instance_fingerprint(const instance& inst);

// Every file of a folder, sorted by name: regular files, or links to them,
// whose names do not start with a dot. False with error when it cannot be read.
bool list_folder(const std::string& folder, std::vector<std::string>& files, std::string& error);

// Loads what request names. A directory stands for its files (list_folder);
// each instance must be usable (instances/usable.h). In the strict mode the
// two-file warnings become the error.
instance_set_outcome load_instance_set(const instance_request& request);

// The one instance that label names, as the CSV's instance column names it:
// a file (or folder) of one instance; "FILE:NAME", the instance of that name
// in a file of named instances; or "FILE:K", the file's K-th instance (from
// 1, in the file's order, as a batch runs them) when none is named K. FILE is
// the label's shortest part before a colon that is a file, unless the whole
// label is one. request gives the formats; its paths are not read. A label
// of more than one instance, or of none, is an error that says how to pick.
instance_set_outcome load_one_instance(const std::string& label, const instance_request& request);

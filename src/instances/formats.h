// The instance formats a program reads, as one table: a row per format, with
// its name for --format, its words for the help, how the start of a file shows
// it, and its reader. The batch's --format values and help, the detection by
// content of both programs and the choice of reader all come from the rows;
// a format of one's own is a reader and a row (builtin_formats() plus it,
// given to the batch's entry).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "instances/instance_data.h"

// What the start of a file says of a format: nothing; that it could be one
// (its first line has the right shape); or that it carries the format's own
// mark, which no other format has there.
enum class format_sign { none, fits, marked };

using format_detector = std::function<format_sign(std::string_view bytes)>;
// Reads every instance of bytes into out, empty when called, or returns false
// with "file:line: message" (file_name names the file, and for a format of one
// instance the instance too).
using format_reader = std::function<bool(std::string_view bytes, const std::string& file_name,
                                         std::vector<instance_data>& out, std::string& error)>;

struct instance_format {
    std::string name;         // --format's value: "single"
    std::string description;  // in --format's help: "arquivo unico"
    // What a file of it looks like, where no format is recognised:
    // "arquivo unico (\"n C\" e linhas \"beneficio peso\")".
    std::string shape;
    format_detector detect;        // empty: never detected from a file's content
    format_reader read;            // empty: not read from one file (the menu's two files)
    bool named_instances = false;  // a file holds named instances, each shown as "file: name"
};

using format_list = std::vector<instance_format>;

// The formats of both programs: single, collection and two-files.
const format_list& builtin_formats();

// nullptr when no row has that name.
const instance_format* find_format(const format_list& formats, const std::string& name);

// The format the start of bytes shows: the first row that finds its mark,
// otherwise the first it fits; nullptr when none does. Only the start
// decides; the format's reader then checks the whole file.
const instance_format* detect_format(const format_list& formats, std::string_view bytes);

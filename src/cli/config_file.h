// A study as a file: the options of a command line in TOML, read by CLI11's
// configuration support (--config FILE) and written by the batch beside its
// CSV, so that the same file runs the same study again.
//
//   # comments
//   instance = ["a.txt", "b.txt"]     an option's long name without its dashes
//   runs = 30
//   restarts = false                  a flag: true, or false for not given
//   [gravado]                         what the batch that wrote it read and
//   versao = "..."                    ran: kept for its readers (merge), never
//                                     taken as options
//
// An option on the command line wins over the file's, and so does one of a
// pair that exclude each other (--vns-time over the file's --vns-cycles).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace CLI {
class App;
}

// The section of what was recorded, and its keys.
extern const char* const recorded_section;

// One line of a study file: a key and its value as TOML text.
struct config_entry {
    std::string key;
    std::string value;
};

// A value as TOML: a number or true/false as it is, any other text as a
// string, in double quotes or, when it holds a quote or a backslash, in
// single ones. Empty when the text cannot be written so that CLI11 reads it
// back unchanged (a line end, or both kinds of quote with a backslash).
std::string toml_value(const std::string& text);
std::string toml_string(const std::string& text);
std::string toml_array(const std::vector<std::string>& texts);

// "key = value" lines.
std::string config_lines(const std::vector<config_entry>& entries);

// The options given to app, from its command line or a file, as entries in
// the order of its help: the last value of each, every value of one that
// takes many, true for a flag. Those named in skip (their keys) and the ones
// a file cannot set are left out.
std::vector<config_entry> given_options(const CLI::App& app, const std::vector<std::string>& skip);

// Pairs of keys that exclude each other: of each pair, a file's entry is
// dropped when the command line gives the other one.
using excluding_keys = std::vector<std::pair<std::string, std::string>>;

// What --config read, for the caller: the recorded section's entries (their
// values joined by ", ") and the file's name.
struct config_reading {
    std::string path;
    std::vector<std::pair<std::string, std::string>> recorded;
};

// Adds --config FILE to app, read as above. command_line holds the keys the
// command line gives. The largest file read is max_config_bytes.
constexpr long long max_config_bytes = 1 << 20;
void add_config_option(CLI::App& app, const std::string& help, const std::string& group,
                       const std::vector<std::string>& command_line, const excluding_keys& pairs,
                       config_reading& reading);

// The keys of the options in args ("--runs=5" and "--runs 5" both give "runs").
std::vector<std::string> command_line_keys(const std::vector<std::string>& args);

// Before the parse: the refusal of a --config that is not a readable regular
// file within max_config_bytes, or given twice; "" when it is fine or absent,
// with path set to it ("" when absent).
std::string config_file_problem(const std::vector<std::string>& args, std::string& path);

// A message for a CLI11 error while reading the file: "FILE: ...".
std::string config_error_message(const config_reading& reading, const std::string& what);

// Reads a study file written by the batch: its options and its recorded
// section, each key with its values, and its lines as written. False with
// error when it cannot be read.
struct study_file {
    std::vector<std::pair<std::string, std::vector<std::string>>> options;
    std::vector<std::pair<std::string, std::vector<std::string>>> recorded;
    std::vector<std::string> lines;
};
bool read_study_file(const std::string& path, study_file& file, std::string& error);
// The first value of key (options or recorded); "" when absent.
std::string study_value(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& entries,
    const std::string& key);

// Commands in any language run as methods of the batch (--external
// NAME=COMMAND): each is a descriptor whose run writes the instance to a file,
// runs the command with the seed, the budget and its parameters, reads its
// improvements and its solution (external/protocol.h), and checks them. A
// command that breaks the protocol, exits other than 0, or outlives its time
// makes a failed run (failed_run), recorded and left out of the statistics.
// The protocol: docs/own-method.md.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/method_descriptor.h"

struct external_command {
    std::string name;     // as --methods and the CSV name it
    std::string command;  // run by /bin/sh as: COMMAND "$@"
    // --external-param NAME:KEY=VALUE, in order: given to the command as --KEY VALUE.
    std::vector<std::pair<std::string, std::string>> parameters;
};

struct external_options {
    std::vector<external_command> commands;
    double seconds = 60.0;  // --external-time: the most any run lasts
};

// Takes --external, --external-param and --external-time (with their values,
// as "--opt value" or "--opt=value") out of args, wherever they stand, into
// options. False with a message in error for a bad one.
bool take_external_options(std::vector<std::string>& args, external_options& options,
                           std::string& error);

// The descriptor of one command: no menu place, no start; a parameter row
// per key (option --NAME-KEY, column NAME_KEY, a text defaulting to the
// declared value).
method_descriptor external_method(const external_command& command, double seconds);

// Under --budget-seconds T a run is killed at T and this much more.
constexpr double external_grace_seconds = 1.0;
// The most a command may print on standard output: this, and 4 bytes an item.
constexpr std::size_t external_output_bytes = std::size_t{8} << 20;

// The methods' parameters on the command line and in the CSV, from the rows
// of the methods of the list: one option per parameter (one that several
// methods share is given once and reaches them all), checked by its row.
#pragma once

#include <string>
#include <vector>

#include "model/method_descriptor.h"
#include "model/parameters.h"

namespace CLI {
class App;
}

// Every row of the list's methods, each column once, in the order of the list.
std::vector<const parameter_row*> parameter_rows(const method_list& methods);
// Each of them at its default.
parameter_values default_parameter_values(const method_list& methods);

// Adds one option per row to app in the group "Parametros dos metodos"; each
// value is checked and stored in values, and the message of the first one
// refused is left in error. The help names the methods that use it, its range
// and its default.
void add_parameter_options(CLI::App& app, const method_list& methods, parameter_values& values,
                           std::string& error);
// After the parse: the message for two options given that exclude each
// other, or "".
std::string parameter_option_conflict(const CLI::App& app, const method_list& methods);

struct parameter_setting {
    std::string option;  // "--sa-cooling"
    std::string column;  // "sa_cooling", its CSV column
    std::string value;   // as the CSV holds it; read back, it is the same value
    bool is_default;
};

// Every parameter's value in values, in the order of --help.
std::vector<parameter_setting> parameter_settings(const method_list& methods,
                                                  const parameter_values& values);

// Sets the parameter of this CSV column from text, with the option's checks
// (an empty field leaves it as it is); returns the message of a refusal, or "".
std::string set_parameter_column(const method_list& methods, const std::string& column,
                                 const std::string& text, parameter_values& values);

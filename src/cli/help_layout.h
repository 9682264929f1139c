// The help of every command of the batch program, laid out for 80 columns in
// Portuguese: the usage lines, the description, the options group by group
// ("-h, --help", the value's name, the description wrapped beside it), the
// footer.
#pragma once

#include <cstddef>
#include <string>

namespace CLI {
class App;
}

// Where the descriptions start in the help, and the width lines are wrapped to.
constexpr std::size_t help_column = 22;
constexpr std::size_t help_width = 80;

// Breaks a paragraph into lines of at most width characters at spaces.
std::string wrap(const std::string& text, std::size_t width);

// Gives app this layout.
void use_help_layout(CLI::App& app);

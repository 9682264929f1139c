// mochila-experimentos generate: one instance of a classic family, written in
// the single-file format.
#pragma once

#include <string>

#include "instances/generator.h"

namespace CLI {
class App;
}

struct generate_options {
    generator_params params;
    std::string output_path;  // empty: standard output
    bool help = false;
};

// The families' formulas and the capacity rule, for the subcommand's --help.
const char* generate_formulas_text();

// The subcommand's options on sub, with the defaults of generator_params; the
// first value refused leaves its message in refusal.
void define_generate(CLI::App& sub, generate_options& options, std::string& refusal);

// Generates and writes the instance. Returns 0, or 1 with error set when the
// output cannot be opened or written.
int run_generate(const generate_options& options, std::string& error);

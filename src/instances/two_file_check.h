// Diagnostics for today's two-file format (weights and benefits, read by
// read_vector_file in two_files.h): the reader keeps its rules, and this says
// where a file and its n disagree, so that the batch can warn, or refuse the
// file in a strict mode.
//
// The scanning is the reader's: white space (C locale), an optional sign, then
// digits make one integer token; anything else stops the reading. The reader
// stores the first n tokens (the rest of the n entries stay 0) and refuses the
// file when one of those is negative or beyond int.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct two_file_report {
    // One message per disagreement, naming the file (and the line of the text):
    //   "<file>: contem K inteiros, esperados N; os demais sao 0"
    //   "<file>: contem K inteiros, esperados N; os demais sao ignorados"
    //   "<file>:L: texto que nao e um inteiro apos K inteiros, esperados N; os demais sao 0"
    //   "<file>:L: texto que nao e um inteiro apos K inteiros; ignorado"
    //   "<file>:L: valor negativo ou alem do intervalo de int; o arquivo e recusado"
    std::vector<std::string> warnings;
    bool strict_ok = true;       // no warning: a strict mode accepts the file
    std::int64_t integers = 0;   // integer tokens before the end or the first other text
    int stored = 0;              // how many the reader stores: min(integers, n)
    bool invalid_value = false;  // a stored value is negative or beyond int
    std::int64_t text_line = 0;  // line of the first text that is not an integer; 0 when none
};

// The report for a file of these bytes read with n entries (n >= 0).
two_file_report check_two_file_bytes(std::string_view bytes, const std::string& file_name, int n);

// The same for the file at path. False, with error set, when it cannot be read.
bool check_two_file(const std::string& path, int n, two_file_report& report, std::string& error);

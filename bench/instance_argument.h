// The command line of the genetic algorithm's peer programs: an instance file
// holding one instance, and an optional seed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "instances/read_instance.h"

// Reads argv[1] into data and argv[2] (1000 by default) into seed; otherwise
// says why on standard error and gives the exit status, which is then not 0.
inline int read_instance_argument(int argc, char** argv, instance_data& data, unsigned& seed) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "uso: %s ARQUIVO_DA_INSTANCIA [SEMENTE]\n", argv[0]);
        return 2;
    }
    std::vector<instance_data> read;
    std::string error;
    if (!read_instance_file(argv[1], builtin_formats(), nullptr, read, error) || read.size() != 1) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.empty() ? "uma instancia so" : error.c_str());
        return 1;
    }
    data = std::move(read[0]);
    seed = argc == 3 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1000u;
    return 0;
}

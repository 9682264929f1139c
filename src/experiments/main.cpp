#include <cstdio>
#include <string>
#include <vector>

#include "core/io.h"
#include "experiments/program.h"

int main(int argc, char** argv) {
    set_output_stream(stdout);
    std::vector<std::string> args(argv + 1, argv + argc);
    return run_experiments(args);
}

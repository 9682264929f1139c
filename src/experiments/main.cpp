#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "core/io.h"
#include "experiments/program.h"

int main(int argc, char** argv) {
    // A reader that went away (a pipe into head) is a write failure like any
    // other: reported, status 1, instead of a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    set_output_stream(stdout);
    std::vector<std::string> args(argv + 1, argv + argc);
    return run_experiments(args);
}

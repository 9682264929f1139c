#include <csignal>
#include <cstdio>

#include "console/dispatch.h"
#include "core/io.h"

int main() {
    // A reader that went away is a write failure like any other: the run says
    // so on standard error and ends with status 1 instead of dying silently.
    std::signal(SIGPIPE, SIG_IGN);
    set_output_stream(stdout);
    set_input_stream(stdin);
    return run_program();
}

#include <cstdio>
#include <string>
#include <vector>

#include "console/command_line.h"
#include "console/dispatch.h"
#include "runtime/io.h"
#include "runtime/memory.h"
#include "runtime/random.h"
#include "runtime/run_context.h"

int main(int argc, char** argv) {
    prepare_standard_streams();
    run_settings settings = run_settings::console(output_sink::to_stream(stdout), stdin);
    settings.seed = default_seed;
    run_context context(settings);
    std::string instance_path;
    return run_reporting_memory("mochila", [&]() {
        int status = handle_console_arguments(std::vector<std::string>(argv + 1, argv + argc),
                                              instance_path);
        if (status < 0) {
            status = run_program(context.report(), parameter_values{}, instance_path);
        }
        // A method that ran out of memory said so on the console, which is
        // the menu's trace; standard error gets the one line as well.
        if (const char* what_for = take_memory_note()) {
            report_memory_exhausted("mochila", what_for);
        }
        return status;
    });
}

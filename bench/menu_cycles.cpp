// The menu program with the VNS bounded also by full cycles, so that a VNS
// session is reproducible and of a chosen length for bench/trace_speed.sh (its
// 20 seconds stay, and are never reached). Everything else is the menu program's own code.
//
//   menu_cycles CYCLES < replies
#include <cstdio>
#include <cstdlib>

#include "console/dispatch.h"
#include "runtime/io.h"
#include "runtime/random.h"
#include "runtime/run_context.h"

int main(int argc, char** argv) {
    char* end = nullptr;
    long cycles = argc == 2 ? std::strtol(argv[1], &end, 10) : -1;
    if (argc != 2 || end == argv[1] || *end != '\0' || cycles < 0) {
        std::fprintf(stderr, "usage: menu_cycles CYCLES < replies\n");
        return 2;
    }
    prepare_standard_streams();
    parameter_values values;
    values.set("vns_cycles", static_cast<long long>(cycles));
    run_settings settings = run_settings::console(output_sink::to_stream(stdout), stdin);
    settings.seed = default_seed;
    run_context context(settings);
    return run_program(context.report(), values);
}

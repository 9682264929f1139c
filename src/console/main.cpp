#include <cstdio>

#include "console/dispatch.h"
#include "core/io.h"

int main() {
    set_output_stream(stdout);
    set_input_stream(stdin);
    return run_program();
}

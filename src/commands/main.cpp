#include "commands/program.h"
#include "methods/builtin_methods.h"

int main(int argc, char** argv) {
    return batch_main(argc, argv, builtin_methods());
}

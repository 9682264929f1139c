#include "commands/program.h"
#include "language/language.h"
#include "methods/builtin_methods.h"

int main(int argc, char** argv) {
    follow_user_language();
    return batch_main(argc, argv, builtin_methods());
}

/*
 * Lets GoogleTest print an instance family by its name in messages.
 */
#include "support/printers.h"

void PrintTo(instance_family family, std::ostream* os) {
    *os << family_name(family);
}

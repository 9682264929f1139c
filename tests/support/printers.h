// How the library's own types read in test names and failure messages, where
// GoogleTest would otherwise dump their bytes.
#pragma once

#include <ostream>

#include "instances/generator.h"

// The family's name, in place of its number.
void PrintTo(instance_family family, std::ostream* os);

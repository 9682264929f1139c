// The methods built into both programs, in menu order.
#pragma once

#include "core/method_descriptor.h"

const method_list& builtin_methods();

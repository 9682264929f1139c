// Calling a method through its descriptor.
#pragma once

#include <cstdint>

#include "core/method_descriptor.h"
#include "core/random.h"

// Runs the method on the run state with these parameter values (a value not
// given is the method's default: the menu's), reporting through report.
void run_method(const method_descriptor& method, const instance& inst, run_state& state,
                const parameter_values& values, run_reporter& report,
                std::uint32_t seed = default_seed);

// The ten methods built into both programs, as descriptors (names, parameter
// rows with their defaults, the run), and calling one.
#pragma once

#include <cstdint>

#include "mochila/method_descriptor.h"
#include "mochila/random.h"

// In the menu's order: descida1, descida2, randomica, nao-ascendente, tabu,
// sa, grasp, ag, vnd, vns.
const method_list& builtin_methods();

// Runs the method on the run state with these parameter values (a value not
// given is the method's default: the menu's), reporting through report. The
// caller sets up the run around it (a run_context); silent_run (mochila/run.h)
// does all of that for one run as the batch makes it.
void run_method(const method_descriptor& method, const instance& inst, run_state& state,
                const parameter_values& values, run_reporter& report,
                std::uint32_t seed = default_seed);

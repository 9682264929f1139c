// A method that is not the program's, added the way a user of the library
// adds one: its parameters struct, its function on (instance, run state,
// parameters) and its descriptor, all here.
#pragma once

#include "model/instance.h"
#include "model/method_descriptor.h"

struct sampling_parameters {
    int samples = 10;
};

// Draws that many random solutions, one evaluation each, and keeps the best.
void best_of_samples(const instance& inst, run_state& state, const sampling_parameters& params);

// "amostra", with --samples (column "samples"); no menu place, no start.
method_descriptor sampling_method();

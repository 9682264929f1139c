// Random single flips that never lower the objective: plateau moves are taken
// too, but only strict improvements restart the count.
#pragma once

#include "model/instance.h"
#include "model/method_descriptor.h"

struct random_non_ascent_parameters {
    int iter_max = 100;
};

void random_non_ascent(const instance& inst, run_state& state,
                       const random_non_ascent_parameters& params);
method_descriptor random_non_ascent_method();

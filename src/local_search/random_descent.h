// First-improvement descent on random single flips; stops after iter_max + 1
// samples in a row without improvement.
#pragma once

#include "model/instance.h"
#include "model/method_descriptor.h"

struct random_descent_parameters {
    int iter_max = 100;
};

void random_descent(const instance& inst, run_state& state,
                    const random_descent_parameters& params);
method_descriptor random_descent_method();

// Repeated randomised constructions (iterations of them, each choosing among
// the best alpha share of the candidates left); the best ever found is kept
// across calls, in the run state.
#pragma once

#include "model/instance.h"
#include "model/method_descriptor.h"

struct grasp_parameters {
    int iterations = 2;
    double alpha = 0.5;
};

void grasp(const instance& inst, run_state& state, const grasp_parameters& params);
method_descriptor grasp_method();

// Variable neighbourhood descent over the sampled single-flip and the pair-flip
// descents.
#pragma once

#include "local_search/descent_1_optimal.h"
#include "model/instance.h"
#include "model/method_descriptor.h"

struct vnd_parameters {
    descent_1_parameters first_descent;  // the sampled single-flip one
};

void vnd(const instance& inst, run_state& state, const vnd_parameters& params);

// The first descent's rows: the same --descent-sample as descida1's.
parameter_table<vnd_parameters> vnd_parameter_table();
method_descriptor vnd_method();

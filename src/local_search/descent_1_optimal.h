// Best-improvement single-flip descent over a shuffled sample of the items.
#pragma once

#include "model/instance.h"
#include "model/method_descriptor.h"

struct descent_1_parameters {
    double sample_fraction = 0.8;  // of the items, examined by each pass
};

void descent_1_optimal(const instance& inst, run_state& state, const descent_1_parameters& params);

// --descent-sample, which the VND and the VNS read as well for their first
// descent.
parameter_table<descent_1_parameters> descent_1_parameter_table();
method_descriptor descent_1_method();

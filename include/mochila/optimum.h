// The yardstick of a batch: the exact optimum of the penalised objective that
// the methods maximise, and the best feasible benefit, both from the exact
// solvers of src/exact under one time limit.
#pragma once

#include "mochila/exact_result.h"
#include "mochila/instance.h"

struct reference_optimum {
    exact_result penalised;  // its solution is the set distances are measured from
    exact_result feasible;
    double seconds = 0.0;    // both solves together
};

// Both optima of inst within time_limit_seconds in all. When the penalised
// optimum is proven and its set is within the capacity it is the feasible
// optimum too (no feasible set beats it, and it is one), so the second solve
// is skipped; otherwise the feasible solve gets what is left of the time.
reference_optimum compute_reference_optimum(const instance& inst, double time_limit_seconds);

// (reference - value) / |reference| * 100; false when reference is 0.
bool gap_percent(long long reference, double value, double& gap);

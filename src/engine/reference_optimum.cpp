/*
 * Solves an instance with excess weight penalised and, when needed, again with capacity as a hard
 * limit, on one time budget, and measures a value's gap to a reference.
 */
#include "engine/reference_optimum.h"

#include <chrono>
#include <cmath>

#include "exact/core_dp.h"
#include "exact/penalised.h"

reference_optimum compute_reference_optimum(const instance& inst, double time_limit_seconds) {
    auto begin = std::chrono::steady_clock::now();
    exact_parameters params;
    params.time_limit_seconds = time_limit_seconds;
    reference_optimum result;
    result.penalised =
        solve_penalised(inst.weights, inst.benefits, inst.capacity, inst.penalty, params);
    // Reusing this result relies on sets within capacity paying no penalty.
    if (result.penalised.proven && result.penalised.weight <= inst.capacity) {
        result.feasible = result.penalised;
    } else {
        // Of 10 s with 7 spent, 3 remain; an overrun becomes 0.
        params.time_limit_seconds = time_limit_seconds - result.penalised.seconds;
        if (params.time_limit_seconds < 0.0) {
            params.time_limit_seconds = 0.0;
        }
        result.feasible = solve_feasible(inst.weights, inst.benefits, inst.capacity, params);
    }
    auto end = std::chrono::steady_clock::now();
    result.seconds = std::chrono::duration<double>(end - begin).count();
    return result;
}

// Leaves gap untouched on a zero reference. The absolute divisor keeps worse values positive: -100
// against -110 gives 10.
bool gap_percent(long long reference, double value, double& gap) {
    if (reference == 0) {
        return false;
    }
    gap = (static_cast<double>(reference) - value) / std::fabs(static_cast<double>(reference)) *
          100.0;
    return true;
}

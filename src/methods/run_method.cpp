#include "methods/run_method.h"

void run_method(const method_descriptor& method, const instance& inst, run_state& state,
                const parameter_values& values, run_reporter& report, std::uint32_t seed) {
    method.run(method_call{inst, state, values, seed, report});
}

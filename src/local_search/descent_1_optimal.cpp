#include "local_search/descent_1_optimal.h"

#include "language/language.h"
#include "model/solution.h"
#include "runtime/random.h"
#include "runtime/vectors.h"

namespace {
// How many positions of the permutation each pass examines. A fraction above 1
// would read past the permutation, so the sample never exceeds n; a fraction
// that is not positive (or not a number) samples nothing.
int sample_size_for(int n, double sample_fraction) {
    double size = n * sample_fraction;
    if (!(size > 0)) {
        return 0;
    }
    if (size >= n) {
        return n;
    }
    return static_cast<int>(size);
}

template <typename Fo>
void descend(const instance& inst, run_state& state, const descent_1_parameters& params) {
    const auto [n, benefits, weights, capacity, penalty] = figures_of(inst);
    std::vector<int>& s = state.s;
    long long& peso = state.peso;
    fo_binding<Fo> bound(state.fo);
    Fo& fo = bound.value;
    int sample_size = sample_size_for(n, params.sample_fraction);
    Fo best_delta = highest_objective<Fo>;
    int best_j = 0;
    std::vector<int> order = alloc_vector(n);
    for (int i = 0; i < n; i++) {
        order[i] = i;
    }
    while (best_delta > 0) {
        best_delta = lowest_objective<Fo>;
        // The permutation is never reset, so each pass samples a fresh subset.
        shuffle(order, n);
        for (int k = 0; k < sample_size; k++) {
            int j = order[k];
            flip(s, j);
            Fo delta = flip_delta<Fo>(s, j, benefits, weights, capacity, penalty, peso);
            if (delta > best_delta) {
                best_delta = delta;
                best_j = j;
            }
            flip(s, j);
        }
        if (best_delta > 0) {
            apply_flip(s, best_j, best_delta, weights, fo, peso);
        }
    }
    print_result_block("Melhor solucao encontrada pelo Metodo da descida 1 Optimal:\n", fo, peso,
                       capacity);
    free_vector(order);
}
}  // namespace

void descent_1_optimal(const instance& inst, run_state& state, const descent_1_parameters& params) {
    with_objective_type(inst, [&](auto zero) { descend<decltype(zero)>(inst, state, params); });
}

parameter_table<descent_1_parameters> descent_1_parameter_table() {
    return {real_parameter(
        {"--descent-sample", "descent_sample", "fracao dos itens que cada passada examina"}, 0.0,
        true, 1.0, "", &descent_1_parameters::sample_fraction)};
}

method_descriptor descent_1_method() {
    method_descriptor m = describe_method("descida1", "descida com amostra de 1 flip", 2, 1,
                                          start_guard::six_dashes, true);
    // Held by a run (bench/memory_peak.py measures it): its solution and its result.
    m.bytes_per_item = [](const parameter_values&) { return 16.0; };
    m.evaluation_cost = tr_noop(
        "um vizinho de 1 flip, pontuado em tempo constante (cada passada também embaralha os n "
        "itens)");
    set_parameters_and_run(m, descent_1_parameter_table(),
                           [](const method_call& call, const descent_1_parameters& p) {
                               descent_1_optimal(call.inst, call.state, p);
                           });
    return m;
}

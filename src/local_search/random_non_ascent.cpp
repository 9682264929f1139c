#include "local_search/random_non_ascent.h"

#include "language/language.h"
#include "model/solution.h"
#include "runtime/io.h"
#include "runtime/random.h"

namespace {
template <typename Fo>
void walk(const instance& inst, run_state& state, const random_non_ascent_parameters& params) {
    const auto [n, benefits, weights, capacity, penalty] = figures_of(inst);
    const int iter_max = params.iter_max;
    std::vector<int>& s = state.s;
    long long& peso = state.peso;
    fo_binding<Fo> bound(state.fo);
    Fo& fo = bound.value;
    const index_range items = range_of(n);
    int iter = 0;
    while (iter <= iter_max) {
        int j = random_index(items);
        flip(s, j);
        Fo delta = flip_delta<Fo>(s, j, benefits, weights, capacity, penalty, peso);
        flip(s, j);
        // No line end: the next sample's line, or the report, starts one.
        out_text("\niter = ", iter, " | delta = ", delta);
        if (delta >= 0) {
            apply_flip(s, j, delta, weights, fo, peso);
        }
        // A plateau move is taken but is no progress, so only a strict gain
        // restarts the count; otherwise the walk could wander a plateau forever.
        if (delta > 0) {
            iter = 0;
        } else {
            iter++;
        }
    }
    print_result_block("Melhor solucao encontrada pelo Metodo Randomico Nao Ascendente:\n", fo,
                       peso, capacity);
}
}  // namespace

void random_non_ascent(const instance& inst, run_state& state,
                       const random_non_ascent_parameters& params) {
    with_objective_type(inst, [&](auto zero) { walk<decltype(zero)>(inst, state, params); });
}

method_descriptor random_non_ascent_method() {
    method_descriptor m = describe_method("nao-ascendente", "randomico nao ascendente", 4, 0,
                                          start_guard::six_dashes, true);
    // Held by a run (bench/memory_peak.py measures it): its solution and its result.
    m.bytes_per_item = [](const parameter_values&) { return 12.0; };
    m.evaluation_cost = tr_noop("um flip sorteado, pontuado em tempo constante");
    set_parameters_and_run(m,
                           parameter_table<random_non_ascent_parameters>{count_parameter(
                               {"--non-ascent-iter", "non_ascent_iter",
                                "sorteios seguidos sem melhora estrita que o encerram"},
                               0, max_iterations, &random_non_ascent_parameters::iter_max)},
                           [](const method_call& call, const random_non_ascent_parameters& p) {
                               random_non_ascent(call.inst, call.state, p);
                           });
    return m;
}

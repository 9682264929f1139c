#include "local_search/random_descent.h"

#include <cstdint>

#include "language/language.h"
#include "model/solution.h"
#include "runtime/io.h"
#include "runtime/line_cache.h"
#include "runtime/random.h"

namespace {
// While no sample improves, s and its weight stay the same, so each item's
// delta, and the counts from 0 up, come back run after run: both halves of
// the line are formatted once and copied after.
thread_local line_cache counts;
thread_local line_cache deltas;

void print_sample(int iter, int, wide_int delta) {
    out_text("\niter = ", iter, " | delta = ", delta);
}

void print_sample(int iter, int j, long long delta) {
    if (!output_enabled()) {
        return;
    }
    cached_line* count = counts.slot(iter);
    cached_line* change = deltas.slot(j);
    if (count != nullptr && change != nullptr &&
        fill_line(*count, static_cast<std::uint64_t>(iter), "\niter = ", iter) &&
        fill_line(*change, static_cast<std::uint64_t>(delta), " | delta = ", delta)) {
        out_text(*count, *change);
        return;
    }
    out_text("\niter = ", iter, " | delta = ", delta);
}

template <typename Fo>
void descend(const instance& inst, run_state& state, const random_descent_parameters& params) {
    const auto [n, benefits, weights, capacity, penalty] = figures_of(inst);
    const int iter_max = params.iter_max;
    std::vector<int>& s = state.s;
    long long& peso = state.peso;
    fo_binding<Fo> bound(state.fo);
    Fo& fo = bound.value;
    const index_range items = range_of(n);
    int iter = 0;
    Fo delta = highest_objective<Fo>;
    while (delta > 0 || iter <= iter_max) {
        int j = random_index(items);
        flip(s, j);
        delta = flip_delta<Fo>(s, j, benefits, weights, capacity, penalty, peso);
        flip(s, j);
        // No line end: the next sample's line, or the report, starts one.
        print_sample(iter, j, delta);
        if (delta > 0) {
            apply_flip(s, j, delta, weights, fo, peso);
            iter = 0;
        } else {
            iter++;
        }
    }
    print_result_block("Melhor solucao encontrada pelo Metodo da Randomico de descida:\n", fo, peso,
                       capacity);
}
}  // namespace

void random_descent(const instance& inst, run_state& state,
                    const random_descent_parameters& params) {
    with_objective_type(inst, [&](auto zero) { descend<decltype(zero)>(inst, state, params); });
}

method_descriptor random_descent_method() {
    method_descriptor m =
        describe_method("randomica", "descida randomica", 3, 0, start_guard::six_dashes, true);
    // Held by a run (bench/memory_peak.py measures it): its solution and its result.
    m.bytes_per_item = [](const parameter_values&) { return 12.0; };
    m.evaluation_cost = tr_noop("um flip sorteado, pontuado em tempo constante");
    set_parameters_and_run(m,
                           parameter_table<random_descent_parameters>{count_parameter(
                               {"--random-descent-iter", "random_descent_iter",
                                "sorteios seguidos sem melhora que a encerram"},
                               0, max_iterations, &random_descent_parameters::iter_max)},
                           [](const method_call& call, const random_descent_parameters& p) {
                               random_descent(call.inst, call.state, p);
                           });
    return m;
}

#include "local_search/vnd.h"

#include "language/language.h"
#include "local_search/descent_2_optimal.h"
#include "model/solution.h"
#include "runtime/vectors.h"

void vnd(const instance& inst, run_state& state, const vnd_parameters& params) {
    const int n = inst.n;
    std::vector<int>& s = state.s;
    run_state work;
    work.s = alloc_vector(n);
    copy_vector(s, work.s, n);
    work.peso = state.peso;
    work.fo = state.fo;
    int k = 1;
    while (k <= 2) {
        if (k == 1) {
            descent_1_optimal(inst, work, params.first_descent);
        } else {
            descent_2_optimal(inst, work);
        }
        // The descents only accept improvements, so an unimproved copy still
        // equals s and the next neighbourhood may start from it as it is.
        if (state.fo < work.fo) {
            copy_vector(work.s, s, n);
            state.fo = work.fo;
            state.peso = work.peso;
            k = 1;
        } else {
            k++;
        }
    }
    print_result_block("Melhor solucao encontrada pelo VND:\n", state.fo, state.peso,
                       inst.capacity);
    free_vector(work.s);
}

parameter_table<vnd_parameters> vnd_parameter_table() {
    return within(descent_1_parameter_table(), &vnd_parameters::first_descent);
}

method_descriptor vnd_method() {
    method_descriptor m = describe_method("vnd", "VND", 9, 0, start_guard::six_dashes, true);
    // Held by a run (bench/memory_peak.py measures it): the pair-flip descent's gains and trees,
    // and its solutions.
    m.bytes_per_item = [](const parameter_values&) { return 76.0; };
    m.evaluation_cost = tr_noop(
        "um flip ou um par de flips das duas descidas, pontuado em tempo constante; cada "
        "passada por pares pontua os n(n\u20111)/2 pares");
    set_parameters_and_run(
        m, vnd_parameter_table(),
        [](const method_call& call, const vnd_parameters& p) { vnd(call.inst, call.state, p); });
    return m;
}

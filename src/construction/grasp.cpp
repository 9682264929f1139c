#include "construction/grasp.h"

#include "construction/construct_solution.h"
#include "language/language.h"
#include "model/solution.h"
#include "runtime/format.h"
#include "runtime/io.h"
#include "runtime/vectors.h"

namespace {
template <typename Fo>
void search(const instance& inst, run_state& state, const grasp_parameters& params) {
    const int n = inst.n;
    std::vector<int>& s = state.s;
    std::vector<int>& grasp_best = state.grasp_best;
    fo_binding<Fo> best(state.grasp_best_fo);
    Fo& grasp_best_fo = best.value;
    long long& peso = state.peso;
    long long& inviabilidade = state.inviabilidade;
    for (int iter = 0; iter < params.iterations; iter++) {
        // Each construction leaves its objective in the state.
        construct_solution(inst, state, params.alpha);
        const Fo fo = static_cast<Fo>(state.fo);
        // Strictly better only: on a tie the earlier solution stays the best.
        if (fo > grasp_best_fo) {
            grasp_best_fo = fo;
            copy_vector(s, grasp_best, n);
        }
    }
    // The best of this and every earlier use becomes the current solution.
    peso = total_weight(grasp_best, n, inst.weights);
    inviabilidade = excess(peso, inst.capacity);
    copy_vector(grasp_best, s, n);
    state.fo = grasp_best_fo;
    out_text("funcao objetivo saindo do GRASP = ", padded_value(grasp_best_fo, 3), " \n");
    print_weight_line(peso, inviabilidade);
}
}  // namespace

void grasp(const instance& inst, run_state& state, const grasp_parameters& params) {
    with_objective_type(inst, [&](auto zero) { search<decltype(zero)>(inst, state, params); });
}

method_descriptor grasp_method() {
    method_descriptor m = describe_method("grasp", "GRASP", 7, 0, start_guard::none, false);
    // Held by a run (bench/memory_peak.py measures it): the candidate list, the construction's
    // tree, the best solution and the result.
    m.bytes_per_item = [](const parameter_values&) { return 16.0; };
    m.evaluation_cost = tr_noop(
        "uma construção inteira: ordena os n itens pela razão benefício/peso, sorteia n vezes e "
        "soma a solução do zero, O(n\u00a0log\u00a0n), muito mais trabalho que um flip");
    parameter_table<grasp_parameters> table = {
        count_parameter({"--grasp-iterations", "grasp_iterations", "construcoes por chamada"}, 1,
                        max_iterations, &grasp_parameters::iterations),
        real_parameter({"--grasp-alpha", "grasp_alpha",
                        "fracao dos candidatos restantes entre os quais cada passo sorteia (0: o "
                        "melhor)"},
                       0.0, false, 1.0, "", &grasp_parameters::alpha)};
    set_parameters_and_run(m, table, [](const method_call& call, const grasp_parameters& p) {
        grasp(call.inst, call.state, p);
    });
    return m;
}

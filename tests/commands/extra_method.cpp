/*
 * Random search: each round draws a whole new solution, scores it from scratch and stores it in
 * the run's state if it beats the best so far. Rounds share nothing but that best. A descriptor
 * wraps the search and hands it the sample count as a parameter.
 */
#include "commands/extra_method.h"

#include "model/solution.h"
#include "runtime/evaluations.h"
#include "runtime/random.h"

void best_of_samples(const instance& inst, run_state& state, const sampling_parameters& params) {
    std::vector<int> draw(static_cast<std::size_t>(inst.n));
    // Resets the score, so the first draw is not compared with a result already in state.
    state.fo = nothing_recorded;
    for (int k = 0; k < params.samples; k++) {
        random_solution(draw, inst.n);
        long long peso = total_weight(draw, inst.n, inst.weights);
        long long fo =
            objective(draw, inst.n, inst.benefits, excess(peso, inst.capacity), inst.penalty);
        note_solution(draw, fo);
        // Strictly greater, so on a tie the earlier draw stays. The four fields change together to
        // describe one solution.
        if (fo > state.fo) {
            state.s = draw;
            state.fo = fo;
            state.peso = peso;
            state.inviabilidade = excess(peso, inst.capacity);
        }
    }
}

method_descriptor sampling_method() {
    method_descriptor m;
    m.name = "amostra";
    m.display_name = "melhor de solucoes sorteadas";
    m.evaluation_cost = "uma solução sorteada e somada do zero, O(n)";
    set_parameters_and_run(m,
                           parameter_table<sampling_parameters>{count_parameter(
                               {"--samples", "samples", "solucoes sorteadas por execucao"}, 1,
                               1000000, &sampling_parameters::samples)},
                           [](const method_call& call, const sampling_parameters& p) {
                               best_of_samples(call.inst, call.state, p);
                           });
    return m;
}

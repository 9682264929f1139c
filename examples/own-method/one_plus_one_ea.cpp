// A (1+1) EA with standard bit mutation as a method of the batch program:
// the whole of mochila-experimentos (every option, output and sub-command)
// with "ea" in its tables, CSV, logs, statistics, page, merge and run-one.
//
// The search improves the batch's start (--start): each generation flips each
// bit of a copy of the parent independently with probability p = rate / n
// (the positions drawn by geometric jumps, one draw per flipped bit), and the
// copy replaces the parent when it is at least as good. A copy with no bit
// flipped is its parent again and is not evaluated. It stops after
// --ea-generations copies, or where the batch's budget cuts it.
#include <cmath>
#include <vector>

#include "mochila/mochila.h"

namespace {

struct ea_parameters {
    double rate = 1.0;            // the expected number of bits flipped: p = rate / n
    long long generations = 10000;  // copies made, when no budget stops it first
};

// A uniform draw in (0, 1] from the run's generator, so that a run is the
// same for the same seed.
double uniform_draw() {
    return (static_cast<double>(long_draw()) + 1.0) / 2147483648.0;
}

void one_plus_one_ea(const instance& inst, run_state& state, const ea_parameters& params) {
    const int n = inst.n;
    const double p = params.rate >= n ? 1.0 : params.rate / n;
    const double log_keep = p < 1.0 ? std::log1p(-p) : 0.0;
    std::vector<int>& x = state.s;
    std::vector<int> flips;
    for (long long g = 0; g < params.generations; g++) {
        flips.clear();
        for (long long i = -1;;) {
            i += p < 1.0 ? 1 + static_cast<long long>(std::log(uniform_draw()) / log_keep) : 1;
            if (i >= n) {
                break;
            }
            flips.push_back(static_cast<int>(i));
        }
        if (flips.empty()) {
            continue;
        }
        // The copy's objective from the parent's, by the flipped items: one evaluation.
        long long benefit_change = 0;
        long long peso = state.peso;
        for (int i : flips) {
            benefit_change -= signed_benefit(x, i, inst.benefits);
            peso += weight_change(inst.weights[i], x[i] ? 0 : 1);
        }
        count_evaluation();
        long long fo = state.fo + benefit_change + inst.penalty * excess(state.peso, inst.capacity) -
                       inst.penalty * excess(peso, inst.capacity);
        if (fo >= state.fo) {
            for (int i : flips) {
                flip(x, i);
            }
            state.fo = fo;
            state.peso = peso;
            state.inviabilidade = excess(peso, inst.capacity);
            // The batch follows the best solution: a budget's cut keeps it.
            note_solution(x, fo);
        }
    }
}

method_descriptor ea_method() {
    method_descriptor m = describe_method("ea", "(1+1) EA, mutacao padrao de bits", 0, 0,
                                          start_guard::none, true);
    set_parameters_and_run(
        m,
        parameter_table<ea_parameters>{
            real_parameter({"--ea-rate", "ea_rate",
                            "cada bit muda com probabilidade X/n (o numero esperado de bits)"},
                           0.0, true, 1000.0, "", &ea_parameters::rate),
            count_parameter({"--ea-generations", "ea_generations", "copias feitas por execucao"}, 1,
                            max_iterations, &ea_parameters::generations)},
        [](const method_call& call, const ea_parameters& p) {
            one_plus_one_ea(call.inst, call.state, p);
        });
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    return mochila::batch_main(argc, argv, {ea_method()});
}

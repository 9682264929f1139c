#include "local_search/descent_2_optimal.h"

#include "model/solution.h"
#include "runtime/evaluations.h"
#include "runtime/vectors.h"

pair_flip best_pair_flip(const std::vector<int>& s, int n, const std::vector<int>& benefits,
                         const std::vector<int>& weights, long long capacity, long long penalty,
                         long long peso) {
    // Each item's change of benefit and of weight when it is flipped, once per
    // pass rather than once per pair; the sums below are pair_flip_delta's.
    std::vector<long long> gain = alloc_wide_vector(n);
    std::vector<long long> shift = alloc_wide_vector(n);
    for (int k = 0; k < n; k++) {
        gain[k] = s[k] ? -benefits[k] : benefits[k];
        shift[k] = s[k] ? -weights[k] : weights[k];
    }
    const long long before = penalty * excess(peso, capacity);
    pair_flip best{nothing_recorded, 0, 0};
    for (int i = 0; i < n - 1; i++) {
        // The row's pairs are booked at once; a budget that ends within them
        // lets the row run only that far.
        const long long row = n - 1 - i;
        const long long allowed = count_evaluations(row);
        const int last = allowed < row ? i + 1 + static_cast<int>(allowed) : n;
        const long long peso_i = peso + shift[i];
        const long long gain_i = gain[i];
        const long long* g = gain.data();
        const long long* w = shift.data();
        for (int j = i + 1; j < last; j++) {
            long long delta =
                g[j] + gain_i + before - penalty * excess(peso_i + w[j], capacity);
            if (delta > best.delta) {
                best = {delta, i, j};
            }
        }
        if (allowed < row) {
            count_evaluation();  // throws: the budget is spent
        }
    }
    return best;
}

void descent_2_optimal(const instance& inst, run_state& state) {
    const long long capacity = inst.capacity;
    std::vector<int>& s = state.s;
    long long& peso = state.peso;
    long long& fo = state.fo;
    long long best_delta = force_one_pass;
    while (best_delta > 0) {
        pair_flip best =
            best_pair_flip(s, inst.n, inst.benefits, inst.weights, capacity, inst.penalty, peso);
        best_delta = best.delta;
        if (best_delta > 0) {
            apply_pair_flip(s, best.i, best.j, best_delta, inst.weights, fo, peso);
        }
    }
    print_result_block("Melhor solucao encontrada pelo Metodo da descida 2 Optimal:\n", fo, peso,
                       capacity);
}

method_descriptor descent_2_method() {
    method_descriptor m = describe_method("descida2", "descida por pares de flips", 2, 2,
                                          start_guard::six_dashes, true);
    m.evaluation_cost =
        "um par de flips, pontuado em tempo constante; cada passada pontua os n(n\u20111)/2 pares";
    m.run = [](const method_call& call) { descent_2_optimal(call.inst, call.state); };
    return m;
}

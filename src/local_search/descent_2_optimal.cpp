#include "local_search/descent_2_optimal.h"

#include <algorithm>
#include <climits>
#include <new>

#include "core/evaluations.h"
#include "core/solution.h"
#include "core/vectors.h"

namespace {

__extension__ typedef __int128 wide;

// The largest of the values put at places 0..size-1, over the places below a
// given end: a Fenwick tree whose entries only ever rise.
template <typename T>
class prefix_maxima {
  public:
    prefix_maxima(int size, T none) : none_(none) {
        try {
            tree_.assign(static_cast<std::size_t>(size) + 1, none);
        } catch (const std::bad_alloc&) {
            vector_exhausted();
        }
    }
    void put(int place, T value) {
        const int size = static_cast<int>(tree_.size()) - 1;
        for (int k = place + 1; k <= size; k += k & -k) {
            tree_[k] = std::max(tree_[k], value);
        }
    }
    T below(int end) const {
        T largest = none_;
        for (int k = end; k > 0; k &= k - 1) {
            largest = std::max(largest, tree_[k]);
        }
        return largest;
    }

  private:
    std::vector<T> tree_;
    T none_;
};

// Below any value a pair can have, even less a row's charge.
constexpr wide no_charged_pair = -(static_cast<wide>(1) << 126);

}  // namespace

pair_flip best_pair_flip(const instance& inst, const std::vector<int>& s, long long peso) {
    const auto [n, benefits, weights, capacity, penalty] = figures_of(inst);
    pair_flip best{nothing_recorded, 0, 0};
    if (n < 2) {
        return best;
    }
    // The pass is booked whole: a budget that ends within it ends it, and
    // nothing the pass found would outlive that.
    const long long pairs = static_cast<long long>(n) * (n - 1) / 2;
    if (count_evaluations(pairs) < pairs) {
        count_evaluation();  // throws: the budget is spent
    }

    // Each item's change of benefit and of weight when it is flipped.
    std::vector<long long> gain = alloc_wide_vector(n);
    std::vector<long long> shift = alloc_wide_vector(n);
    for (int k = 0; k < n; k++) {
        gain[k] = signed_by(s[k] == 0, benefits[k]);
        shift[k] = signed_by(s[k] == 0, weights[k]);
    }

    // The pair (i, j) changes fo by gain[i] + gain[j] + before, less the
    // penalty on the excess of peso + shift[i] + shift[j]. Row i's best j is
    // found without going through the row: among the items j that leave no
    // excess beside i it is the largest gain[j], among the others the largest
    // gain[j] - penalty * shift[j], less i's share of the penalty. With the
    // items ordered by shift, the first kind is a prefix of that order and
    // the second the rest, and the rows are taken from the last, each after
    // putting its j = i + 1 into two prefix maxima (one over the order, one
    // over it reversed): O(n log n) a pass in place of the n(n - 1) / 2 pairs.
    item_orders own_orders;
    const std::vector<int>& by_weight = orders_of(inst, own_orders).by_weight;
    std::vector<int> by_shift = alloc_vector(n);
    int placed = 0;
    for (int k = n - 1; k >= 0; k--) {
        if (s[by_weight[k]] != 0) {
            by_shift[placed++] = by_weight[k];  // a negative shift, the heaviest first
        }
    }
    for (int k = 0; k < n; k++) {
        if (s[by_weight[k]] == 0) {
            by_shift[placed++] = by_weight[k];
        }
    }
    std::vector<int> place = alloc_vector(n);
    for (int p = 0; p < n; p++) {
        place[by_shift[p]] = p;
    }
    // How many items leave no excess beside each item: fewer as its shift grows.
    std::vector<int> fitting = alloc_vector(n);
    int fit = n;
    for (int p = 0; p < n; p++) {
        const int i = by_shift[p];
        const long long peso_i = peso + shift[i];
        while (fit > 0 && peso_i + shift[by_shift[fit - 1]] > capacity) {
            fit--;
        }
        fitting[i] = fit;
    }

    prefix_maxima<long long> free_gain(n, LLONG_MIN);
    prefix_maxima<wide> charged_gain(n, no_charged_pair);
    // Each row's largest change of fo, but for gain[i] + before.
    std::vector<long long> row_best = alloc_wide_vector(n);
    for (int i = n - 2; i >= 0; i--) {
        const int j = i + 1;
        free_gain.put(place[j], gain[j]);
        charged_gain.put(n - 1 - place[j],
                         static_cast<wide>(gain[j]) - static_cast<wide>(penalty) * shift[j]);
        long long largest = free_gain.below(fitting[i]);
        const wide charged =
            charged_gain.below(n - fitting[i]) -
            static_cast<wide>(penalty) * (static_cast<wide>(peso + shift[i]) - capacity);
        if (charged > largest) {
            largest = static_cast<long long>(charged);
        }
        row_best[i] = largest;
    }

    // Only a row that beats the best so far is gone through, for the first
    // pair of its largest change: the pass keeps the first pair of the
    // largest delta, as the pairs taken in order would.
    const long long before = penalty * excess(peso, capacity);
    for (int i = 0; i < n - 1; i++) {
        const long long delta = row_best[i] + gain[i] + before;
        if (delta > best.delta) {
            const long long peso_i = peso + shift[i];
            int j = i + 1;
            while (j < n - 1 &&
                   gain[j] - penalty * excess(peso_i + shift[j], capacity) != row_best[i]) {
                j++;
            }
            best = {delta, i, j};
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
        pair_flip best = best_pair_flip(inst, s, peso);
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
    m.run = [](const method_call& call) { descent_2_optimal(call.inst, call.state); };
    return m;
}

#include "local_search/descent_2_optimal.h"

#include <algorithm>
#include <climits>
#include <new>
#include <type_traits>

#include "language/language.h"
#include "model/solution.h"
#include "runtime/evaluations.h"
#include "runtime/vectors.h"

namespace {

__extension__ typedef __int128 wide;

// Fenwick trees of maxima over places 0..size-1 whose entries only ever
// rise: put raises a place, below gives the largest over the places below an
// end.
template <typename T>
void clear_maxima(std::vector<T>& tree, int size, T none) {
    try {
        tree.assign(static_cast<std::size_t>(size) + 1, none);
    } catch (const std::bad_alloc&) {
        vector_exhausted();
    }
}

template <typename T>
void put_maximum(std::vector<T>& tree, int place, T value) {
    const int size = static_cast<int>(tree.size()) - 1;
    for (int k = place + 1; k <= size; k += k & -k) {
        tree[k] = std::max(tree[k], value);
    }
}

template <typename T>
T maximum_below(const std::vector<T>& tree, int end, T none) {
    T largest = none;
    for (int k = end; k > 0; k &= k - 1) {
        largest = std::max(largest, tree[k]);
    }
    return largest;
}

// Below any value a pair can have, even less a row's charge.
constexpr wide no_charged_pair = -(static_cast<wide>(1) << 126);

// The change of fo of flipping item j beside the item whose flip leaves
// peso_i, but for that item's own gain and the penalty before both.
template <typename Fo>
inline Fo pair_part(long long gain_j, long long shift_j, long long peso_i, long long capacity,
                    long long penalty) {
    return gain_j - static_cast<Fo>(penalty) * excess(peso_i + shift_j, capacity);
}

// A pair move in the objective type Fo; pair_flip is its 64-bit form.
template <typename Fo>
struct pair_move {
    Fo delta;
    int i;
    int j;
};

}  // namespace

// What a pass works in, kept from one pass of a descent to the next: on few
// items a pass would otherwise be mostly its allocations.
template <typename Fo>
struct pair_pass_space {
    std::vector<long long> gain;      // each item's change of benefit when flipped
    std::vector<long long> shift;     // and of weight
    std::vector<Fo> row_best;         // each row's largest pair_part
    std::vector<int> by_shift;        // the items by shift, ascending
    std::vector<int> place;           // each item's place in by_shift
    std::vector<int> fitting;         // how many items leave no excess beside each
    std::vector<long long> free_gain;
    std::vector<wide> charged_gain;

    explicit pair_pass_space(int n)
        : gain(alloc_wide_vector(n)),
          shift(alloc_wide_vector(n)),
          row_best(alloc_objective_vector<Fo>(n)),
          by_shift(alloc_vector(n)),
          place(alloc_vector(n)),
          fitting(alloc_vector(n)) {}
};

namespace {

// Each row's largest pair_part without going through the row. Among the
// items j that leave no excess beside i it is the largest gain[j], among the
// others the largest gain[j] - penalty * shift[j], less i's share of the
// penalty. With the items ordered by shift (from the instance's order by
// weight), the first kind is a prefix of that order and the second the rest,
// and the rows are taken from the last, each after putting its j = i + 1
// into two prefix maxima (one over the order, one over it reversed): O(n log
// n) a pass in place of the n(n - 1) / 2 pairs. The second kind is summed in
// 128 bits, since a penalty times a weight can pass 64 where no delta can.
template <typename Fo>
void rows_by_maxima(const instance& inst, const std::vector<int>& s, long long peso,
                    pair_pass_space<Fo>& space) {
    const auto [n, benefits, weights, capacity, penalty] = figures_of(inst);
    const long long* gain = space.gain.data();
    const long long* shift = space.shift.data();
    item_orders own_orders;
    const std::vector<int>& by_weight = orders_of(inst, own_orders).by_weight;
    int* by_shift = space.by_shift.data();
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
    for (int p = 0; p < n; p++) {
        space.place[by_shift[p]] = p;
    }
    // Fewer items leave no excess beside an item as its shift grows.
    int fit = n;
    for (int p = 0; p < n; p++) {
        const int i = by_shift[p];
        const long long peso_i = peso + shift[i];
        while (fit > 0 && peso_i + shift[by_shift[fit - 1]] > capacity) {
            fit--;
        }
        space.fitting[i] = fit;
    }

    clear_maxima(space.free_gain, n, LLONG_MIN);
    clear_maxima(space.charged_gain, n, no_charged_pair);
    for (int i = n - 2; i >= 0; i--) {
        const int j = i + 1;
        put_maximum(space.free_gain, space.place[j], gain[j]);
        put_maximum(space.charged_gain, n - 1 - space.place[j],
                    static_cast<wide>(gain[j]) - static_cast<wide>(penalty) * shift[j]);
        const int fits = space.fitting[i];
        Fo largest = maximum_below(space.free_gain, fits, LLONG_MIN);
        if constexpr (!std::is_same_v<Fo, long long>) {
            // No free pair: LLONG_MIN marks it, and a charged pair past 64
            // bits can be below it.
            if (largest == LLONG_MIN) {
                largest = lowest_objective<Fo>;
            }
        }
        const wide charged =
            maximum_below(space.charged_gain, n - fits, no_charged_pair) -
            static_cast<wide>(penalty) * (static_cast<wide>(peso + shift[i]) - capacity);
        if (charged > largest) {
            largest = static_cast<Fo>(charged);
        }
        space.row_best[i] = largest;
    }
}

template <typename Fo>
pair_move<Fo> best_pair_flip_in(pair_pass_space<Fo>& space, const instance& inst,
                                const std::vector<int>& s, long long peso) {
    const auto [n, benefits, weights, capacity, penalty] = figures_of(inst);
    pair_move<Fo> best{lowest_objective<Fo>, 0, 0};
    if (n < 2) {
        return best;
    }
    // The pass is booked whole: a budget that ends within it ends it, and
    // nothing the pass found would outlive that.
    const long long pairs = static_cast<long long>(n) * (n - 1) / 2;
    if (count_evaluations(pairs) < pairs) {
        count_evaluation();  // throws: the budget is spent
    }

    // The pair (i, j) changes fo by gain[i] + before + pair_part(j) beside i.
    long long* gain = space.gain.data();
    long long* shift = space.shift.data();
    for (int k = 0; k < n; k++) {
        gain[k] = signed_by(s[k] == 0, benefits[k]);
        shift[k] = signed_by(s[k] == 0, weights[k]);
    }
    rows_by_maxima(inst, s, peso, space);

    // Only a row that beats the best so far is gone through, for the first
    // pair of its largest change: the pass keeps the first pair of the
    // largest delta, as the pairs taken in order would.
    const Fo* row_best = space.row_best.data();
    const Fo before = static_cast<Fo>(penalty) * excess(peso, capacity);
    for (int i = 0; i < n - 1; i++) {
        const Fo delta = row_best[i] + gain[i] + before;
        if (delta > best.delta) {
            const long long peso_i = peso + shift[i];
            int j = i + 1;
            while (j < n - 1 &&
                   pair_part<Fo>(gain[j], shift[j], peso_i, capacity, penalty) != row_best[i]) {
                j++;
            }
            best = {delta, i, j};
        }
    }
    return best;
}

template <typename Fo>
void descend(const instance& inst, run_state& state) {
    const long long capacity = inst.capacity;
    std::vector<int>& s = state.s;
    long long& peso = state.peso;
    fo_binding<Fo> bound(state.fo);
    Fo& fo = bound.value;
    pair_pass_space<Fo> space(inst.n);
    Fo best_delta = highest_objective<Fo>;
    while (best_delta > 0) {
        pair_move<Fo> best = best_pair_flip_in(space, inst, s, peso);
        best_delta = best.delta;
        if (best_delta > 0) {
            apply_pair_flip(s, best.i, best.j, best_delta, inst.weights, fo, peso);
        }
    }
    print_result_block("Melhor solucao encontrada pelo Metodo da descida 2 Optimal:\n", fo, peso,
                       capacity);
}

}  // namespace

pair_flip best_pair_flip(const instance& inst, const std::vector<int>& s, long long peso) {
    pair_pass_space<long long> space(inst.n);
    const pair_move<long long> best = best_pair_flip_in(space, inst, s, peso);
    return {best.delta, best.i, best.j};
}

void descent_2_optimal(const instance& inst, run_state& state) {
    with_objective_type(inst, [&](auto zero) { descend<decltype(zero)>(inst, state); });
}

method_descriptor descent_2_method() {
    method_descriptor m = describe_method("descida2", "descida por pares de flips", 2, 2,
                                          start_guard::six_dashes, true);
    // Held by a run (bench/memory_peak.py measures it): besides the solution and the result, each
    // item's gains and the trees over them.
    m.bytes_per_item = [](const parameter_values&) { return 72.0; };
    m.evaluation_cost = tr_noop(
        "um par de flips, pontuado em tempo constante; cada passada pontua os n(n\u20111)/2 pares");
    m.run = [](const method_call& call) { descent_2_optimal(call.inst, call.state); };
    return m;
}

#include "construction/construct_solution.h"

#include <new>

#include "construction/candidate_list.h"
#include "model/solution.h"
#include "runtime/evaluations.h"
#include "runtime/io.h"
#include "runtime/random.h"
#include "runtime/run_context.h"
#include "runtime/vectors.h"

namespace {

// The positions 1..n of the candidates in list order, as a Fenwick tree of
// which are still in the list: finding the pos-th left and removing it each
// take O(log n).
class remaining_ranks {
  public:
    explicit remaining_ranks(int n) : size_(n) {
        top_ = 1;
        while (top_ * 2 <= n) {
            top_ *= 2;
        }
        // Past n the tree holds more than any count, so that the search below
        // never steps there and needs no bound check.
        tree_.assign(static_cast<std::size_t>(top_) * 2, n + 1);
        for (int i = 1; i <= n; i++) {
            tree_[i] = i & -i;  // every rank present
        }
    }
    // The 0-based rank of the candidate at 0-based position pos among those
    // left. Without branches: each step's way is a coin toss.
    int at(int pos) const {
        int index = 0;
        int before = pos;  // candidates to pass over
        for (int step = top_; step > 0; step /= 2) {
            const int next = index + step;
            const int count = tree_[next];
            const int pass = -static_cast<int>(count <= before);  // all ones to pass
            index += step & pass;
            before -= count & pass;
        }
        return index;  // the last index passed over, 1-based, is the rank before it
    }
    void remove(int rank) {
        for (int i = rank + 1; i <= size_; i += i & -i) {
            tree_[i]--;
        }
    }

  private:
    std::vector<int> tree_;
    int size_ = 0;
    int top_ = 0;
};

// What the traced construction does when nothing is shown, without the list:
// the items in the list's order (the instance's, sorted once for all its
// runs), then the same draw and the same choice at each step. Leaves s, peso
// and the benefit of s. Out of line: inlined into construct_solution, it took
// half as long again at 1,000 items (BM_silent_greedy_start).
__attribute__((noinline)) void construct_silently(const instance& inst, std::vector<int>& s,
                                                  long long& peso, long long& benefit,
                                                  double alpha) {
    const auto [n, benefits, weights, capacity, penalty] = figures_of(inst);
    item_orders own_orders;
    const item_orders& orders = orders_of(inst, own_orders);
    // While alpha * size is below 2 every step draws from a list of one, so
    // takes the first candidate left. When that holds for the whole list
    // (always in the greedy start) the start is the instance's greedy one,
    // and the draws, whose values are all 0, only move the generator on.
    if (alpha * n < 2) {
        discard_draws(n);
        copy_vector(orders.greedy, s, n);
        peso = orders.greedy_peso;
        benefit = orders.greedy_benefit;
        return;
    }
    zero_vector(s, n);
    peso = 0;
    try {
        remaining_ranks left(n);
        for (int size = n; size > 0; size--) {
            int lrc = static_cast<int>(alpha * size);
            if (lrc <= 1) {
                lrc = 1;
            }
            int rank = left.at(random_index(lrc));
            int item = orders.by_ratio[rank];
            if (!(weights[item] + peso > capacity)) {
                s[item] = 1;
                peso += weights[item];
            }
            left.remove(rank);
        }
    } catch (const std::bad_alloc&) {
        throw method_failure{"Faltando memoria ...\n"};
    }
    benefit = benefit_sum(s, n, benefits);
}

template <typename Fo>
void construct(const instance& inst, run_state& state, double alpha) {
    const auto [n, benefits, weights, capacity, penalty] = figures_of(inst);
    std::vector<int>& s = state.s;
    long long& peso = state.peso;
    fo_binding<Fo> bound(state.fo);
    Fo& fo = bound.value;
    long long& inviabilidade = state.inviabilidade;
    // The shortcut keeps every draw within the list, as alpha up to 1 does.
    if (!output_enabled() && alpha >= 0 && alpha <= 1) {
        long long benefit = 0;
        construct_silently(inst, s, peso, benefit, alpha);
        inviabilidade = excess(peso, capacity);
        count_evaluation();  // objective()'s, of the sums made on the way
        fo = benefit - static_cast<Fo>(inviabilidade) * penalty;
        note_solution(s, fo);
        return;
    }
    out_printf("\n Construindo nova solucao ...\n");
    candidate_list LC;
    zero_vector(s, n);
    peso = 0;
    inviabilidade = 0;
    fo = 0;

    int size = 0;
    for (int i = 0; i < n; i++) {
        lc_insert_sorted(candidate{i, relative_benefit(benefits[i], weights[i])}, LC);
        size = lc_count(LC);
        out_text("Tamanho da LC = ", padded{size, 2}, "\n");
        lc_print(LC);
    }

    while (size > 0) {
        // The draw is made from the leading alpha share of what is left, never
        // from fewer than one candidate.
        int lrc = static_cast<int>(alpha * size);
        if (lrc <= 1) {
            lrc = 1;
        }
        out_text("Tamanho da LRC = ", padded{lrc, 2}, " \n");
        // Even a list of one costs a draw, so a greedy start shifts later draws.
        int pos = random_index(lrc);
        out_text("Posicao escolhida da LRC = ", padded{pos, 2}, " \n");
        candidate_list::iterator c = lc_at(pos, LC);
        int item = c->item;
        out_text("Objeto escolhido = ", padded{item, 2}, " \n");
        if (weights[item] + peso > capacity) {
            out_text("A inclusao do objeto ", padded{item, 2}, " de peso ", padded{weights[item], 2},
                     " supera capacidade da mochila \n");
        } else {
            s[item] = 1;
            peso += weights[item];
            out_text("Objeto ", padded{item, 2}, " de peso ", padded{weights[item], 2},
                     " incluido na solucao \n");
            out_text("Peso atual dos objetos na mochila = ", padded{peso, 2}, " \n");
        }
        out_text("Vou eliminar o objeto ", padded{item, 2}, " da LC\n");
        lc_remove(c, LC);
        size -= 1;
        lc_print(LC);
    }

    peso = total_weight(s, n, weights);
    inviabilidade = excess(peso, capacity);
    fo = objective<Fo>(s, n, benefits, inviabilidade, penalty);
    note_solution(s, fo);
}

}  // namespace

void construct_solution(const instance& inst, run_state& state, double alpha) {
    with_objective_type(inst, [&](auto zero) { construct<decltype(zero)>(inst, state, alpha); });
}

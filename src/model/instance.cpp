#include "model/instance.h"

#include <climits>
#include <new>
#include <stdexcept>
#include <utility>

#include "runtime/memory.h"
#include "runtime/run_context.h"
#include "runtime/vectors.h"

arithmetic_width objective_width(long long weight_sum, long long benefit_sum, long long capacity) {
    // In 128 bits the test cannot overflow: |W| <= 2^63 and |W - C| <= 2^64.
    wide_int over = static_cast<wide_int>(weight_sum) - capacity;
    wide_int total = benefit_sum;
    if (over > 0) {
        total += weight_sum * over;
    }
    return total <= LLONG_MAX ? arithmetic_width::bits_64 : arithmetic_width::bits_128;
}

arithmetic_width objective_width(const std::vector<int>& weights, const std::vector<int>& benefits,
                                 int n, long long capacity) {
    // Each sum is of at most n ints below 2^31, far from 2^63.
    long long w = 0;
    long long b = 0;
    for (int i = 0; i < n; i++) {
        w += weights[i];
        b += benefits[i];
    }
    return objective_width(w, b, capacity);
}

void reset_run_state(const instance& inst, run_state& state) {
    state.s = alloc_vector(inst.n);
    state.grasp_best = alloc_vector(inst.n);
    // Below every objective of the instance, in its own arithmetic.
    state.grasp_best_fo = inst.width == arithmetic_width::bits_128 ? lowest_objective<wide_int>
                                                                    : nothing_recorded;
    state.fo = 0;
    state.peso = 0;
    state.inviabilidade = 0;
}

instance make_instance(std::vector<int> weights, std::vector<int> benefits, long long capacity) {
    // Every method reads both vectors up to n.
    if (benefits.size() != weights.size()) {
        throw std::invalid_argument("make_instance: as many benefits as weights are needed");
    }
    instance inst;
    inst.n = static_cast<int>(weights.size());
    inst.capacity = capacity;
    inst.weights = std::move(weights);
    inst.benefits = std::move(benefits);
    inst.penalty = sum_vector(inst.weights, inst.n);
    inst.orders = order_items(inst.weights, inst.benefits, inst.n, inst.capacity);
    inst.width = objective_width(inst.weights, inst.benefits, inst.n, inst.capacity);
    return inst;
}

const item_orders& orders_of(const instance& inst, item_orders& local) {
    const std::size_t n = static_cast<std::size_t>(inst.n < 0 ? 0 : inst.n);
    if (inst.orders.by_ratio.size() == n && inst.orders.by_weight.size() == n &&
        inst.orders.greedy.size() == n) {
        return inst.orders;
    }
    try {
        local = order_items(inst.weights, inst.benefits, inst.n, inst.capacity);
    } catch (const std::bad_alloc&) {
        note_memory_exhausted("a ordem dos itens");
        throw method_failure{"Faltando memoria ...\n"};
    }
    return local;
}

void shut_down(instance& inst, run_state& state) {
    free_vector(state.s);
    free_vector(state.grasp_best);
    free_vector(inst.weights);
    free_vector(inst.benefits);
}

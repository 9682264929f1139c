// The problem instance and the run state that every menu option reads and
// updates, with shut-down. The readers of the files are in instances/, the
// menu's start-up in console/.
#pragma once

#include <vector>

#include "mochila/item_orders.h"
#include "mochila/solution.h"
#include "mochila/wide.h"

constexpr int default_item_count = 50;
constexpr int default_capacity = 100;
constexpr const char* default_weights_file = "peso50.txt";
constexpr const char* default_benefits_file = "beneficio50.txt";

// The arithmetic that the objective of every solution of the instance, and
// every change of it, fits: with W the weight sum, B the benefit sum and C the
// capacity, 64 bits when W * max(W - C, 0) + B <= 2^63 - 1, else 128 bits.
// 128 always suffice: with W and B at most 2^63 - 1 and C at least -2^63,
// W * (W - C) + B < (2^63)(2^64) = 2^127.
enum class arithmetic_width { bits_64, bits_128 };

struct instance {
    int n = default_item_count;
    long long capacity = default_capacity;
    std::vector<int> weights;
    std::vector<int> benefits;
    long long penalty = 0;  // per unit of excess weight: the sum of the weights
    // Derived from the figures, as the penalty is, by make_instance: an
    // instance whose figures change is made again. Empty (as in an instance
    // put together field by field), each run makes its own.
    item_orders orders;
    // The objective's arithmetic, chosen by make_instance for all the
    // instance's runs: every method runs in long long unless the instance
    // needs 128 bits. An instance put together field by field runs in 64.
    arithmetic_width width = arithmetic_width::bits_64;
};

// What the moves of a search read of the instance, bound once at its start:
//   const auto [n, benefits, weights, capacity, penalty] = figures_of(inst);
// The numbers are then the search's own, never read again from the instance
// after a write through the solution or its figures.
struct instance_figures {
    int n;
    const std::vector<int>& benefits;
    const std::vector<int>& weights;
    long long capacity;
    long long penalty;
};

// The objectives are kept wide, so that one run state serves an instance of
// either width; a method reads them into its own type (fo_binding below).
// The weight and the excess are sums of int weights and fit a long long.
struct run_state {
    std::vector<int> s;
    wide_int fo = 0;  // 0 means that no solution has been generated yet
    long long peso = 0;
    long long inviabilidade = 0;
    std::vector<int> grasp_best;
    wide_int grasp_best_fo = nothing_recorded;
};

// Runs method(Fo{}) with Fo the objective type of the instance: long long, or
// wide_int for an instance past 64 bits. A method's code is a template on Fo,
// and this picks its instantiation once, at the method's start.
template <typename Method>
void with_objective_type(const instance& inst, Method&& method) {
    if (inst.width == arithmetic_width::bits_128) {
        method(wide_int{0});
    } else {
        method(0LL);
    }
}

// The run state's fo read into a method's own type for the method's length,
// and written back however the method ends (a budget or a failure ends it by
// an exception, and the state must still hold the objective of its s).
template <typename Fo>
struct fo_binding {
    wide_int& home;
    Fo value;

    explicit fo_binding(wide_int& state_fo) : home(state_fo), value(static_cast<Fo>(state_fo)) {}
    ~fo_binding() { home = value; }
    fo_binding(const fo_binding&) = delete;
    fo_binding& operator=(const fo_binding&) = delete;
};

inline instance_figures figures_of(const instance& inst) {
    return {inst.n, inst.benefits, inst.weights, inst.capacity, inst.penalty};
}

// The items' figures as given: n from the vectors, the penalty and the orders
// derived. The two vectors must be of one length (std::invalid_argument
// otherwise); whether the instance fits the arithmetic is
// fits_64_bit_arithmetic's to say.
instance make_instance(std::vector<int> weights, std::vector<int> benefits, long long capacity);

arithmetic_width objective_width(long long weight_sum, long long benefit_sum, long long capacity);
arithmetic_width objective_width(const std::vector<int>& weights, const std::vector<int>& benefits,
                                 int n, long long capacity);

inline bool fits_64_bit_arithmetic(const std::vector<int>& weights,
                                   const std::vector<int>& benefits, int n, long long capacity) {
    return objective_width(weights, benefits, n, capacity) == arithmetic_width::bits_64;
}

void shut_down(instance& inst, run_state& state);

// A fresh run state for an instance of this size: no current solution yet and
// no GRASP best.
void reset_run_state(const instance& inst, run_state& state);

// The instance's orders; for an instance put together without them, the same
// orders made into local.
const item_orders& orders_of(const instance& inst, item_orders& local);

// One run of a method as the batch program makes it: silent, seeded, under a
// budget when given, from a fresh run state (and the start the method needs),
// its result a value. What every run of mochila-experimentos is, one at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mochila/evaluations.h"
#include "mochila/instance.h"
#include "mochila/method_descriptor.h"
#include "mochila/wide.h"

// The menu's three initial solutions, which a method that needs a start runs
// from: greedy ("gulosa"), partially greedy ("parcial"), random ("aleatoria").
enum class start_kind { greedy, partially_greedy, random };

// What ends a run besides the method's own rule, and what is kept of it.
struct run_limits {
    long long evaluations = -1;  // a budget of evaluations; none when negative
    double seconds = -1.0;       // a budget of seconds; none when negative
    // Under a budget, a method that ends before it starts again from a fresh
    // start of the same kind, the generator running on, until it is spent.
    bool restarts = false;
    bool trajectory = false;  // keep each improvement of the best so far
};

struct run_result {
    std::uint32_t seed = 0;
    long long task = 0;  // its index in the whole grid; see batch_config
    wide_int fo = 0;     // exact on every instance; see mochila/wide.h
    long long peso = 0;
    double seconds = 0.0;
    long long evaluations = 0;  // see mochila/evaluations.h
    std::vector<noted_improvement> improvements;  // with run_limits::trajectory
    std::vector<int> solution;  // the final 0/1 vector, n entries; see run_batch
    long long distance = -1;    // flips from the batch's reference set; -1 without one
    // 0, or the status of a run that failed (its message went to its silent
    // console; an allocation's is noted by the library).
    int status = 0;
    // A run the batch keeps out of its results: its status in the CSV ("" for
    // a run that counts) and why. It is a method's failed_run
    // (mochila/method_descriptor.h), or "wrong-claim" for a final solution
    // whose objective or weight is not what the method left with it. Such a
    // run is written, marked, in the CSV and left out of every statistic.
    std::string failure_status;
    std::string failure_message;
};

// Number of items where the two 0/1 vectors differ (both of size n).
long long hamming_distance(const std::vector<int>& a, const std::vector<int>& b, int n);

// One silent run, as a menu session would make it after seeding the generator
// with seed: the start (when the method needs one), then the method with
// these parameter values (those not given are the menu's). Each run gets a
// fresh run state. A guarded method whose start has fo 0 is not run, as in
// the menu. Under a budget, the result is the best solution the run held.
// Its final solution's objective and weight are computed again here: a run
// whose method left others is a failed one.
run_result silent_run(const instance& inst, const method_descriptor& method, start_kind start,
                      std::uint32_t seed, const parameter_values& values,
                      const run_limits& limits = {});

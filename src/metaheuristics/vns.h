// Variable neighbourhood search: shake a copy by one or two flips, improve it
// with the VND, move when it is better; stops on the clock between full cycles.
#pragma once

#include <vector>

#include "local_search/vnd.h"
#include "model/instance.h"
#include "model/method_descriptor.h"

// Flips one random item and keeps the move whatever it costs. Both shakes are
// in the objective type Fo, long long or wide_int.
template <typename Fo>
void shake_one_flip(int n, std::vector<int>& v, const std::vector<int>& benefits,
                    const std::vector<int>& weights, long long capacity, long long penalty,
                    long long& peso_v, Fo& fo_v);
// Flips two distinct random items and keeps the move whatever it costs.
template <typename Fo>
void shake_two_flips(int n, std::vector<int>& v, const std::vector<int>& benefits,
                     const std::vector<int>& weights, long long capacity, long long penalty,
                     long long& peso_v, Fo& fo_v);

// The menu's VNS stops on the clock after 20 seconds. A limit below 0 is off;
// with max_cycles at 0 or more the search also stops after that many full
// cycles, which makes a run reproducible.
struct vns_parameters {
    vnd_parameters vnd;
    double time_limit = 20.0;
    long max_cycles = -1;
};

void vns(const instance& inst, run_state& state, const vns_parameters& params);

// A batch's VNS stops after 100 cycles unless told otherwise: its results
// must not depend on the machine. --vns-cycles and --vns-time exclude each
// other; --descent-sample is the VND's.
vns_parameters vns_batch_defaults();
parameter_table<vns_parameters> vns_parameter_table();
method_descriptor vns_method();

// Small instances whose objective needs 128 bits (weights near 2^31 beside a
// tiny or negative capacity, so that the penalty term passes 2^63), the
// objective recomputed from a solution's bits in __int128 item by item, and
// the checks a method's run on them ends with.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/instance.h"
#include "mochila/methods.h"
#include "methods/starts.h"
#include "mochila/run.h"
#include "support/tiny_instances.h"

const std::vector<tiny_instance>& wide_instances();

// B - W * max(peso - C, 0) of s, in 128 bits, from the items alone.
wide_int wide_objective_of(const instance& inst, const std::vector<int>& s);
long long weight_of(const instance& inst, const std::vector<int>& s);

// Whether no flip of one item (of two distinct items) raises the objective,
// every neighbour scored from scratch by wide_objective_of.
bool no_better_single_flip(const instance& inst, const std::vector<int>& s);
bool no_better_pair_flip(const instance& inst, const std::vector<int>& s);

// One run of a built-in method on inst, as the menu makes it after seeding
// with seed: the start first when the method needs one, the console captured
// (pauses answered by the end of input), or silent as a batch's run, which
// takes the methods' silent shortcuts. What the state is left with.
run_state run_on_wide(const instance& inst, const std::string& method, start_kind start,
                      const parameter_values& values, std::uint32_t seed, bool shown = true);

// The state's fo and weight are those of its s, recomputed; a failure names what.
void expect_exact_figures(const instance& inst, const run_state& st);

// The method run on every wide instance, from every start (for a method that
// needs one) and a few seeds: each run's figures checked as above, then by
// check, when given; the same run made silent ends on the same solution.
void expect_exact_wide_runs(
    const std::string& method, const parameter_values& values,
    const std::function<void(const instance&, const run_state&)>& check = nullptr);

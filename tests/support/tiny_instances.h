// Small instances built as the program builds one, solutions evaluated from
// scratch, and the shipped example instance.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "model/instance.h"

// An instance with a name for the test log.
struct tiny_instance {
    std::string name;
    instance inst;
};

tiny_instance make_tiny(const std::string& name, std::vector<int> weights,
                        std::vector<int> benefits, long long capacity);
void PrintTo(const tiny_instance& tiny, std::ostream* os);

// Mixed items, free and worthless items, equal ratios everywhere, and items
// that mostly do not fit on their own.
const std::vector<tiny_instance>& tiny_instances();

// Twelve uneven items, of which a few fill the knapsack of 100.
const instance& twelve_uneven_items();

// A run state holding s with its weight, excess and objective recomputed item
// by item (any non-zero entry is an item in the knapsack), not through the
// evaluation functions under test. No GRASP best is recorded.
run_state evaluated(const instance& inst, std::vector<int> s);

// The best solution found by enumerating every subset (ties: the first met).
run_state brute_force_optimum(const instance& inst);

// The largest gain of one flip, and of flipping two distinct items, each
// recomputed from scratch rather than through the deltas.
int best_single_flip_gain(const instance& inst, const std::vector<int>& s);
int best_pair_flip_gain(const instance& inst, const std::vector<int>& s);

// The menu's random start (option 1, choice 3) on an instance of the menu's
// capacity after seeding with 1000: one bit per item from the engine, as the
// program's generator is defined, drawn here from a fresh engine.
run_state expected_random_start(const std::vector<int>& weights, const std::vector<int>& benefits);

// The shipped peso50.txt and beneficio50.txt, loaded the way the program loads them.
instance shipped_instance();

// The integers of a shipped data file, in order.
std::vector<int> shipped_values(const std::string& file_name);

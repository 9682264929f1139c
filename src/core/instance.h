// The problem instance and the run state that every menu option reads and
// updates, with start-up and shut-down.
#pragma once

#include <string>
#include <vector>

#include "core/solution.h"

constexpr int default_item_count = 50;
constexpr int default_capacity = 100;
constexpr const char* default_weights_file = "peso50.txt";
constexpr const char* default_benefits_file = "beneficio50.txt";

struct instance {
    int n = default_item_count;
    int capacity = default_capacity;
    std::vector<int> weights;
    std::vector<int> benefits;
    int penalty = 0;  // per unit of excess weight: the sum of the weights
};

struct run_state {
    std::vector<int> s;
    int fo = 0;  // 0 means that no solution has been generated yet
    int peso = 0;
    int inviabilidade = 0;
    std::vector<int> grasp_best;
    int grasp_best_fo = nothing_recorded;
};

// Fills up to n entries of v with the whitespace-separated integers of the
// file, stopping at its end, at the first text that is not an integer, or after
// n values. A file that cannot be opened or read ends the run with its message.
// Returns false when some integer read is negative or does not fit an int.
bool read_vector_file(const char* path, std::vector<int>& v, int n);

// Whether the objective of every solution of the instance fits 32-bit arithmetic.
bool fits_32_bit_arithmetic(const std::vector<int>& weights, const std::vector<int>& benefits,
                            int n, int capacity);

// Seeds the generator and loads the instance from the two files; ends the run
// with a message on a missing or unusable file.
void start_up(instance& inst, run_state& state, const char* weights_path = default_weights_file,
              const char* benefits_path = default_benefits_file, int n = default_item_count,
              int capacity = default_capacity);
void shut_down(instance& inst, run_state& state);

// A fresh run state for an instance of this size: no current solution yet and
// no GRASP best.
void reset_run_state(const instance& inst, run_state& state);

// Shared checks for the exact solvers' tests: a brute force, random small
// instances with the awkward items mixed in, and the consistency of a result.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "exact/exact_result.h"
#include "exact/families.h"
#include "support/printers.h"

// Test names: the letters and digits of a description, and a family's name.
std::string name_from(const char* what);
struct family_test_name {
    template <class info>
    std::string operator()(const info& i) const {
        return family_label(i.param);
    }
};

struct brute_optima {
    std::int64_t feasible = 0;
    std::int64_t penalised = 0;
};

// Every subset in Gray-code order, so each costs one flip (n <= 20).
brute_optima brute_force(const std::vector<int>& weights, const std::vector<int>& benefits,
                         std::int64_t capacity, std::int64_t penalty);

// A small instance of family f: n and r drawn small, then some items made
// weightless or worthless and a capacity anywhere from 0 to above the weight sum.
struct small_case {
    knapsack_instance inst;
    std::int64_t capacity = 0;
    std::string text() const;
};
small_case random_small_case(family f, int max_n, std::mt19937_64& rng);

// Why `r` is not a faithful answer for its own set (empty when it is): size,
// 0/1 entries, value and weight as recomputed under the given objective, and a
// set within capacity when must_fit.
std::string inconsistency(const exact_result& r, const std::vector<int>& weights,
                          const std::vector<int>& benefits, std::int64_t capacity,
                          std::int64_t penalty, bool must_fit);

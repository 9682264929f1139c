// Heap vectors of the program, with the allocation failure message every
// subsystem shares, and the small vector utilities.
#pragma once

#include <vector>

#include "mochila/wide.h"

// k zeroed ints; on exhaustion the run fails with the allocator's message
// (method_failure, runtime/run_context.h).
std::vector<int> alloc_vector(int k);
std::vector<double> alloc_real_vector(int k);
// k zeroed 64-bit values, for objectives and weights of many solutions.
std::vector<long long> alloc_wide_vector(int k);
// k zeroed 128-bit values, for the objectives of an instance past 64 bits.
std::vector<wide_int> alloc_int128_vector(int k);
// The objectives' vector of a method whose objective type is Fo.
template <typename Fo>
std::vector<Fo> alloc_objective_vector(int k) {
    if constexpr (sizeof(Fo) == sizeof(long long)) {
        return alloc_wide_vector(k);
    } else {
        return alloc_int128_vector(k);
    }
}
// The failure of those, for a method's vector of another kind.
[[noreturn]] void vector_exhausted();
void free_vector(std::vector<int>& v);
void free_vector(std::vector<double>& v);
void free_vector(std::vector<long long>& v);

void copy_vector(const std::vector<int>& src, std::vector<int>& dst, int n);
void zero_vector(std::vector<int>& v, int n);
void zero_vector(std::vector<long long>& v, int n);
long long sum_vector(const std::vector<int>& v, int n);

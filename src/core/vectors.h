// Heap vectors of the program, with the allocation failure message every
// subsystem shares, and the small vector utilities.
#pragma once

#include <vector>

// k zeroed ints; on exhaustion prints the allocator's message and ends the run.
std::vector<int> alloc_vector(int k);
std::vector<double> alloc_real_vector(int k);
void free_vector(std::vector<int>& v);
void free_vector(std::vector<double>& v);

void copy_vector(const std::vector<int>& src, std::vector<int>& dst, int n);
void zero_vector(std::vector<int>& v, int n);
int sum_vector(const std::vector<int>& v, int n);

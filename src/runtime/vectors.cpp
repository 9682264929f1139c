#include "runtime/vectors.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "runtime/memory.h"
#include "runtime/run_context.h"

// The menu's message, shown by the run's reporter; the program names it on
// standard error.
void vector_exhausted() {
    note_memory_exhausted("um vetor de um metodo");
    throw method_failure{"Falta memoria para alocar o vetor de ponteiros"};
}

namespace {

template <typename T>
std::vector<T> allocate(int k) {
    try {
        return std::vector<T>(static_cast<std::size_t>(k < 0 ? 0 : k), T{});
    } catch (const std::bad_alloc&) {
        vector_exhausted();
    } catch (const std::length_error&) {
        vector_exhausted();
    }
}

}  // namespace

std::vector<int> alloc_vector(int k) {
    return allocate<int>(k);
}

std::vector<double> alloc_real_vector(int k) {
    return allocate<double>(k);
}

std::vector<long long> alloc_wide_vector(int k) {
    return allocate<long long>(k);
}

std::vector<wide_int> alloc_int128_vector(int k) {
    return allocate<wide_int>(k);
}

void free_vector(std::vector<int>& v) {
    std::vector<int>().swap(v);
}

void free_vector(std::vector<double>& v) {
    std::vector<double>().swap(v);
}

void free_vector(std::vector<long long>& v) {
    std::vector<long long>().swap(v);
}

void copy_vector(const std::vector<int>& src, std::vector<int>& dst, int n) {
    // Two vectors never overlap, and one copied onto itself stays as it is:
    // a block copy, where the loop the compiler could not prove free of
    // overlap stayed one int at a time.
    if (n > 0 && &src != &dst) {
        std::memcpy(dst.data(), src.data(), static_cast<std::size_t>(n) * sizeof(int));
    }
}

void zero_vector(std::vector<long long>& v, int n) {
    for (int i = 0; i < n; i++) {
        v[i] = 0;
    }
}

void zero_vector(std::vector<int>& v, int n) {
    for (int i = 0; i < n; i++) {
        v[i] = 0;
    }
}

long long sum_vector(const std::vector<int>& v, int n) {
    long long sum = 0;
    for (int i = 0; i < n; i++) {
        sum += v[i];
    }
    return sum;
}

#include "runtime/random.h"

__thread mersenne_twister random_detail::engine = seeded_twister(default_seed);

namespace {
constexpr int shift = 397;
constexpr std::uint32_t matrix = 0x9908b0dfu;
constexpr std::uint32_t upper_bit = 0x80000000u;
constexpr std::uint32_t lower_bits = 0x7fffffffu;

// The twist of one word from its top bit, the next word's low bits and the word
// `shift` places on; the low bit of the pair selects the matrix without a branch.
inline std::uint32_t twisted(std::uint32_t word, std::uint32_t following, std::uint32_t far) {
    std::uint32_t y = (word & upper_bit) | (following & lower_bits);
    return far ^ (y >> 1) ^ ((0u - (y & 1u)) & matrix);
}
}  // namespace

// Split where the far word changes meaning, so that each loop has a fixed
// distance to it and vectorises: below size - shift the far word is still the
// old block's, from there on it is one twisted earlier in this refill, and the
// last word wraps round to word 0. g++ -O2 vectorises only loops it need not
// peel, so the first 227 words go as 224 (a multiple of any vector width) and 3.
void refill(mersenne_twister& t) {
    constexpr int n = mersenne_twister::size;
    constexpr int whole_vectors = (n - shift) / 8 * 8;
    std::uint32_t* w = t.word;
    for (int i = 0; i < whole_vectors; i++) {
        w[i] = twisted(w[i], w[i + 1], w[i + shift]);
    }
    for (int i = whole_vectors; i < n - shift; i++) {
        w[i] = twisted(w[i], w[i + 1], w[i + shift]);
    }
    for (int i = n - shift; i < n - 1; i++) {
        w[i] = twisted(w[i], w[i + 1], w[i + shift - n]);
    }
    w[n - 1] = twisted(w[n - 1], w[0], w[shift - 1]);
    t.next = 0;
}

void seed_generator(std::uint32_t seed) {
    random_detail::engine = seeded_twister(seed);
}

mersenne_twister generator_state() {
    return random_detail::engine;
}

void restore_generator(const mersenne_twister& state) {
    random_detail::engine = state;
}

void discard_draws(long long k) {
    mersenne_twister& t = random_detail::engine;
    while (k > 0) {
        if (t.next >= mersenne_twister::size) {
            refill(t);
        }
        long long take = mersenne_twister::size - t.next;
        if (take > k) {
            take = k;
        }
        t.next += static_cast<int>(take);
        k -= take;
    }
}

void random_solution(std::vector<int>& s, int n) {
    random_bits(s.data(), n);
}

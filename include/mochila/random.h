// The only source of randomness: one Mersenne Twister per thread, seeded at
// start-up, so that the same replies give the same run on every machine.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

constexpr std::uint32_t default_seed = 1000;

// MT19937 on 32-bit words: the outputs of std::mt19937 for the same seed, word
// for word. The library's engine keeps its words as 64-bit integers, so its
// refill does not vectorise, and each of its draws is a call.
struct mersenne_twister {
    static constexpr int size = 624;
    std::uint32_t word[size];
    // The next word to temper; size once the block is used up.
    int next;
};

// The engine's seeding: word 0 is the seed, each next word a hash of the one before.
constexpr mersenne_twister seeded_twister(std::uint32_t seed) {
    mersenne_twister t{};
    t.word[0] = seed;
    for (int i = 1; i < mersenne_twister::size; i++) {
        std::uint32_t previous = t.word[i - 1];
        t.word[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<std::uint32_t>(i);
    }
    t.next = mersenne_twister::size;
    return t;
}

// Twists all the words into the next block and starts reading it from word 0.
void refill(mersenne_twister& t);

inline std::uint32_t twister_output(mersenne_twister& t) {
    if (t.next >= mersenne_twister::size) {
        refill(t);
    }
    std::uint32_t y = t.word[t.next++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

namespace random_detail {
// The calling thread's engine, in plain thread-local storage: it starts out
// seeded with default_seed, so a draw needs no initialisation check.
extern __thread mersenne_twister engine;
}  // namespace random_detail

void seed_generator(std::uint32_t seed);
// The calling thread's engine as it stands, and putting one back.
mersenne_twister generator_state();
void restore_generator(const mersenne_twister& state);

// One engine output each: a long draw (0 .. 2^31-1) and a short draw (0 .. 32767).
inline long long_draw() {
    return static_cast<long>(twister_output(random_detail::engine) >> 1);
}
inline int short_draw() {
    return static_cast<int>(twister_output(random_detail::engine) >> 17);
}

// 0 when k is 0, without drawing; otherwise long_draw() % k.
inline int random_index(int k) {
    if (k == 0) {
        return 0;
    }
    if (k > 0) {
        // The draw is below 2^31, so 32-bit unsigned division gives the same
        // remainder as the 64-bit one, at a fraction of its cost.
        return static_cast<int>(static_cast<std::uint32_t>(long_draw()) % static_cast<std::uint32_t>(k));
    }
    return static_cast<int>(long_draw() % k);
}

// Draws indices below k until one differs from i; needs k >= 2.
inline int random_index_other_than(int k, int i) {
    int j = random_index(k);
    while (j == i) {
        j = random_index(k);
    }
    return j;
}

// a when a == b, without drawing; otherwise one of 10000 evenly spaced values in [a, b).
inline double random_real(double a, double b) {
    if (a == b) {
        return a;
    }
    return (short_draw() % 10000) * 0.0001 * (b - a) + a;
}

void random_solution(std::vector<int>& s, int n);

// n swaps of two distinct random positions; needs n >= 2.
inline void shuffle(std::vector<int>& v, int n) {
    for (int t = 0; t < n; t++) {
        int i = random_index(n);
        int j = random_index_other_than(n, i);
        std::swap(v[i], v[j]);
    }
}

// The only source of randomness: one Mersenne Twister per thread, seeded at
// start-up, so that the same replies give the same run on every machine.
#pragma once

#include <cstdint>
#include <cstring>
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

// The output of a word of the block.
inline std::uint32_t tempered(std::uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

inline std::uint32_t twister_output(mersenne_twister& t) {
    if (t.next >= mersenne_twister::size) {
        refill(t);
    }
    return tempered(t.word[t.next++]);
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

// random_index(k) for a k that many draws share: the remainder from a
// multiplication by k's reciprocal, a fraction of a division's cost, and the
// same value (Lemire, Kaser and Kurz, "Faster remainder by direct
// computation", 2019: exact for every 32-bit dividend and divisor).
struct index_range {
    std::uint32_t k = 0;
    std::uint64_t reciprocal = 0;  // 2^64 / k rounded up, as 64 bits
};

inline index_range range_of(int k) {
    index_range r;
    if (k > 0) {
        r.k = static_cast<std::uint32_t>(k);
        r.reciprocal = ~std::uint64_t{0} / r.k + 1;
    }
    return r;
}

// value % k, for k of at least 1.
inline std::uint32_t remainder_of(const index_range& r, std::uint32_t value) {
    __extension__ typedef unsigned __int128 wide;
    const std::uint64_t fraction = r.reciprocal * value;
    return static_cast<std::uint32_t>((static_cast<wide>(fraction) * r.k) >> 64);
}

// The same draw as random_index(k) for the k of range_of(k), k >= 0.
inline int random_index(const index_range& r) {
    if (r.k == 0) {
        return 0;
    }
    return static_cast<int>(remainder_of(r, static_cast<std::uint32_t>(long_draw())));
}

// Draws random_index(r) one after another, for a loop that makes many with
// no other draw between them (the genetic repair's, most of which miss): the
// indices of the next words of the engine's block are computed a run at a
// time, off the path of the test each one feeds, and the engine is moved on
// by the draws taken when the object goes (or at finish). Needs k >= 1.
class index_draws {
  public:
    explicit index_draws(const index_range& r) : range_(r) {}
    ~index_draws() { finish(); }
    index_draws(const index_draws&) = delete;
    index_draws& operator=(const index_draws&) = delete;

    int next() {
        if (taken_ == held_) {
            hold_next_run();
        }
        return index_[taken_++];
    }
    // The engine as the draws taken so far leave it.
    void finish() {
        random_detail::engine.next += taken_;
        held_ = 0;
        taken_ = 0;
    }

  private:
    static constexpr int run = 32;
    // While a run is held, the engine's next word is the run's first.
    void hold_next_run() {
        mersenne_twister& t = random_detail::engine;
        t.next += held_;
        if (t.next >= mersenne_twister::size) {
            refill(t);
        }
        const int left = mersenne_twister::size - t.next;
        held_ = left < run ? left : run;
        for (int m = 0; m < held_; m++) {
            index_[m] = static_cast<int>(remainder_of(range_, tempered(t.word[t.next + m]) >> 1));
        }
        taken_ = 0;
    }

    index_range range_;
    int held_ = 0;
    int taken_ = 0;
    int index_[run];
};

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

// k draws whose values nobody reads (each takes its one engine output), at
// the cost of the refills alone.
void discard_draws(long long k);

// random_index(2) into each of bits[0..n-1], in order: the block's words are
// read in runs, with nothing between two draws to wait on, so the tempering
// becomes vector instructions.
template <typename Bit>
void random_bits(Bit* bits, int n) {
    mersenne_twister& t = random_detail::engine;
    int done = 0;
    while (done < n) {
        if (t.next >= mersenne_twister::size) {
            refill(t);
        }
        const int left = mersenne_twister::size - t.next;
        const int take = n - done < left ? n - done : left;
        const std::uint32_t* words = t.word + t.next;
        Bit* to = bits + done;
        int k = 0;
        // Runs of a fixed length, copied first so that the bits cannot be the
        // words: a loop g++ -O2 makes into vector instructions.
        for (; k + 16 <= take; k += 16) {
            std::uint32_t run[16];
            std::memcpy(run, words + k, sizeof run);
            for (int m = 0; m < 16; m++) {
                to[k + m] = static_cast<Bit>((tempered(run[m]) >> 1) & 1u);
            }
        }
        for (; k < take; k++) {
            to[k] = static_cast<Bit>((tempered(words[k]) >> 1) & 1u);
        }
        t.next += take;
        done += take;
    }
}

void random_solution(std::vector<int>& s, int n);

// n swaps of two distinct random positions; needs n >= 2.
// Always inlined: a search that calls it once per pass keeps its loop in
// registers, which an out-of-line copy (two instantiations of the search
// calling it) does not.
__attribute__((always_inline)) inline void shuffle(std::vector<int>& v, int n) {
    const index_range positions = range_of(n);
    for (int t = 0; t < n; t++) {
        int i = random_index(positions);
        int j = random_index(positions);
        while (j == i) {
            j = random_index(positions);
        }
        std::swap(v[i], v[j]);
    }
}

// The thread's draws against std::mt19937 drawn the way the generator used to
// be: a thread_local library engine behind out-of-line functions, so that each
// draw was a call into the engine's scalar operator().
#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "runtime/random.h"

namespace {

thread_local std::mt19937 library_engine(default_seed);

// Inside the generator's own file the draws were inlined into one another,
// down to the engine's call; from the methods each was a call.
inline int library_draw_index(int k) {
    if (k == 0) {
        return 0;
    }
    long draw = static_cast<long>(library_engine() >> 1);
    return static_cast<int>(static_cast<std::uint32_t>(draw) % static_cast<std::uint32_t>(k));
}

[[gnu::noinline]] int library_random_index(int k) {
    return library_draw_index(k);
}

[[gnu::noinline]] void library_shuffle(std::vector<int>& v, int n) {
    for (int t = 0; t < n; t++) {
        int i = library_draw_index(n);
        int j = library_draw_index(n);
        while (j == i) {
            j = library_draw_index(n);
        }
        std::swap(v[i], v[j]);
    }
}

// A thousand draws an iteration, so that the loop's own cost does not hide the draw's.
constexpr int draws_per_iteration = 1000;

template <typename Draw>
void time_draws(benchmark::State& state, Draw draw) {
    const int k = static_cast<int>(state.range(0));
    for (auto _ : state) {
        int sum = 0;
        for (int d = 0; d < draws_per_iteration; d++) {
            sum += draw(k);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * draws_per_iteration);
}

void BM_random_index(benchmark::State& state) {
    seed_generator(default_seed);
    time_draws(state, [](int k) { return random_index(k); });
}
BENCHMARK(BM_random_index)->ArgName("k")->Arg(50);

void BM_random_index_reference(benchmark::State& state) {
    library_engine.seed(default_seed);
    time_draws(state, library_random_index);
}
BENCHMARK(BM_random_index_reference)->ArgName("k")->Arg(50);

// The genetic algorithm's and the VNS's shuffle of n places: n pairs of draws.
template <typename Shuffle>
void time_shuffles(benchmark::State& state, Shuffle shuffle_places) {
    const int n = static_cast<int>(state.range(0));
    std::vector<int> v(n);
    std::iota(v.begin(), v.end(), 0);
    for (auto _ : state) {
        shuffle_places(v, n);
        benchmark::DoNotOptimize(v.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_shuffle(benchmark::State& state) {
    seed_generator(default_seed);
    time_shuffles(state, [](std::vector<int>& v, int n) { shuffle(v, n); });
}
BENCHMARK(BM_shuffle)->ArgName("n")->Arg(50);

void BM_shuffle_reference(benchmark::State& state) {
    library_engine.seed(default_seed);
    time_shuffles(state, library_shuffle);
}
BENCHMARK(BM_shuffle_reference)->ArgName("n")->Arg(50);

}  // namespace

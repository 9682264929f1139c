// Cost of the moves and of one silent run of each method on generated
// instances of 50, 1,000 and 10,000 items.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cli/parameter_options.h"
#include "engine/batch.h"
#include "instances/generator.h"
#include "local_search/descent_2_optimal.h"
#include "methods/builtin_methods.h"
#include "methods/starts.h"
#include "model/instance.h"
#include "model/solution.h"
#include "runtime/io.h"
#include "runtime/random.h"
#include "runtime/run_context.h"

namespace {

// Uncorrelated items with R = 1,000 and a capacity of a tenth of the total
// weight (h = 1 of a series of H = 9), about as tight as the shipped
// example's 100 for 50 items.
instance generated_instance(int n) {
    generator_params params;
    params.family = instance_family::uncorrelated;
    params.n = n;
    params.range = 1000;
    params.index = 1;
    params.of = 9;
    params.seed = 20261222u;
    instance_data data = generate_instance(params);
    return make_instance(std::move(data.weights), std::move(data.benefits), data.capacity);
}

const instance& instance_of_size(int n) {
    static const instance small = generated_instance(50);
    static const instance medium = generated_instance(1000);
    static const instance large = generated_instance(10000);
    return n == 50 ? small : n == 1000 ? medium : large;
}

std::vector<int> half_full(const instance& inst) {
    seed_generator(default_seed);
    std::vector<int> s(inst.n);
    random_solution(s, inst.n);
    return s;
}

// The solutions a pass meets: half full at random (every pair far over the
// capacity, which a branch predicts), or the greedy start, at the capacity,
// where whether a pair goes over it changes from pair to pair as it does in
// the searches.
enum solution_kind { random_half = 0, greedy_start = 1 };

std::vector<int> solution_of(const instance& inst, long long kind) {
    if (kind == random_half) {
        return half_full(inst);
    }
    run_state run;
    reset_run_state(inst, run);
    run_context quiet(run_settings::quiet(default_seed));
    make_initial_solution(start_kind::greedy, inst, run);
    return run.s;
}

void pair_pass_arguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"n", "greedy"})->ArgsProduct({{50, 1000}, {random_half, greedy_start}});
}

// The items a run of flips meets: in turn, 0 to n - 1 and again (a pattern a
// branch predictor learns), or in a random order (a random walk's, which it
// cannot); 4,096 of them, cycled.
constexpr int flip_sequence = 1 << 20;

std::vector<int> items_met(int n, long long random_order) {
    std::vector<int> items(flip_sequence);
    std::mt19937 rng(7);
    for (int t = 0; t < flip_sequence; t++) {
        items[t] = random_order != 0 ? static_cast<int>(rng() % static_cast<unsigned>(n)) : t % n;
    }
    return items;
}

void flip_arguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"n", "random_order"})->ArgsProduct({{50, 1000}, {0, 1}});
}

void BM_flip_delta(benchmark::State& state) {
    const instance& inst = instance_of_size(static_cast<int>(state.range(0)));
    const std::vector<int> items = items_met(inst.n, state.range(1));
    std::vector<int> s = half_full(inst);
    long long peso = total_weight(s, inst.n, inst.weights);
    // Copies, as a search binds them once (figures_of) and as the reference
    // below has them: read through the instance, each iteration would load
    // them again after DoNotOptimize's barrier.
    const long long capacity = inst.capacity;
    const long long penalty = inst.penalty;
    int t = 0;
    for (auto _ : state) {
        const int j = items[t];
        flip(s, j);
        long long delta = flip_delta(s, j, inst.benefits, inst.weights, capacity, penalty, peso);
        flip(s, j);
        benchmark::DoNotOptimize(delta);
        t = (t + 1) & (flip_sequence - 1);
    }
}
BENCHMARK(BM_flip_delta)->Apply(flip_arguments);

// The same flip and delta written out by hand on raw arrays, all in one
// function: what the compiler makes of the arithmetic alone.
void BM_flip_delta_reference(benchmark::State& state) {
    const instance& inst = instance_of_size(static_cast<int>(state.range(0)));
    const std::vector<int> items = items_met(inst.n, state.range(1));
    std::vector<int> solution = half_full(inst);
    int* s = solution.data();
    const int* w = inst.weights.data();
    const int* b = inst.benefits.data();
    const long long cap = inst.capacity;
    const long long pen = inst.penalty;
    long long peso = total_weight(solution, inst.n, inst.weights);
    int t = 0;
    for (auto _ : state) {
        const int j = items[t];
        s[j] = !s[j];
        long long after = peso + (s[j] ? w[j] : -w[j]);
        long long delta = (s[j] ? b[j] : -b[j]) + pen * (peso > cap ? peso - cap : 0) -
                          pen * (after > cap ? after - cap : 0);
        s[j] = !s[j];
        benchmark::DoNotOptimize(delta);
        t = (t + 1) & (flip_sequence - 1);
    }
}
BENCHMARK(BM_flip_delta_reference)->Apply(flip_arguments);

// One pass of the pair-flip descent's neighbourhood: n(n-1)/2 deltas.
void BM_pair_flip_pass(benchmark::State& state) {
    const instance& inst = instance_of_size(static_cast<int>(state.range(0)));
    std::vector<int> s = solution_of(inst, state.range(1));
    long long peso = total_weight(s, inst.n, inst.weights);
    for (auto _ : state) {
        long long best = nothing_recorded;
        for (int i = 0; i < inst.n - 1; i++) {
            flip(s, i);
            for (int j = i + 1; j < inst.n; j++) {
                flip(s, j);
                long long delta = pair_flip_delta(s, i, j, inst.benefits, inst.weights, inst.capacity,
                                            inst.penalty, peso);
                best = delta > best ? delta : best;
                flip(s, j);
            }
            flip(s, i);
        }
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(state.iterations() * inst.n * (inst.n - 1) / 2);
}
BENCHMARK(BM_pair_flip_pass)->Apply(pair_pass_arguments);

// The pass as the pair-flip descent makes it.
void BM_best_pair_flip(benchmark::State& state) {
    const instance& inst = instance_of_size(static_cast<int>(state.range(0)));
    std::vector<int> s = solution_of(inst, state.range(1));
    long long peso = total_weight(s, inst.n, inst.weights);
    for (auto _ : state) {
        pair_flip best = best_pair_flip(inst, s, peso);
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(state.iterations() * inst.n * (inst.n - 1) / 2);
}
BENCHMARK(BM_best_pair_flip)->Apply(pair_pass_arguments);

// The pass written out by hand on raw arrays in one function.
void BM_pair_flip_pass_reference(benchmark::State& state) {
    const instance& inst = instance_of_size(static_cast<int>(state.range(0)));
    std::vector<int> solution = solution_of(inst, state.range(1));
    int* s = solution.data();
    const int* w = inst.weights.data();
    const int* b = inst.benefits.data();
    const int n = inst.n;
    const long long cap = inst.capacity;
    const long long pen = inst.penalty;
    long long peso = total_weight(solution, inst.n, inst.weights);
    for (auto _ : state) {
        long long best = nothing_recorded;
        const long long before = pen * (peso > cap ? peso - cap : 0);
        for (int i = 0; i < n - 1; i++) {
            s[i] = !s[i];
            for (int j = i + 1; j < n; j++) {
                s[j] = !s[j];
                long long after = peso + (s[j] ? w[j] : -w[j]) + (s[i] ? w[i] : -w[i]);
                long long delta = (s[j] ? b[j] : -b[j]) + (s[i] ? b[i] : -b[i]) + before -
                                  pen * (after > cap ? after - cap : 0);
                best = delta > best ? delta : best;
                s[j] = !s[j];
            }
            s[i] = !s[i];
        }
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(state.iterations() * n * (n - 1) / 2);
}
BENCHMARK(BM_pair_flip_pass_reference)->Apply(pair_pass_arguments);

// One run as the experiments program makes it: greedy start, the menu's
// parameters, VNS on its default cycle budget, a new seed each time.
void BM_silent_run(benchmark::State& state) {
    const method_descriptor& method = builtin_methods()[static_cast<std::size_t>(state.range(0))];
    const instance& inst = instance_of_size(static_cast<int>(state.range(1)));
    const parameter_values values = default_parameter_values(builtin_methods());
    std::uint32_t seed = default_seed;
    for (auto _ : state) {
        run_result r = silent_run(inst, method, start_kind::greedy, seed++, values);
        benchmark::DoNotOptimize(r.fo);
    }
    state.SetLabel(method.name);
}
const int method_count = static_cast<int>(builtin_methods().size());
BENCHMARK(BM_silent_run)
    ->ArgNames({"method", "n"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, method_count - 1, 1), {50, 1000}})
    ->Unit(benchmark::kMicrosecond);
// At 10,000 items, where a single run of the slowest methods takes about a
// second (and took a minute before their passes were sped up), and the
// quickest tens of microseconds.
BENCHMARK(BM_silent_run)
    ->Name("BM_silent_run_large")
    ->ArgNames({"method", "n"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, method_count - 1, 1), {10000}})
    ->Unit(benchmark::kMicrosecond);

// The greedy start as a silent run makes it (the menu's is traced and bound by
// its output), on generated instances far larger than the menu's.
void BM_silent_greedy_start(benchmark::State& state) {
    const instance inst = generated_instance(static_cast<int>(state.range(0)));
    run_state run;
    reset_run_state(inst, run);
    run_context quiet(run_settings::quiet(default_seed));
    for (auto _ : state) {
        make_initial_solution(start_kind::greedy, inst, run);
        benchmark::DoNotOptimize(run.fo);
    }
}
BENCHMARK(BM_silent_greedy_start)
    ->ArgName("n")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// Prints, after the table, each benchmark's time over its reference's: for
// the moves the hand-written loop (the cost of calling them through their
// functions), for the draws std::mt19937 as the generator used to draw it.
class ratio_reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // A spread over a spread is no ratio of times.
            if (run.aggregate_name == "stddev" || run.aggregate_name == "cv") {
                continue;
            }
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, time] : times_) {
            std::size_t slash = name.find('/');
            if (slash == std::string::npos) {
                continue;
            }
            // The descent's own pass is held against the same reference as the loop of calls.
            std::string base = name.substr(0, slash);
            if (base == "BM_best_pair_flip") {
                base = "BM_pair_flip_pass";
            }
            std::string reference = base + "_reference" + name.substr(slash);
            auto found = times_.find(reference);
            if (found != times_.end() && found->second > 0) {
                std::printf("%-32s %.2fx its reference\n", name.c_str(),
                            time / found->second);
            }
        }
    }

  private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

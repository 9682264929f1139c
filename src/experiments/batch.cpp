#include "experiments/batch.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "construction/construct_solution.h"
#include "construction/grasp.h"
#include "core/io.h"
#include "core/random.h"
#include "core/solution.h"
#include "local_search/descent_1_optimal.h"
#include "local_search/descent_2_optimal.h"
#include "local_search/random_descent.h"
#include "local_search/random_non_ascent.h"
#include "local_search/vnd.h"
#include "metaheuristics/genetic_algorithm.h"
#include "metaheuristics/simulated_annealing.h"
#include "metaheuristics/tabu_search.h"
#include "metaheuristics/vns.h"

namespace {

const char* const method_names[method_count] = {
    "descida1", "descida2", "randomica", "nao-ascendente", "tabu", "sa", "grasp",
    "ag",       "vnd",      "vns"};

const char* const start_names[] = {"gulosa", "parcial", "aleatoria"};

// With a cycle budget the clock must never be what stops the VNS.
constexpr double unlimited_seconds = 1e9;

// The menu's first option, without its report.
void make_start(const instance& inst, run_state& state, start_kind start) {
    if (start == start_random) {
        random_solution(state.s, inst.n);
        state.peso = total_weight(state.s, inst.n, inst.weights);
        state.inviabilidade = excess(state.peso, inst.capacity);
        state.fo = objective(state.s, inst.n, inst.benefits, state.inviabilidade, inst.penalty);
        return;
    }
    double alpha = start == start_greedy ? 0.0 : 0.5;
    construct_solution(inst.n, state.s, inst.benefits, inst.weights, inst.capacity, inst.penalty,
                       state.peso, state.fo, state.inviabilidade, alpha);
}

// The method with the menu's parameters, as dispatch calls it.
void call_method(const instance& inst, run_state& state, int method,
                 const method_parameters& params, const vns_budget& budget) {
    int n = inst.n;
    std::vector<int>& s = state.s;
    const std::vector<int>& b = inst.benefits;
    const std::vector<int>& w = inst.weights;
    int cap = inst.capacity;
    int pen = inst.penalty;
    switch (method) {
        case method_descida1:
            descent_1_optimal(n, s, b, w, cap, pen, state.peso, state.fo,
                              params.descent_sample_fraction);
            break;
        case method_descida2:
            descent_2_optimal(n, s, b, w, cap, pen, state.peso, state.fo);
            break;
        case method_randomica:
            random_descent(n, s, b, w, cap, pen, state.peso, state.fo,
                           params.random_descent_iter_max);
            break;
        case method_nao_ascendente:
            random_non_ascent(n, s, b, w, cap, pen, state.peso, state.fo,
                              params.random_non_ascent_iter_max);
            break;
        case method_tabu:
            tabu_search(n, s, b, w, cap, pen, state.peso, state.fo, state.inviabilidade,
                        params.tabu_size, params.bt_max, params.tabu_trace_path);
            break;
        case method_sa: {
            double t0 = initial_temperature(n, s, b, w, cap, pen, state.peso, state.fo, n);
            simulated_annealing(n, s, b, w, cap, pen, state.peso, state.fo, state.inviabilidade,
                                params.sa_cooling, t0, params.sa_t_final, n);
            break;
        }
        case method_grasp:
            grasp(n, s, b, w, cap, pen, state.peso, state.fo, state.inviabilidade, state.grasp_best,
                  state.grasp_best_fo);
            break;
        case method_ag:
            genetic_algorithm(n, s, b, w, cap, pen, state.peso, state.fo, params.ga_population,
                              params.ga_generations, params.ga_crossover_rate,
                              params.ga_mutation_rate);
            break;
        case method_vnd:
            vnd(n, s, b, w, cap, pen, state.peso, state.fo);
            break;
        case method_vns:
            if (budget.cycles >= 0) {
                vns(n, s, b, w, cap, pen, state.peso, state.fo, unlimited_seconds, budget.cycles);
            } else {
                vns(n, s, b, w, cap, pen, state.peso, state.fo, budget.seconds);
            }
            break;
        default:
            break;
    }
}

void show_progress(int done, int total) {
    std::fprintf(stderr, "\rExecucoes concluidas: %d de %d", done, total);
    std::fflush(stderr);
}

}  // namespace

const char* method_name(int method) {
    return method >= 0 && method < method_count ? method_names[method] : "?";
}

int find_method(const std::string& name) {
    for (int m = 0; m < method_count; m++) {
        if (name == method_names[m]) {
            return m;
        }
    }
    return -1;
}

bool method_needs_start(int method) {
    return method != method_grasp && method != method_ag;
}

const char* start_name(start_kind start) {
    return start_names[start];
}

bool find_start(const std::string& name, start_kind& start) {
    for (int k = 0; k < 3; k++) {
        if (name == start_names[k]) {
            start = static_cast<start_kind>(k);
            return true;
        }
    }
    return false;
}

run_result silent_run(const instance& inst, int method, start_kind start, std::uint32_t seed,
                      const method_parameters& params, const vns_budget& vns) {
    auto begin = std::chrono::steady_clock::now();
    seed_generator(seed);
    run_state state;
    reset_run_state(inst, state);
    bool run = true;
    if (method_needs_start(method)) {
        make_start(inst, state, start);
        // The menu treats fo 0 as "no solution" and refuses a guarded method.
        run = state.fo != 0;
    }
    if (run) {
        call_method(inst, state, method, params, vns);
    }
    auto end = std::chrono::steady_clock::now();
    run_result result;
    result.fo = state.fo;
    result.peso = state.peso;
    result.seconds = std::chrono::duration<double>(end - begin).count();
    return result;
}

std::vector<std::vector<run_result>> run_batch(const instance& inst, const batch_config& config,
                                               int& failed_method, std::uint32_t& failed_seed) {
    int method_total = static_cast<int>(config.methods.size());
    int runs = config.runs;
    std::vector<std::vector<run_result>> results(
        method_total, std::vector<run_result>(static_cast<std::size_t>(runs)));
    long long total = static_cast<long long>(method_total) * runs;
    if (total == 0) {
        return results;
    }

    method_parameters params;
    params.tabu_trace_path = nullptr;

    // Tasks are taken in order from one counter; each writes only its own slot,
    // so the results do not depend on which thread ran what.
    std::atomic<long long> next{0};
    std::atomic<long long> done{0};
    std::atomic<bool> stop{false};
    std::mutex lock;
    std::condition_variable changed;
    std::exception_ptr failure;
    int finished = 0;  // worker threads that have stopped, under lock
    int failure_method = -1;
    std::uint32_t failure_seed = 0;

    auto worker = [&]() {
        set_output_silent();
        set_input_stream(nullptr);
        for (;;) {
            long long task = next.fetch_add(1);
            if (task >= total || stop.load()) {
                break;
            }
            int i = static_cast<int>(task / runs);
            int k = static_cast<int>(task % runs);
            std::uint32_t seed = config.first_seed + static_cast<std::uint32_t>(k);
            try {
                results[i][k] =
                    silent_run(inst, config.methods[i], config.start, seed, params, config.vns);
            } catch (...) {
                std::lock_guard<std::mutex> guard(lock);
                if (!failure) {
                    failure = std::current_exception();
                    failure_method = config.methods[i];
                    failure_seed = seed;
                }
                stop.store(true);
            }
            done.fetch_add(1);
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            finished++;
        }
        changed.notify_one();
    };

    long long wanted = config.threads < 1 ? 1 : config.threads;
    int thread_total = static_cast<int>(wanted < total ? wanted : total);
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(thread_total));
    for (int t = 0; t < thread_total; t++) {
        try {
            threads.emplace_back(worker);
        } catch (const std::system_error&) {
            break;  // fewer threads give the same results, only later
        }
    }
    if (threads.empty()) {
        out_printf("Nao foi possivel criar as threads das execucoes.\n");
        end_run(1);
    }

    // The line is redrawn a few times a second, not once per run.
    bool progress = config.show_progress && isatty(STDERR_FILENO);
    if (progress) {
        std::unique_lock<std::mutex> guard(lock);
        while (finished < thread_total) {
            show_progress(static_cast<int>(done.load()), static_cast<int>(total));
            changed.wait_for(guard, std::chrono::milliseconds(250),
                             [&]() { return finished == thread_total; });
        }
    }
    for (std::thread& t : threads) {
        t.join();
    }
    if (progress) {
        show_progress(static_cast<int>(done.load()), static_cast<int>(total));
        std::fprintf(stderr, "\n");
    }
    if (failure) {
        failed_method = failure_method;
        failed_seed = failure_seed;
        std::rethrow_exception(failure);
    }
    return results;
}

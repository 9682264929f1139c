#include "engine/batch.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/journal.h"
#include "language/language.h"
#include "methods/run_method.h"
#include "model/solution.h"
#include "runtime/evaluations.h"
#include "runtime/io.h"
#include "runtime/memory.h"
#include "runtime/run_context.h"

long long hamming_distance(const std::vector<int>& a, const std::vector<int>& b, int n) {
    long long flips = 0;
    for (int i = 0; i < n; i++) {
        flips += (a[i] != 0) != (b[i] != 0) ? 1 : 0;
    }
    return flips;
}

namespace {

// What the batch computes of a final solution in one pass over it, its bits
// checked on the way: for a short run at 10,000 items, these passes are most
// of its cost, so there is one, in blocks and without a branch per item.
struct solution_sums {
    bool binary = false;  // every entry 0 or 1
    long long peso = 0;
    long long benefit = 0;
};

solution_sums sums_of(const std::vector<int>& s, const instance& inst) {
    const int n = static_cast<int>(s.size());
    const int* w = inst.weights.data();
    const int* b = inst.benefits.data();
    unsigned high = 0;  // the bits above the lowest, of every entry
    long long peso = 0;
    long long benefit = 0;
    auto add = [&](int i) {
        const int in = -static_cast<int>(s[i] != 0);
        high |= static_cast<unsigned>(s[i]) & ~1u;
        peso += w[i] & in;
        benefit += b[i] & in;
    };
    int i = 0;
    for (; i + item_block <= n; i += item_block) {
        for (int k = 0; k < item_block; k++) {
            add(i + k);
        }
    }
    for (; i < n; i++) {
        add(i);
    }
    return {high == 0, peso, benefit};
}

// The final solution's objective and weight as the batch computes them: a
// method (one of a user's, or a command's) that left others has failed.
void check_final_solution(const instance& inst, const run_result& result, failed_run& failed) {
    const std::vector<int>& s = result.solution;
    const solution_sums sums = s.size() == static_cast<std::size_t>(inst.n) ? sums_of(s, inst)
                                                                           : solution_sums{};
    if (!sums.binary) {
        failed = {"wrong-claim", "a solucao final nao e um vetor 0/1 de " + std::to_string(inst.n) +
                                     " itens"};
        return;
    }
    const long long peso = sums.peso;
    // In 128 bits, as exact as the method's value on any instance.
    wide_int fo = sums.benefit - static_cast<wide_int>(inst.penalty) * excess(peso, inst.capacity);
    if (fo != result.fo || peso != result.peso) {
        failed = {"wrong-claim", "a solucao final vale " + wide_text(fo) + " e pesa " +
                                     std::to_string(peso) + ", nao " + wide_text(result.fo) +
                                     " e " + std::to_string(result.peso) +
                                     " como o metodo deixou"};
    }
}

}  // namespace

run_result silent_run(const instance& inst, const method_descriptor& method, start_kind start,
                      std::uint32_t seed, const parameter_values& values,
                      const run_limits& limits) {
    auto begin = std::chrono::steady_clock::now();
    const bool budget = limits.evaluations >= 0 || limits.seconds >= 0;
    // However the run ends, nothing after it on this thread is cut or followed.
    run_context context(run_settings::silent_run(seed, {limits.evaluations, limits.seconds},
                                                 budget || limits.trajectory));
    run_state state;
    run_result result;
    failed_run failed;
    result.status = run_to_status([&]() {
        try {
            for (;;) {
                const long long before = evaluations_so_far();
                reset_run_state(inst, state);
                bool run = true;
                if (method.needs_start) {
                    // The menu's first option; its report goes nowhere.
                    make_initial_solution(start, inst, state);
                    note_solution(state.s, state.fo);
                    // The menu treats fo 0 as "no solution" and refuses a guarded method.
                    run = state.fo != 0;
                }
                if (run) {
                    run_method(method, inst, state, values, context.report(), seed);
                }
                note_solution(state.s, state.fo);
                // A round without an evaluation would never spend the budget.
                if (!budget || !limits.restarts || budget_spent() ||
                    evaluations_so_far() == before) {
                    break;
                }
            }
        } catch (const evaluation_budget_spent&) {
        } catch (failed_run& f) {
            failed = std::move(f);
        }
    });
    auto end = std::chrono::steady_clock::now();
    result.seconds = std::chrono::duration<double>(end - begin).count();
    result.evaluations = evaluations_so_far();
    if (!failed.status.empty()) {
        // Nothing of a failed run is a result but its count and its time.
    } else if (budget && !noted_improvements().empty()) {
        // The best the run held, whether the budget cut it or it restarted.
        result.solution = noted_best_solution();
        result.fo = noted_best_fo();
        result.peso = total_weight(result.solution, inst.n, inst.weights);
    } else {
        result.fo = state.fo;
        result.peso = state.peso;
        result.solution = std::move(state.s);
    }
    if (limits.trajectory && failed.status.empty()) {
        result.improvements = noted_improvements();
    }
    if (failed.status.empty() && result.status == 0) {
        check_final_solution(inst, result, failed);
    }
    result.failure_status = std::move(failed.status);
    result.failure_message = std::move(failed.message);
    return result;
}

long long shard_task_count(const batch_config& config) {
    long long shards = config.shard_count < 1 ? 1 : config.shard_count;
    long long total = static_cast<long long>(config.methods.size()) * config.runs;
    long long first = config.task_offset;
    // Tasks t in [first, first + total) with t mod shards = shard_index - 1.
    long long wanted = config.shard_index - 1;
    long long below_end = (first + total + shards - 1 - wanted) / shards;
    long long below_first = (first + shards - 1 - wanted) / shards;
    return below_end - below_first;
}

std::vector<std::vector<run_result>> run_batch(const instance& inst, const batch_config& config,
                                               const method_descriptor*& failed_method,
                                               std::uint32_t& failed_seed) {
    int method_total = static_cast<int>(config.methods.size());
    int runs = config.runs;
    // This shard's tasks of the instance, as (method, slot) pairs, seed after
    // seed with every method at each (see below). A task's place in the grid,
    // the CSV's order, is method after method instead. A task that finished
    // before takes its slot at once and is not run.
    std::vector<std::pair<int, int>> tasks;
    std::vector<std::vector<run_result>> results;
    std::vector<std::vector<char>> filled;
    long long shards = config.shard_count < 1 ? 1 : config.shard_count;
    allocating(tr("a tabela de resultados"), [&]() {
        results.assign(static_cast<std::size_t>(method_total), std::vector<run_result>());
        filled.assign(static_cast<std::size_t>(method_total), std::vector<char>());
        for (int k = 0; k < runs; k++) {
            for (int i = 0; i < method_total; i++) {
                long long task = config.task_offset + static_cast<long long>(i) * runs + k;
                if (task % shards == config.shard_index - 1) {
                    run_result slot;
                    slot.seed = config.first_seed + static_cast<std::uint32_t>(k);
                    slot.task = task;
                    bool done = false;
                    if (config.finished != nullptr) {
                        auto before = config.finished->find(task);
                        done = before != config.finished->end();
                        if (done) {
                            slot = before->second;
                        }
                    }
                    if (!done) {
                        tasks.emplace_back(i, static_cast<int>(results[i].size()));
                    }
                    results[i].push_back(slot);
                    filled[i].push_back(done ? 1 : 0);
                }
            }
        }
    });
    long long total = static_cast<long long>(tasks.size());
    if (total == 0) {
        return results;
    }

    // Tasks are taken in order from one counter, seed after seed with every
    // method at each, so that a batch stopped by its deadline has about as
    // many runs of each method; each task writes only its own slot, so the
    // results do not depend on which thread ran what. The stop is checked
    // before a task is taken: every task taken is run, and those run are the
    // first ones.
    std::atomic<long long> next{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> out_of_time{false};
    std::mutex lock;
    std::exception_ptr failure;
    const method_descriptor* failure_method = nullptr;
    std::uint32_t failure_seed = 0;

    auto worker = [&]() {
        for (;;) {
            if (stop.load()) {
                break;
            }
            if (config.deadline != nullptr && deadline_passed(*config.deadline)) {
                out_of_time.store(true);
                stop.store(true);
                break;
            }
            long long task = next.fetch_add(1);
            if (task >= total) {
                break;
            }
            int i = tasks[static_cast<std::size_t>(task)].first;
            int k = tasks[static_cast<std::size_t>(task)].second;
            std::uint32_t seed = results[i][k].seed;
            if (config.progress != nullptr) {
                run_started(*config.progress);
            }
            int measured = -1;  // a run that failed is not a measure of its method
            double took = 0;
            try {
                run_result r = silent_run(inst, *config.methods[i], config.start, seed,
                                          config.values, config.limits);
                if (r.status != 0) {
                    // A run that ran out of memory failed after a message
                    // to its silent console; the note names it.
                    if (const char* what_for = take_memory_note()) {
                        throw memory_exhausted(what_for);
                    }
                    throw run_exit{r.status};
                }
                if (config.reference != nullptr) {
                    if (r.failure_status.empty()) {
                        r.distance = hamming_distance(r.solution, *config.reference, inst.n);
                    }
                    r.solution = std::vector<int>();
                }
                r.seed = seed;
                r.task = results[i][k].task;
                measured = r.failure_status.empty() ? i : -1;
                took = r.seconds;
                if (config.journal != nullptr) {
                    journal_run(*config.journal, r, config.methods[i]->name);
                }
                results[i][k] = std::move(r);
            } catch (...) {
                std::lock_guard<std::mutex> guard(lock);
                if (!failure) {
                    failure = std::current_exception();
                    failure_method = config.methods[i];
                    failure_seed = seed;
                }
                stop.store(true);
            }
            if (config.progress != nullptr) {
                run_finished(*config.progress, measured, took);
            }
        }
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
        current_reporter().fail(tr("Nao foi possivel criar as threads das execucoes.\n"));
    }
    // A run in flight at the deadline is finished: the batch overruns it by
    // at most the length of one run.
    for (std::thread& t : threads) {
        t.join();
    }
    if (failure) {
        failed_method = failure_method;
        failed_seed = failure_seed;
        std::rethrow_exception(failure);
    }
    if (out_of_time.load()) {
        // The first `taken` tasks ran: each method keeps those and the runs
        // that finished before, in seed order.
        long long taken = next.load() < total ? next.load() : total;
        for (long long t = 0; t < taken; t++) {
            const std::pair<int, int>& task = tasks[static_cast<std::size_t>(t)];
            filled[static_cast<std::size_t>(task.first)][static_cast<std::size_t>(task.second)] = 1;
        }
        for (int i = 0; i < method_total; i++) {
            std::vector<run_result>& row = results[static_cast<std::size_t>(i)];
            std::size_t kept = 0;
            for (std::size_t k = 0; k < row.size(); k++) {
                if (filled[static_cast<std::size_t>(i)][k] != 0) {
                    row[kept++] = std::move(row[k]);
                }
            }
            row.resize(kept);
        }
    }
    return results;
}

long long count_failed_runs(const std::vector<std::vector<run_result>>& every_run,
                           std::vector<std::vector<run_result>>& counted) {
    long long failed = 0;
    for (const std::vector<run_result>& row : every_run) {
        for (const run_result& r : row) {
            failed += r.failure_status.empty() ? 0 : 1;
        }
    }
    counted.clear();
    if (failed > 0) {
        for (const std::vector<run_result>& row : every_run) {
            counted.emplace_back();
            for (const run_result& r : row) {
                if (r.failure_status.empty()) {
                    counted.back().push_back(r);
                }
            }
        }
    }
    return failed;
}

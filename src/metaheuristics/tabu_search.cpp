/*
 * Walks from solution to solution by single flips, taking worsening ones too, with recently
 * flipped positions barred so that it does not turn straight back. An iteration scores the n flips
 * of the current solution, lists the chosen position as tabu, applies the flip to s, fo and peso
 * together and traces the result. The best solution is kept apart in s_star and goes back into the
 * run's state at the end. The same templates serve both objective types, long long and wide_int,
 * chosen from the instance.
 */
#include "metaheuristics/tabu_search.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <variant>

#include "language/language.h"
#include "metaheuristics/tabu_trace.h"
#include "model/solution.h"
#include "runtime/clock.h"
#include "runtime/evaluations.h"
#include "runtime/format.h"
#include "runtime/io.h"
#include "runtime/run_context.h"
#include "runtime/vectors.h"

namespace {
constexpr long long max_tabu_size = 1000000;
}  // namespace

namespace {
template <typename Fo>
Fo best_neighbour_as(std::vector<int>& s, int n, long long peso, const std::vector<int>& weights,
                     const std::vector<int>& benefits, long long penalty, long long capacity,
                     Fo fo, Fo fo_star, int& best_pos, int& best_bit, const tabu_list& head) {
    Fo best_delta = lowest_objective<Fo>;
    // Which positions are tabu, marked once rather than the list walked per move.
    std::vector<int> is_tabu = alloc_vector(n);
    // A position listed twice is just marked twice, and one outside 0..n-1 is skipped rather than
    // written past the vector.
    for (int p : head) {
        if (p >= 0 && p < n) {
            is_tabu[p] = 1;
        }
    }
    // Read once: the neighbours' lines are the only output of the loop.
    const bool shown = output_enabled();
    for (int i = 0; i < n; i++) {
        // flip_delta takes s with the bit already changed but peso from before the flip, so peso
        // must not be updated in this loop.
        flip(s, i);
        Fo delta = flip_delta<Fo>(s, i, benefits, weights, capacity, penalty, peso);
        if (shown) {
            out_text("delta = ", padded_value(delta, 5), "\n");
        }
        // Which neighbour is best follows no pattern: selects, not branches.
        const bool better = (is_tabu[i] == 0 || fo + delta > fo_star) && delta > best_delta;
        // With fo = 100 and fo_star = 110, a tabu move of delta 10 only equals the best and is
        // refused; one of delta 11 is admitted, and wins if it also beats best_delta.
        best_delta = better ? delta : best_delta;
        best_pos = better ? i : best_pos;
        best_bit = better ? s[i] : best_bit;
        // The undo comes after best_bit was read, which is why best_bit holds the flipped value.
        flip(s, i);
    }
    return best_delta;
}

template <typename Fo>
void search(const instance& inst, run_state& state, const tabu_parameters& params,
            run_reporter& report) {
    const auto [n, benefits, weights, capacity, penalty] = figures_of(inst);
    const int tabu_size = params.tabu_size;
    const int bt_max = params.bt_max;
    std::vector<int>& s = state.s;
    long long& peso = state.peso;
    fo_binding<Fo> bound(state.fo);
    Fo& fo = bound.value;
    long long& inviabilidade = state.inviabilidade;
    std::vector<int> s_star = alloc_vector(n);
    zero_vector(s_star, n);
    // Starting from the incoming solution means that a search without improvement hands back what
    // it was given.
    copy_vector(s, s_star, n);
    Fo fo_star = fo;
    int iter = 0;
    int best_iter = 0;
    out_text("\nIniciando a Busca Tabu com fo = ", fo, "\n");
    print_weight_line(peso, inviabilidade);

    tabu_list tabu;
    long long start = clock_now();
    long long now = start;
    tabu_trace trace(params.trace_path);
    trace.append(elapsed_seconds(start, now), fo, iter);

    // With bt_max = 20 and the last best found at iteration 7, iteration 27 is the last one: 27 -
    // 7 is no longer below 20.
    while (iter - best_iter < bt_max) {
        iter++;
        // Stays negative when every move is tabu and none aspires: the search ends.
        int best_pos = -1;
        int best_bit = 0;
        Fo delta = best_neighbour_as(s, n, peso, weights, benefits, penalty, capacity, fo, fo_star,
                                     best_pos, best_bit, tabu);
        if (best_pos < 0) {
            break;
        }
        out_text("\ndelta do melhor vizinho = ", delta, " melhor posicao = ", best_pos,
                 " valor bit = ", best_bit, "\n");
        tabu_append(best_pos, tabu);
        out_text("Tamanho da lista tabu = ", padded{tabu_count(tabu), 2}, "\n");
        tabu_print(tabu);
        // The list grows by one per iteration, so removing one entry is enough to hold it at
        // tabu_size. With size 7, the eighth entry pushes out the first; with size 0, the move
        // just added leaves at once and nothing is ever tabu.
        if (tabu_count(tabu) > tabu_size) {
            tabu_remove(tabu.begin(), tabu);
            out_text("novo Tamanho da lista tabu = ", padded{tabu_count(tabu), 2}, "\n");
            tabu_print(tabu);
        }

        // The best admissible move is taken even when it worsens fo.
        s[best_pos] = best_bit;
        // fo, peso and s must change together, since the next iteration's deltas are computed from
        // all three.
        fo += delta;
        peso += weight_change(weights[best_pos], best_bit);
        note_solution(s, fo);
        now = clock_now();
        trace.append(elapsed_seconds(start, now), fo, iter);

        // Strict, so reaching fo_star again does not restart the count: a walk among equal
        // solutions still ends after bt_max iterations.
        if (fo > fo_star) {
            best_iter = iter;
            copy_vector(s, s_star, n);
            fo_star = fo;
            out_text("\n****** fo_star = ", padded_value(fo_star, 3), " **********\n");
        }
    }

    now = clock_now();
    // This closing line repeats the last iteration's number with a later time. After a break it is
    // the only line for that iteration, which ended before its own was traced.
    trace.append(elapsed_seconds(start, now), fo, iter);
    out_printf("********** Melhor Solucao Obtida *************** \n");
    print_solution(s_star, n);
    // peso has followed the walk, which may have moved on from s_star, so the weight is summed
    // afresh for the best solution.
    peso = total_weight(s_star, n, weights);
    inviabilidade = excess(peso, capacity);
    out_text("Saindo da Busca Tabu com fo_star = ", fo_star, "\n");
    print_weight_line(peso, inviabilidade);
    out_printf("Numero de solucoes analisadas = %ld \n", static_cast<long>(iter));
    // This is 2 to the power n, the number of ways to set n bits: n = 10 prints 1024.
    out_printf("Numero de solucoes existentes = %.0f \n", std::exp(n * std::log(2.0)));
    out_printf("******************************************** \n");
    report.pause();
    copy_vector(s_star, s, n);
    fo = fo_star;
    free_vector(s_star);
}
}  // namespace

long long best_neighbour(std::vector<int>& s, int n, long long peso,
                         const std::vector<int>& weights, const std::vector<int>& benefits,
                         long long penalty, long long capacity, long long fo, long long fo_star,
                         int& best_pos, int& best_bit, const tabu_list& head) {
    return best_neighbour_as(s, n, peso, weights, benefits, penalty, capacity, fo, fo_star,
                             best_pos, best_bit, head);
}

wide_int best_neighbour(std::vector<int>& s, int n, long long peso,
                        const std::vector<int>& weights, const std::vector<int>& benefits,
                        long long penalty, long long capacity, wide_int fo, wide_int fo_star,
                        int& best_pos, int& best_bit, const tabu_list& head) {
    return best_neighbour_as(s, n, peso, weights, benefits, penalty, capacity, fo, fo_star,
                             best_pos, best_bit, head);
}

void tabu_search(const instance& inst, run_state& state, const tabu_parameters& params,
                 run_reporter& report) {
    // zero only carries the chosen type to decltype; its value is not used.
    with_objective_type(inst,
                        [&](auto zero) { search<decltype(zero)>(inst, state, params, report); });
}

method_descriptor tabu_method() {
    method_descriptor m =
        describe_method("tabu", "busca tabu", 5, 0, start_guard::seven_dashes, true);
    // Held by a run (bench/memory_peak.py measures it): its solution, the best one, the tabu list
    // and the result.
    m.bytes_per_item = [](const parameter_values&) { return 20.0; };
    m.evaluation_cost = tr_noop(
        "um vizinho de 1 flip, pontuado em tempo constante; cada iteração pontua os n vizinhos");
    // The stall limit starts at 1 because with 0 the search loop would end before its first
    // iteration.
    parameter_table<tabu_parameters> table = {
        count_parameter(
            {"--tabu-size", "tabu_size", "tamanho da lista tabu (0: nenhum movimento e tabu)"}, 0,
            max_tabu_size, &tabu_parameters::tabu_size),
        count_parameter(
            {"--tabu-bt-max", "tabu_bt_max", "iteracoes seguidas sem melhora que a encerram"}, 1,
            max_iterations, &tabu_parameters::bt_max)};
    set_parameters_and_run(m, table, [](const method_call& call, tabu_parameters p) {
        const parameter_value* trace = call.values.find("tabu_trace");
        if (trace != nullptr && std::holds_alternative<std::string>(*trace)) {
            const std::string& path = std::get<std::string>(*trace);
            // The pointer borrows the string held in call.values, so it must not be kept beyond
            // this call. A missing or non-text value leaves the default file name in place.
            p.trace_path = path.empty() ? nullptr : path.c_str();
        }
        // Checked last, so that it overrides even a file named explicitly.
        if (!call.report.shown()) {
            p.trace_path = nullptr;
        }
        tabu_search(call.inst, call.state, p, call.report);
    });
    return m;
}

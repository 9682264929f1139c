#include "metaheuristics/vns.h"

#include <climits>
#include <cstdio>
#include <string>

#include "language/language.h"
#include "model/solution.h"
#include "runtime/clock.h"
#include "runtime/random.h"
#include "runtime/vectors.h"

namespace {
// The longest clock limit a batch takes.
constexpr double max_seconds = 1e6;
}  // namespace

template <typename Fo>
void shake_one_flip(int n, std::vector<int>& v, const std::vector<int>& benefits,
                       const std::vector<int>& weights, long long capacity, long long penalty,
                       long long& peso_v, Fo& fo_v) {
    int j = random_index(n);
    flip(v, j);
    book_flip(v, j, flip_delta<Fo>(v, j, benefits, weights, capacity, penalty, peso_v), weights,
              fo_v, peso_v);
}

template <typename Fo>
void shake_two_flips(int n, std::vector<int>& v, const std::vector<int>& benefits,
                        const std::vector<int>& weights, long long capacity, long long penalty,
                        long long& peso_v, Fo& fo_v) {
    int i = random_index(n);
    int j = random_index_other_than(n, i);
    flip(v, i);
    flip(v, j);
    book_pair_flip(v, i, j,
                   pair_flip_delta<Fo>(v, i, j, benefits, weights, capacity, penalty, peso_v),
                   weights, fo_v, peso_v);
}

template void shake_one_flip(int, std::vector<int>&, const std::vector<int>&,
                             const std::vector<int>&, long long, long long, long long&, long long&);
template void shake_one_flip(int, std::vector<int>&, const std::vector<int>&,
                             const std::vector<int>&, long long, long long, long long&, wide_int&);
template void shake_two_flips(int, std::vector<int>&, const std::vector<int>&,
                              const std::vector<int>&, long long, long long, long long&,
                              long long&);
template void shake_two_flips(int, std::vector<int>&, const std::vector<int>&,
                              const std::vector<int>&, long long, long long, long long&, wide_int&);

namespace {

template <typename Fo>
void search(const instance& inst, run_state& state, const vns_parameters& params) {
    const auto [n, benefits, weights, capacity, penalty] = figures_of(inst);
    const double time_limit = params.time_limit;
    const long max_cycles = params.max_cycles;
    std::vector<int>& s = state.s;
    long long& peso = state.peso;
    fo_binding<Fo> bound(state.fo);
    Fo& fo = bound.value;
    run_state work;
    work.s = alloc_vector(n);
    long long start = clock_now();
    long long now = start;
    long cycles = 0;
    // The clock is read only once both neighbourhoods have failed in a row.
    while ((time_limit < 0 || elapsed_seconds(start, now) < time_limit) &&
           (max_cycles < 0 || cycles < max_cycles)) {
        int k = 1;
        while (k <= 2) {
            copy_vector(s, work.s, n);
            work.peso = peso;
            Fo shaken = fo;
            if (k == 1) {
                shake_one_flip(n, work.s, benefits, weights, capacity, penalty, work.peso, shaken);
            } else {
                shake_two_flips(n, work.s, benefits, weights, capacity, penalty, work.peso,
                                shaken);
            }
            work.fo = shaken;
            vnd(inst, work, params.vnd);
            if (fo < work.fo) {
                copy_vector(work.s, s, n);
                fo = static_cast<Fo>(work.fo);
                peso = work.peso;
                k = 1;
            } else {
                k++;
            }
        }
        cycles++;
        now = clock_now();
    }
    // Room for any double printed without decimals (up to 309 digits).
    char title[512];
    std::snprintf(title, sizeof title, "Melhor solucao encontrada pelo VNS em %0.f segundos:\n",
                  time_limit);
    print_result_block(title, fo, peso, capacity);
    free_vector(work.s);
}
}  // namespace

void vns(const instance& inst, run_state& state, const vns_parameters& params) {
    with_objective_type(inst, [&](auto zero) { search<decltype(zero)>(inst, state, params); });
}

vns_parameters vns_batch_defaults() {
    vns_parameters p;
    p.time_limit = -1.0;
    p.max_cycles = 100;
    return p;
}

parameter_table<vns_parameters> vns_parameter_table() {
    parameter_table<vns_parameters> table = within(vnd_parameter_table(), &vns_parameters::vnd);
    const vns_parameters batch = vns_batch_defaults();
    parameter_binding<vns_parameters> cycles = optional_count_parameter(
        {"--vns-cycles", "vns_cycles", "ciclos completos apos os quais para (reprodutivel)"}, 1,
        LONG_MAX, &vns_parameters::max_cycles, batch);
    cycles.row.excludes = "vns_time";
    parameter_binding<vns_parameters> seconds = optional_real_parameter(
        {"--vns-time", "vns_time",
         "segundos apos os quais para pelo relogio, em vez dos ciclos (os resultados passam a "
         "depender da velocidade da maquina)"},
        0.0, true, max_seconds, "", &vns_parameters::time_limit, batch);
    seconds.row.value_name = "T";
    seconds.row.excludes = "vns_cycles";
    table.push_back(cycles);
    table.push_back(seconds);
    return table;
}

namespace {

// Both limits off would never stop: the menu's clock then.
vns_parameters with_a_limit(vns_parameters p) {
    if (p.time_limit < 0 && p.max_cycles < 0) {
        p.time_limit = vns_parameters{}.time_limit;
    }
    return p;
}

}  // namespace

method_descriptor vns_method() {
    method_descriptor m = describe_method("vns", "VNS", 10, 0, start_guard::six_dashes, true);
    // Held by a run (bench/memory_peak.py measures it): the pair-flip descent's gains and trees,
    // the shaken solution and the best one.
    m.bytes_per_item = [](const parameter_values&) { return 92.0; };
    m.evaluation_cost = tr_noop(
        "um flip ou um par de flips, pontuado em tempo constante: a perturbação e cada vizinho do "
        "VND que a segue");
    const parameter_table<vns_parameters> table = vns_parameter_table();
    set_parameters_and_run(m, table, [](const method_call& call, const vns_parameters& p) {
        vns(call.inst, call.state, with_a_limit(p));
    });
    m.stops_on_clock = [table](const parameter_values& values) {
        return with_a_limit(read_parameters(table, values)).time_limit >= 0;
    };
    m.run_length = [table](const parameter_values& values) {
        vns_parameters p = with_a_limit(read_parameters(table, values));
        char text[96];
        if (p.time_limit >= 0) {
            std::snprintf(text, sizeof text, "limite de %g segundos por execucao", p.time_limit);
        } else {
            std::snprintf(text, sizeof text, "%ld ciclos completos por execucao", p.max_cycles);
        }
        return std::string(text);
    };
    return m;
}

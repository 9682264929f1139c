#include "metaheuristics/simulated_annealing.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "language/language.h"
#include "model/solution.h"
#include "runtime/io.h"
#include "runtime/line_cache.h"
#include "runtime/random.h"
#include "runtime/vectors.h"

namespace {

// An improving move is always taken; any other is taken with probability
// exp(delta / t). The draw comes first, so a zero delta still draws.
template <typename Fo>
bool accepts(Fo delta, double t) {
    if (delta > 0) {
        return true;
    }
    double x = random_real(0, 1);
    double exponent = static_cast<double>(delta) / t;
    // Below -746 exp is exactly 0 in double, which no draw (0 or more) is
    // below; the shortcut only spares libm its slow underflow path.
    if (exponent < -746.0) {
        return false;
    }
    return std::exp(exponent) > x;
}

// The line both phases start with.
template <typename Fo>
void print_start(Fo fo, long long peso) {
    out_text("Solucao inicial: fo corrente = ", fo, "   peso dos objetos = ", padded{peso, 2}, " \n");
}

template <typename Fo>
double initial_temperature_as(int n, std::vector<int>& s, const std::vector<int>& benefits,
                              const std::vector<int>& weights, long long capacity,
                              long long penalty, long long peso, Fo fo, int sa_max) {
    double t = 2.0;
    print_start(fo, peso);
    const index_range items = range_of(n);
    int aceitos = 0;
    int min_aceitos = static_cast<int>(sa_max * 0.9);
    while (aceitos < min_aceitos) {
        out_printf("temperatura inicial = %f \n", t);
        for (int k = 0; k < sa_max; k++) {
            int j = random_index(items);
            flip(s, j);
            Fo delta = flip_delta<Fo>(s, j, benefits, weights, capacity, penalty, peso);
            if (accepts(delta, t)) {
                aceitos++;
            }
            flip(s, j);
        }
        out_printf("aceitos = %d   min_aceitos = %d\n", aceitos, min_aceitos);
        // Each batch is judged on its own count.
        if (aceitos < min_aceitos) {
            aceitos = 0;
            t = t * 1.1;
        }
    }
    out_printf("temperatura inicial = %f \n", t);
    return t;
}

// The line of each attempt depends only on the item and its weight, and a
// long run tries each item thousands of times.
thread_local line_cache attempts[2];

void print_attempt(bool include, int j, int weight) {
    out_cached(attempts[include ? 1 : 0], j, static_cast<std::uint64_t>(weight),
               std::string_view(include ? "Vou tentar incluir na mochila o objeto "
                                        : "Vou tentar excluir da mochila o objeto "),
               j, " de peso ", weight, " \n");
}

template <typename Fo>
void anneal_as(int n, std::vector<int>& s, const std::vector<int>& benefits,
               const std::vector<int>& weights, long long capacity, long long penalty,
               long long& peso, Fo& fo, long long& inviabilidade, double cooling, double t0,
               double t_final, int sa_max, run_reporter& report) {
    std::vector<int> s_star = alloc_vector(n);
    zero_vector(s_star, n);
    copy_vector(s, s_star, n);
    Fo fo_star = fo;
    double t = t0;
    int levels = 0;
    const index_range items = range_of(n);
    print_start(fo, peso);

    while (t > t_final) {
        for (int k = 0; k < sa_max; k++) {
            int j = random_index(items);
            flip(s, j);
            // Out of line (both instantiations call it), a silent run would
            // pay the call, and the cache's thread-local set-up, on every move.
            if (output_enabled()) {
                print_attempt(s[j] == 1, j, weights[j]);
            }
            Fo delta = flip_delta<Fo>(s, j, benefits, weights, capacity, penalty, peso);
            out_text("variacao de energia = ", padded_value(delta, 3), " \n");
            if (!accepts(delta, t)) {
                flip(s, j);
                continue;
            }
            book_flip(s, j, delta, weights, fo, peso);
            if (delta > 0) {
                out_text("Solucao de melhora: fo corrente = ", fo, "   peso dos objetos = ",
                         padded{peso, 2}, " \n");
                // Only an improving move can raise the best.
                if (fo > fo_star) {
                    copy_vector(s, s_star, n);
                    fo_star = fo;
                    print_solution(s_star, n);
                    out_text("********** fo_star = ", padded_value(fo_star, 3), " \n");
                }
            } else {
                out_text("Solucao de piora: fo corrente = ", fo, "   peso dos objetos = ",
                         padded{peso, 2}, " \n");
            }
        }
        t = t * cooling;
        out_text("Temperatura atual = ", fixed{t, 3, 10}, "\n");
        levels++;
    }

    out_printf("********* Melhor Solucao obtida pelo SA ************** \n");
    print_solution(s_star, n);
    peso = total_weight(s_star, n, weights);
    inviabilidade = excess(peso, capacity);
    print_weight_line(peso, inviabilidade);
    out_text("funcao objetivo = ", padded_value(fo_star, 3), " \n");
    out_printf("Num. max. de solucoes analisadas = %ld \n",
               static_cast<long>(levels) * static_cast<long>(sa_max));
    out_printf("Numero de solucoes existentes = %.0f \n", std::exp(n * std::log(2.0)));
    out_printf("****************************************************** \n");
    copy_vector(s_star, s, n);
    fo = fo_star;
    free_vector(s_star);
    report.pause();
}

template <typename Fo>
void simulate(const instance& inst, run_state& state, const sa_parameters& params,
              run_reporter& report) {
    const int moves = params.moves > 0 ? params.moves : inst.n;
    fo_binding<Fo> bound(state.fo);
    double t0 = initial_temperature_as(inst.n, state.s, inst.benefits, inst.weights, inst.capacity,
                                       inst.penalty, state.peso, bound.value, moves);
    anneal_as(inst.n, state.s, inst.benefits, inst.weights, inst.capacity, inst.penalty,
              state.peso, bound.value, state.inviabilidade, params.cooling, t0, params.t_final,
              moves, report);
}
}  // namespace

double initial_temperature(int n, std::vector<int>& s, const std::vector<int>& benefits,
                           const std::vector<int>& weights, long long capacity, long long penalty,
                           long long peso, long long fo, int sa_max) {
    return initial_temperature_as(n, s, benefits, weights, capacity, penalty, peso, fo, sa_max);
}

double initial_temperature(int n, std::vector<int>& s, const std::vector<int>& benefits,
                           const std::vector<int>& weights, long long capacity, long long penalty,
                           long long peso, wide_int fo, int sa_max) {
    return initial_temperature_as(n, s, benefits, weights, capacity, penalty, peso, fo, sa_max);
}

void anneal(int n, std::vector<int>& s, const std::vector<int>& benefits,
            const std::vector<int>& weights, long long capacity, long long penalty, long long& peso,
            long long& fo, long long& inviabilidade, double cooling, double t0, double t_final,
            int sa_max, run_reporter& report) {
    anneal_as(n, s, benefits, weights, capacity, penalty, peso, fo, inviabilidade, cooling, t0,
              t_final, sa_max, report);
}

void anneal(int n, std::vector<int>& s, const std::vector<int>& benefits,
            const std::vector<int>& weights, long long capacity, long long penalty, long long& peso,
            wide_int& fo, long long& inviabilidade, double cooling, double t0, double t_final,
            int sa_max, run_reporter& report) {
    anneal_as(n, s, benefits, weights, capacity, penalty, peso, fo, inviabilidade, cooling, t0,
              t_final, sa_max, report);
}

void simulated_annealing(const instance& inst, run_state& state, const sa_parameters& params,
                         run_reporter& report) {
    with_objective_type(inst,
                        [&](auto zero) { simulate<decltype(zero)>(inst, state, params, report); });
}

namespace {
// Closer to 1 than this, a run cools through millions of temperatures.
constexpr double max_cooling = 0.99999;
// Below this the temperature can reach the subnormal doubles, where cooling by
// a factor near 1 leaves it unchanged: the annealing would never end.
constexpr double min_t_final = 1e-9;
}  // namespace

method_descriptor simulated_annealing_method() {
    method_descriptor m =
        describe_method("sa", "simulated annealing", 6, 0, start_guard::seven_dashes, true);
    // Held by a run (bench/memory_peak.py measures it): its solution, the best one and the result.
    m.bytes_per_item = [](const parameter_values&) { return 16.0; };
    m.evaluation_cost = tr_noop(
        "um flip sorteado, pontuado em tempo constante, com um sorteio e uma exponencial quando "
        "não melhora; também na busca da temperatura inicial");
    parameter_table<sa_parameters> table = {
        real_parameter(
            {"--sa-cooling", "sa_cooling", "fator de resfriamento da temperatura a cada nivel"},
            0.0, true, max_cooling, "; com 1 ou mais a temperatura nunca cai ate a final",
            &sa_parameters::cooling),
        real_parameter({"--sa-t-final", "sa_t_final", "temperatura em que termina"}, min_t_final,
                       false, 1e300,
                       "; abaixo disso a temperatura pode parar de cair e o sa nunca terminaria",
                       &sa_parameters::t_final),
        count_parameter({"--sa-moves", "sa_moves",
                         "movimentos sorteados por temperatura, e por lote da busca da "
                         "temperatura inicial (0: o numero de itens, como no menu)"},
                        0, max_iterations, &sa_parameters::moves)};
    set_parameters_and_run(m, table, [](const method_call& call, const sa_parameters& p) {
        simulated_annealing(call.inst, call.state, p, call.report);
    });
    return m;
}

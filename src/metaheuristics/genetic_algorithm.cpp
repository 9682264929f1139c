#include "metaheuristics/genetic_algorithm.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "language/language.h"
#include "model/solution.h"
#include "runtime/evaluations.h"
#include "runtime/io.h"
#include "runtime/memory.h"
#include "runtime/random.h"
#include "runtime/run_context.h"
#include "runtime/vectors.h"

namespace {

__extension__ typedef __int128 wide_sum;

std::size_t size_of(int k) {
    return static_cast<std::size_t>(k < 0 ? 0 : k);
}

[[noreturn]] void out_of_memory(const char* message) {
    note_memory_exhausted("a populacao do algoritmo genetico");
    throw method_failure{message};
}

// One pass over a row for its weight, its benefit and how many items it holds.
struct row_sums {
    long long peso = 0;
    long long benefit = 0;
    int items = 0;
};

inline void add_item(row_sums& sums, unsigned char bit, int weight, int benefit) {
    // Masks, not branches: whether an item is in is a coin toss.
    const int in = -static_cast<int>(bit != 0);
    sums.peso += weight & in;
    sums.benefit += benefit & in;
    sums.items -= in;
}

row_sums sums_of(const ga_row& row, int n, const std::vector<int>& benefits,
                 const std::vector<int>& weights) {
    row_sums sums;
    const unsigned char* v = row.data();
    const int* w = weights.data();
    const int* b = benefits.data();
    int i = 0;
    for (; i + item_block <= n; i += item_block) {
        for (int k = 0; k < item_block; k++) {
            add_item(sums, v[i + k], w[i + k], b[i + k]);
        }
    }
    for (; i < n; i++) {
        add_item(sums, v[i], w[i], b[i]);
    }
    return sums;
}

// Takes random items out of a row of the given sums until the excess is 0, as
// repair does.
template <typename Fo>
void repair_row(int n, ga_row& v, const std::vector<int>& benefits,
                const std::vector<int>& weights, long long capacity, long long penalty,
                row_sums sums, long long& peso_v, Fo& fo_v, long long& infeas_v) {
    // The benefit and the count of items are kept up to date item by item
    // rather than summed again after each removal; fo_v comes out as
    // objective() would give it. The figures are the loop's own until it
    // ends: the count each removal makes could otherwise be one of them.
    index_draws draws(range_of(n));
    unsigned char* row = v.data();
    const int* w = weights.data();
    const int* b = benefits.data();
    long long peso = peso_v;
    Fo fo = fo_v;
    long long infeas = infeas_v;
    do {
        // The search for an item in the knapsack would never end on an empty one.
        if (sums.items == 0) {
            break;
        }
        int j = draws.next();
        while (!row[j]) {
            j = draws.next();
        }
        row[j] = 0;
        sums.items--;
        sums.benefit -= b[j];
        peso -= w[j];
        infeas = excess(peso, capacity);
        count_evaluation();
        fo = sums.benefit - static_cast<Fo>(infeas) * penalty;
    } while (infeas != 0);
    peso_v = peso;
    fo_v = fo;
    infeas_v = infeas;
}

// Figures of one row from scratch, its trace line, and its repair when infeasible.
template <typename Fo>
void evaluate_row(int j, int n, ga_row& row, const std::vector<int>& benefits,
                  const std::vector<int>& weights, long long capacity, long long penalty,
                  long long& peso_j, Fo& fo_j, long long& infeas_j) {
    const row_sums sums = sums_of(row, n, benefits, weights);
    peso_j = sums.peso;
    infeas_j = excess(peso_j, capacity);
    count_evaluation();  // the objective's, as objective() counts it
    fo_j = sums.benefit - static_cast<Fo>(infeas_j) * penalty;
    note_byte_solution(row, fo_j);
    out_text("Individuo ", j, " : fo = ", padded_value(fo_j, 2), "  peso = ", padded{peso_j, 2},
             "  inviabilidade = ", infeas_j, " \n");
    if (infeas_j != 0) {
        repair_row(n, row, benefits, weights, capacity, penalty, sums, peso_j, fo_j, infeas_j);
        note_byte_solution(row, fo_j);
        out_text("Individuo ", j, " reparado : fo = ", padded_value(fo_j, 2), "  peso = ",
                 padded{peso_j, 2}, "  inviabilidade = ", infeas_j, " \n");
    }
}

// n zeroed bytes; on exhaustion the run fails as for any vector of a method.
ga_row alloc_row(int n) {
    try {
        return ga_row(size_of(n), 0);
    } catch (const std::bad_alloc&) {
        vector_exhausted();
    } catch (const std::length_error&) {
        vector_exhausted();
    }
}

void copy_row(const ga_row& from, ga_row& to, int n) {
    if (n > 0) {
        std::memcpy(to.data(), from.data(), static_cast<std::size_t>(n));
    }
}

template <typename Fo>
void remember_best(const ga_row& row, Fo fo_row, int n, ga_row& best, Fo& best_fo) {
    note_byte_solution(row, fo_row);
    if (fo_row > best_fo) {
        best_fo = fo_row;
        copy_row(row, best, n);
    }
}

template <typename Fo>
void print_figures(const std::vector<Fo>& fo_pop, int count) {
    if (!output_enabled()) {
        return;
    }
    for (int m = 0; m < count; m++) {
        out_text("fo_pop[", padded{m, 2}, "] = ", padded_value(fo_pop[m], 2), "\n");
    }
}

// Fills the P children rows from pairs of distinct parents; a pair that fails
// the crossover test is dropped and a new one drawn.
void make_children(ga_matrix& pop, int population, int n, double crossover_rate) {
    int l = 0;
    while (l < population) {
        int a = 0;
        int b = 0;
        do {
            a = random_index(population);
            b = random_index(population);
        } while (a == b);
        double x = random_real(0, 1);
        if (x >= crossover_rate) {
            continue;
        }
        int cut = random_index(n);
        one_point_crossover(pop[a], pop[b], pop[population + l], pop[population + l + 1], n, cut);
        l += 2;
    }
}

// The text of a block of lines, formatted once and printed as often as needed.
class text_block {
  public:
    text_block() : buffer_{chunk_, 0, sizeof chunk_, drain, &text_} {}
    text_block(const text_block&) = delete;
    text_block& operator=(const text_block&) = delete;
    template <typename... Pieces>
    void line(const Pieces&... pieces) {
        (put(buffer_, pieces), ...);
    }
    // The text, taken out of the block.
    std::string take() {
        drain(buffer_);
        return std::move(text_);
    }

  private:
    static void drain(text_buffer& buffer) {
        static_cast<std::string*>(buffer.context)->append(buffer.data, buffer.used);
        buffer.used = 0;
    }
    char chunk_[4096];
    std::string text_;
    text_buffer buffer_;
};

template <typename Fo>
void build_wheel_as(int count, const std::vector<Fo>& fo_pop, roulette_wheel& wheel) {
    std::vector<double> fracao = alloc_real_vector(count);
    wheel.escala = alloc_real_vector(count);
    std::vector<double>& escala = wheel.escala;
    // Wide enough that the objectives of a whole population cannot overflow
    // it, in either type: a wide objective is below 2^100 or so in size.
    wide_sum sum = 0;
    for (int i = 0; i < count; i++) {
        sum += fo_pop[i];
    }
    for (int i = 0; i < count; i++) {
        // A wheel whose objectives sum to 0 has no proportions: every individual gets an
        // equal share.
        fracao[i] =
            sum == 0 ? 1.0 / count : static_cast<double>(fo_pop[i]) / static_cast<double>(sum);
    }
    escala[0] = fracao[0];
    wheel.rising = true;
    for (int i = 1; i < count; i++) {
        escala[i] = escala[i - 1] + fracao[i];
        wheel.rising = wheel.rising && escala[i] >= escala[i - 1];
    }
    wheel.text.clear();
    if (output_enabled()) {
        text_block block;
        for (int i = 0; i < count; i++) {
            block.line("fo_pop[", i, "] = ", fo_pop[i], " \n");
        }
        for (int i = 0; i < count; i++) {
            block.line("fracao[", padded{i, 2}, "] = ", fixed{fracao[i]}, " \n");
        }
        for (int i = 0; i < count; i++) {
            block.line("escala[", padded{i, 2}, "] = ", fixed{escala[i]}, " \n");
        }
        wheel.text = block.take();
    }
    free_vector(fracao);
}

}  // namespace

ga_matrix alloc_matrix(int rows, int cols) {
    ga_matrix m;
    try {
        m.resize(size_of(rows));
    } catch (const std::bad_alloc&) {
        out_of_memory("Falta memoria para alocar a matriz de ponteiros\n");
    } catch (const std::length_error&) {
        out_of_memory("Falta memoria para alocar a matriz de ponteiros\n");
    }
    for (auto& row : m) {
        try {
            row.assign(size_of(cols), 0);
        } catch (const std::bad_alloc&) {
            out_of_memory("Falta memoria para alocar a matriz de ponteiros.\n");
        } catch (const std::length_error&) {
            out_of_memory("Falta memoria para alocar a matriz de ponteiros.\n");
        }
    }
    return m;
}

void free_matrix(ga_matrix& m, int rows) {
    for (int i = static_cast<int>(size_of(rows)) - 1; i >= 0; i--) {
        ga_row().swap(m[i]);
    }
    ga_matrix().swap(m);
}

void one_point_crossover(const ga_row& p1, const ga_row& p2, ga_row& c1, ga_row& c2, int n,
                         int cut) {
    const int head = cut < 0 ? 0 : cut > n ? n : cut;
    const std::size_t tail = static_cast<std::size_t>(n - head);
    if (head > 0) {
        std::memcpy(c1.data(), p1.data(), static_cast<std::size_t>(head));
        std::memcpy(c2.data(), p2.data(), static_cast<std::size_t>(head));
    }
    if (tail > 0) {
        std::memcpy(c1.data() + head, p2.data() + head, tail);
        std::memcpy(c2.data() + head, p1.data() + head, tail);
    }
}

void mutate(ga_row& v, int n) {
    const int j = random_index(n);
    v[j] = v[j] == 0;
}

void repair(int n, ga_row& v, const std::vector<int>& benefits, const std::vector<int>& weights,
            long long capacity, long long penalty, long long& peso_v, long long& fo_v,
            long long& infeas_v) {
    repair_row(n, v, benefits, weights, capacity, penalty, sums_of(v, n, benefits, weights),
               peso_v, fo_v, infeas_v);
}

void repair(int n, ga_row& v, const std::vector<int>& benefits, const std::vector<int>& weights,
            long long capacity, long long penalty, long long& peso_v, wide_int& fo_v,
            long long& infeas_v) {
    repair_row(n, v, benefits, weights, capacity, penalty, sums_of(v, n, benefits, weights),
               peso_v, fo_v, infeas_v);
}

void build_wheel(int count, const std::vector<long long>& fo_pop, roulette_wheel& wheel) {
    build_wheel_as(count, fo_pop, wheel);
}

void build_wheel(int count, const std::vector<wide_int>& fo_pop, roulette_wheel& wheel) {
    build_wheel_as(count, fo_pop, wheel);
}

int spin(const roulette_wheel& wheel) {
    out_text(std::string_view(wheel.text));
    const std::vector<double>& escala = wheel.escala;
    const int count = static_cast<int>(escala.size());
    double x = random_real(0, 1);
    // The first cumulative value above x; rounding can leave every one at or
    // below it, and then the last one is chosen.
    if (wheel.rising) {
        const int k = static_cast<int>(std::upper_bound(escala.begin(), escala.end(), x) -
                                       escala.begin());
        return k < count ? k : count - 1;
    }
    for (int k = 0; k < count; k++) {
        if (escala[k] > x) {
            return k;
        }
    }
    return count - 1;
}

int roulette(int count, const std::vector<long long>& fo_pop) {
    roulette_wheel wheel;
    build_wheel(count, fo_pop, wheel);
    return spin(wheel);
}

namespace {
template <typename Fo>
void evolve(const instance& inst, run_state& state, const ga_parameters& params,
            run_reporter& report) {
    const auto [n, benefits, weights, capacity, penalty] = figures_of(inst);
    const int generations = params.generations;
    const double crossover_rate = params.crossover_rate;
    const double mutation_rate = params.mutation_rate;
    std::vector<int>& s = state.s;
    long long& peso = state.peso;
    fo_binding<Fo> bound(state.fo);
    Fo& fo = bound.value;
    Fo best_fo = lowest_objective<Fo>;
    int population = params.population;
    if (population % 2 != 0) {
        out_printf("Numero de individuos deve ser par!\n");
        out_printf("Vou aumentar o numero de individuos ...\n");
        report.pause();
        population += 1;
    }
    const int p = population;

    ga_matrix pop = alloc_matrix(2 * p, n);
    std::vector<Fo> fo_pop = alloc_objective_vector<Fo>(2 * p);
    std::vector<long long> peso_pop = alloc_wide_vector(2 * p);
    std::vector<long long> infeas_pop = alloc_wide_vector(2 * p);
    ga_matrix next_pop = alloc_matrix(p, n);
    std::vector<Fo> next_fo = alloc_objective_vector<Fo>(p);
    std::vector<long long> next_peso = alloc_wide_vector(p);
    std::vector<long long> next_infeas = alloc_wide_vector(p);
    ga_row best = alloc_row(n);
    roulette_wheel wheel;

    for (int j = 0; j < p; j++) {
        // The draws of random_solution, into a row of bytes.
        random_bits(pop[j].data(), n);
        evaluate_row(j, n, pop[j], benefits, weights, capacity, penalty, peso_pop[j], fo_pop[j],
                     infeas_pop[j]);
        report.pause();
        remember_best(pop[j], fo_pop[j], n, best, best_fo);
    }
    out_text("fo do Melhor individuo da populacao inicial = ", padded_value(best_fo, 2), "\n");
    report.pause();

    for (int g = 0; g < generations; g++) {
        make_children(pop, p, n, crossover_rate);

        // Parents mutate too, not only the children.
        for (int m = 0; m < 2 * p; m++) {
            double x = random_real(0, 1);
            if (x < mutation_rate) {
                mutate(pop[m], n);
            }
        }

        for (int m = 0; m < 2 * p; m++) {
            evaluate_row(m, n, pop[m], benefits, weights, capacity, penalty, peso_pop[m], fo_pop[m],
                         infeas_pop[m]);
            remember_best(pop[m], fo_pop[m], n, best, best_fo);
        }
        print_figures(fo_pop, 2 * p);

        // With replacement, over parents and children alike. The objectives
        // stay as they are through the choices, so the wheel, and the text it
        // prints before each, are made once.
        build_wheel_as(2 * p, fo_pop, wheel);
        for (int m = 0; m < p; m++) {
            int k = spin(wheel);
            out_text("Individuo escolhido para proxima geracao = ", k, "\n");
            report.pause();
            copy_row(pop[k], next_pop[m], n);
            next_fo[m] = fo_pop[k];
            next_peso[m] = peso_pop[k];
            next_infeas[m] = infeas_pop[k];
        }

        // The chosen become the parents; the rows and figures past them are
        // all written again (the children, and their evaluation) before they
        // are read.
        for (int m = 0; m < p; m++) {
            pop[m].swap(next_pop[m]);
            fo_pop[m] = next_fo[m];
            peso_pop[m] = next_peso[m];
            infeas_pop[m] = next_infeas[m];
        }
        print_figures(fo_pop, p);
    }

    // The best individual is a memory, never put back into the population.
    for (int i = 0; i < n; i++) {
        s[i] = best[i];
    }
    print_solution(s, n);
    fo = best_fo;
    peso = total_weight(s, n, weights);
    print_result_block("Melhor solucao encontrada pelo Algoritmo Genetico:\n", fo, peso, capacity);

    free_matrix(pop, 2 * p);
    free_vector(infeas_pop);
    free_vector(peso_pop);
    std::vector<Fo>().swap(fo_pop);
    free_matrix(next_pop, p);
    free_vector(next_infeas);
    free_vector(next_peso);
    std::vector<Fo>().swap(next_fo);
    ga_row().swap(best);
}
}  // namespace

void genetic_algorithm(const instance& inst, run_state& state, const ga_parameters& params,
                       run_reporter& report) {
    with_objective_type(inst,
                        [&](auto zero) { evolve<decltype(zero)>(inst, state, params, report); });
}

namespace {
constexpr long long max_population = 1000000;
// Each child pair is drawn again until one crosses: 1/rate draws on average.
constexpr double min_crossover = 1e-6;

parameter_binding<ga_parameters> even_population() {
    parameter_binding<ga_parameters> population =
        count_parameter({"--ga-population", "ga_population", "individuos da populacao"}, 2,
                        max_population, &ga_parameters::population);
    population.row.range = "um numero par de 2 a " + std::to_string(max_population);
    population.row.parse = [in_range = population.row.parse](const std::string& text,
                                                             std::string& error) {
        parameter_value value = in_range(text, error);
        if (error.empty() && std::get<long long>(value) % 2 != 0) {
            error = parameter_refusal("--ga-population", text,
                                      "um numero par; o menu aumenta um numero impar em 1, aqui "
                                      "ele e recusado para que o CSV registre o tamanho usado");
        }
        return value;
    };
    return population;
}
}  // namespace

method_descriptor genetic_algorithm_method() {
    method_descriptor m =
        describe_method("ag", "algoritmo genetico", 8, 0, start_guard::none, false);
    // The roulette scans the whole population for each pick.
    m.evaluation_cost = tr_noop(
        "um indivíduo pontuado do zero, com o cruzamento, a mutação e a roleta que o fazem: "
        "O(n\u00a0+\u00a0população); cada item que o reparo tira conta mais uma");
    parameter_table<ga_parameters> table = {
        even_population(),
        count_parameter(
            {"--ga-generations", "ga_generations", "geracoes (0: so a populacao inicial)"}, 0,
            max_iterations, &ga_parameters::generations),
        real_parameter(
            {"--ga-crossover", "ga_crossover", "taxa de cruzamento de cada par sorteado"},
            min_crossover, false, 1.0, "; com 0 nenhum par cruza e a geracao nunca termina",
            &ga_parameters::crossover_rate),
        real_parameter(
            {"--ga-mutation", "ga_mutation", "probabilidade de mutacao de cada individuo"}, 0.0,
            false, 1.0, "", &ga_parameters::mutation_rate)};
    // Held by a run (bench/memory_peak.py measures it): a byte per item for
    // each individual of both generations, then the solutions and the result.
    m.bytes_per_item = [table](const parameter_values& values) {
        return 20.0 + 2.0 * read_parameters(table, values).population;
    };
    set_parameters_and_run(m, table, [](const method_call& call, const ga_parameters& p) {
        genetic_algorithm(call.inst, call.state, p, call.report);
    });
    return m;
}

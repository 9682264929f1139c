#include "metaheuristics/genetic_algorithm.h"

#include <new>
#include <stdexcept>
#include <string>
#include <variant>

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

bool has_item(const std::vector<int>& v, int n) {
    for (int i = 0; i < n; i++) {
        if (v[i]) {
            return true;
        }
    }
    return false;
}

// Figures of one row from scratch, its trace line, and its repair when infeasible.
void evaluate_row(int j, int n, std::vector<int>& row, const std::vector<int>& benefits,
                  const std::vector<int>& weights, long long capacity, long long penalty,
                  long long& peso_j, long long& fo_j, long long& infeas_j) {
    peso_j = total_weight(row, n, weights);
    infeas_j = excess(peso_j, capacity);
    fo_j = objective(row, n, benefits, infeas_j, penalty);
    note_solution(row, fo_j);
    out_text("Individuo ", j, " : fo = ", padded{fo_j, 2}, "  peso = ", padded{peso_j, 2},
             "  inviabilidade = ", infeas_j, " \n");
    if (infeas_j != 0) {
        repair(n, row, benefits, weights, capacity, penalty, peso_j, fo_j, infeas_j);
        note_solution(row, fo_j);
        out_text("Individuo ", j, " reparado : fo = ", padded{fo_j, 2}, "  peso = ",
                 padded{peso_j, 2}, "  inviabilidade = ", infeas_j, " \n");
    }
}

void remember_best(const std::vector<int>& row, long long fo_row, int n, std::vector<int>& best,
                   long long& best_fo) {
    note_solution(row, fo_row);
    if (fo_row > best_fo) {
        best_fo = fo_row;
        copy_vector(row, best, n);
    }
}

void print_figures(const std::vector<long long>& fo_pop, int count) {
    if (!output_enabled()) {
        return;
    }
    for (int m = 0; m < count; m++) {
        out_text("fo_pop[", padded{m, 2}, "] = ", padded{fo_pop[m], 2}, "\n");
    }
}

void clear_rows(int_matrix& m, int rows, int n) {
    for (int i = 0; i < rows; i++) {
        zero_vector(m[i], n);
    }
}

// Fills the P children rows from pairs of distinct parents; a pair that fails
// the crossover test is dropped and a new one drawn.
void make_children(int_matrix& pop, int population, int n, double crossover_rate) {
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

}  // namespace

int_matrix alloc_matrix(int rows, int cols) {
    int_matrix m;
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

void free_matrix(int_matrix& m, int rows) {
    for (int i = static_cast<int>(size_of(rows)) - 1; i >= 0; i--) {
        std::vector<int>().swap(m[i]);
    }
    int_matrix().swap(m);
}

void one_point_crossover(const std::vector<int>& p1, const std::vector<int>& p2,
                         std::vector<int>& c1, std::vector<int>& c2, int n, int cut) {
    for (int i = 0; i < n; i++) {
        if (i < cut) {
            c1[i] = p1[i];
            c2[i] = p2[i];
        } else {
            c1[i] = p2[i];
            c2[i] = p1[i];
        }
    }
}

void mutate(std::vector<int>& v, int n) {
    flip(v, random_index(n));
}

void repair(int n, std::vector<int>& v, const std::vector<int>& benefits,
            const std::vector<int>& weights, long long capacity, long long penalty,
            long long& peso_v, long long& fo_v, long long& infeas_v) {
    // The benefit is kept up to date item by item rather than summed again
    // after each removal; fo_v comes out as objective() would give it.
    long long benefit = benefit_sum(v, n, benefits);
    do {
        // The search for an item in the knapsack would never end on an empty one.
        if (!has_item(v, n)) {
            return;
        }
        int j = random_index(n);
        while (!v[j]) {
            j = random_index(n);
        }
        v[j] = 0;
        benefit -= benefits[j];
        peso_v -= weights[j];
        infeas_v = excess(peso_v, capacity);
        count_evaluation();
        fo_v = benefit - infeas_v * penalty;
    } while (infeas_v != 0);
}

int roulette(int count, const std::vector<long long>& fo_pop) {
    std::vector<double> fracao = alloc_real_vector(count);
    std::vector<double> escala = alloc_real_vector(count);
    // Wide enough that the objectives of a whole population cannot overflow it.
    wide_sum sum = 0;
    for (int i = 0; i < count; i++) {
        sum += fo_pop[i];
        out_text("fo_pop[", i, "] = ", fo_pop[i], " \n");
    }
    for (int i = 0; i < count; i++) {
        // A wheel whose objectives sum to 0 has no proportions: every individual gets an
        // equal share.
        fracao[i] =
            sum == 0 ? 1.0 / count : static_cast<double>(fo_pop[i]) / static_cast<double>(sum);
        out_text("fracao[", padded{i, 2}, "] = ", fixed{fracao[i]}, " \n");
    }
    escala[0] = fracao[0];
    out_text("escala[", padded{0, 2}, "] = ", fixed{escala[0]}, " \n");
    for (int i = 1; i < count; i++) {
        escala[i] = escala[i - 1] + fracao[i];
        out_text("escala[", padded{i, 2}, "] = ", fixed{escala[i]}, " \n");
    }
    double x = random_real(0, 1);
    // Rounding can leave every cumulative value at or below x: the last one is chosen then.
    int chosen = count - 1;
    for (int k = 0; k < count; k++) {
        if (escala[k] > x) {
            chosen = k;
            break;
        }
    }
    free_vector(fracao);
    free_vector(escala);
    return chosen;
}

void genetic_algorithm(const instance& inst, run_state& state, const ga_parameters& params,
                       run_reporter& report) {
    const auto [n, benefits, weights, capacity, penalty] = figures_of(inst);
    const int generations = params.generations;
    const double crossover_rate = params.crossover_rate;
    const double mutation_rate = params.mutation_rate;
    std::vector<int>& s = state.s;
    long long& peso = state.peso;
    long long& fo = state.fo;
    long long best_fo = nothing_recorded;
    int population = params.population;
    if (population % 2 != 0) {
        out_printf("Numero de individuos deve ser par!\n");
        out_printf("Vou aumentar o numero de individuos ...\n");
        report.pause();
        population += 1;
    }
    const int p = population;

    int_matrix pop = alloc_matrix(2 * p, n);
    std::vector<long long> fo_pop = alloc_wide_vector(2 * p);
    std::vector<long long> peso_pop = alloc_wide_vector(2 * p);
    std::vector<long long> infeas_pop = alloc_wide_vector(2 * p);
    int_matrix next_pop = alloc_matrix(p, n);
    std::vector<long long> next_fo = alloc_wide_vector(p);
    std::vector<long long> next_peso = alloc_wide_vector(p);
    std::vector<long long> next_infeas = alloc_wide_vector(p);
    std::vector<int> best = alloc_vector(n);

    for (int j = 0; j < p; j++) {
        random_solution(pop[j], n);
        evaluate_row(j, n, pop[j], benefits, weights, capacity, penalty, peso_pop[j], fo_pop[j],
                     infeas_pop[j]);
        report.pause();
        remember_best(pop[j], fo_pop[j], n, best, best_fo);
    }
    out_printf("fo do Melhor individuo da populacao inicial = %2lld\n", best_fo);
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

        // With replacement, over parents and children alike.
        for (int m = 0; m < p; m++) {
            int k = roulette(2 * p, fo_pop);
            out_text("Individuo escolhido para proxima geracao = ", k, "\n");
            report.pause();
            copy_vector(pop[k], next_pop[m], n);
            next_fo[m] = fo_pop[k];
            next_peso[m] = peso_pop[k];
            next_infeas[m] = infeas_pop[k];
        }

        zero_vector(infeas_pop, 2 * p);
        zero_vector(peso_pop, 2 * p);
        zero_vector(fo_pop, 2 * p);
        clear_rows(pop, 2 * p, n);

        for (int m = 0; m < p; m++) {
            copy_vector(next_pop[m], pop[m], n);
            fo_pop[m] = next_fo[m];
            peso_pop[m] = next_peso[m];
            infeas_pop[m] = next_infeas[m];
        }
        print_figures(fo_pop, p);

        zero_vector(next_infeas, p);
        zero_vector(next_peso, p);
        zero_vector(next_fo, p);
        clear_rows(next_pop, p, n);
    }

    // The best individual is a memory, never put back into the population.
    print_solution(best, n);
    copy_vector(best, s, n);
    fo = best_fo;
    peso = total_weight(best, n, weights);
    print_result_block("Melhor solucao encontrada pelo Algoritmo Genetico:\n", fo, peso, capacity);

    free_matrix(pop, 2 * p);
    free_vector(infeas_pop);
    free_vector(peso_pop);
    free_vector(fo_pop);
    free_matrix(next_pop, p);
    free_vector(next_infeas);
    free_vector(next_peso);
    free_vector(next_fo);
    free_vector(best);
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
    m.evaluation_cost =
        "um indivíduo pontuado do zero, com o cruzamento, a mutação e a roleta que o fazem: "
        "O(n\u00a0+\u00a0população); cada item que o reparo tira conta mais uma";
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
    set_parameters_and_run(m, table, [](const method_call& call, const ga_parameters& p) {
        genetic_algorithm(call.inst, call.state, p, call.report);
    });
    return m;
}

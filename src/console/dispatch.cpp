#include "console/dispatch.h"

#include "console/menu.h"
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

enum class guard { none, six_dashes, seven_dashes };

// fo == 0 stands for "no current solution"; the pause takes the reply's line end.
bool has_solution(const run_state& state, guard kind) {
    if (kind == guard::none || state.fo != 0) {
        return true;
    }
    if (kind == guard::six_dashes) {
        out_printf("\n ----- Gere uma solucao inicial ------\n");
    } else {
        out_printf("\n ----- Gere uma solucao inicial -------\n");
    }
    pause_key();
    return false;
}

void report_construction(const char* title, const run_state& state) {
    out_printf("%s", title);
    out_printf("funcao objetivo = %3d \n", state.fo);
    out_printf("peso dos objetos = %2d inviabilidade = %d \n", state.peso, state.inviabilidade);
}

void random_initial_solution(const instance& inst, run_state& state) {
    random_solution(state.s, inst.n);
    out_printf("Solucao aleatoria:\n");
    state.peso = total_weight(state.s, inst.n, inst.weights);
    state.inviabilidade = excess(state.peso, inst.capacity);
    out_printf("peso dos objetos = %2d inviabilidade = %d \n", state.peso, state.inviabilidade);
    state.fo = objective(state.s, inst.n, inst.benefits, state.inviabilidade, inst.penalty);
    out_printf("funcao objetivo = %3d \n", state.fo);
}

// Returns false when input ended at the sub-menu.
bool initial_solution(instance& inst, run_state& state) {
    int c = initial_solution_menu();
    if (c == menu_end_of_input) {
        return false;
    }
    if (c == 3) {
        random_initial_solution(inst, state);
        return true;
    }
    double alpha = c == 1 ? 0.0 : 0.5;
    construct_solution(inst.n, state.s, inst.benefits, inst.weights, inst.capacity, inst.penalty,
                       state.peso, state.fo, state.inviabilidade, alpha);
    report_construction(c == 1 ? "Solucao construida de forma gulosa:\n"
                               : "Solucao construida de forma parcialmente gulosa:\n",
                        state);
    return true;
}

// Returns false when input ended at the sub-menu.
bool descent(instance& inst, run_state& state, const method_parameters& params) {
    int d = descent_menu();
    if (d == menu_end_of_input) {
        return false;
    }
    if (!has_solution(state, guard::six_dashes)) {
        return true;
    }
    if (d == 1) {
        descent_1_optimal(inst.n, state.s, inst.benefits, inst.weights, inst.capacity, inst.penalty,
                          state.peso, state.fo, params.descent_sample_fraction);
    } else {
        descent_2_optimal(inst.n, state.s, inst.benefits, inst.weights, inst.capacity, inst.penalty,
                          state.peso, state.fo);
    }
    return true;
}

}  // namespace

bool dispatch_choice(int choice, instance& inst, run_state& state,
                     const method_parameters& params) {
    int n = inst.n;
    std::vector<int>& s = state.s;
    const std::vector<int>& b = inst.benefits;
    const std::vector<int>& w = inst.weights;
    int cap = inst.capacity;
    int pen = inst.penalty;
    switch (choice) {
        case 1:
            return initial_solution(inst, state);
        case 2:
            return descent(inst, state, params);
        case 3:
            if (has_solution(state, guard::six_dashes)) {
                random_descent(n, s, b, w, cap, pen, state.peso, state.fo,
                               params.random_descent_iter_max);
            }
            return true;
        case 4:
            if (has_solution(state, guard::six_dashes)) {
                random_non_ascent(n, s, b, w, cap, pen, state.peso, state.fo,
                                  params.random_non_ascent_iter_max);
            }
            return true;
        case 5:
            if (has_solution(state, guard::seven_dashes)) {
                tabu_search(n, s, b, w, cap, pen, state.peso, state.fo, state.inviabilidade,
                            params.tabu_size, params.bt_max, params.tabu_trace_path);
            }
            return true;
        case 6:
            if (has_solution(state, guard::seven_dashes)) {
                double t0 = initial_temperature(n, s, b, w, cap, pen, state.peso, state.fo, n);
                simulated_annealing(n, s, b, w, cap, pen, state.peso, state.fo, state.inviabilidade,
                                    params.sa_cooling, t0, params.sa_t_final, n);
            }
            return true;
        case 7:
            grasp(n, s, b, w, cap, pen, state.peso, state.fo, state.inviabilidade, state.grasp_best,
                  state.grasp_best_fo);
            return true;
        case 8:
            genetic_algorithm(n, s, b, w, cap, pen, state.peso, state.fo, params.ga_population,
                              params.ga_generations, params.ga_crossover_rate,
                              params.ga_mutation_rate);
            return true;
        case 9:
            if (has_solution(state, guard::six_dashes)) {
                vnd(n, s, b, w, cap, pen, state.peso, state.fo);
            }
            return true;
        case 10:
            if (has_solution(state, guard::six_dashes)) {
                vns(n, s, b, w, cap, pen, state.peso, state.fo, params.vns_time_limit,
                    params.vns_max_cycles);
            }
            return true;
        default:
            return false;
    }
}

void menu_loop(instance& inst, run_state& state, const method_parameters& params) {
    for (;;) {
        int choice = main_menu();
        if (choice == menu_end_of_input || !dispatch_choice(choice, inst, state, params)) {
            return;
        }
    }
}

int run_program(const method_parameters& params) {
    instance inst;
    run_state state;
    try {
        start_up(inst, state);
        menu_loop(inst, state, params);
        shut_down(inst, state);
        out_flush();
    } catch (const run_exit& e) {
        return e.status;
    }
    return 0;
}

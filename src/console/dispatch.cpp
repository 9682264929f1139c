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
bool initial_solution(const instance& inst, run_state& state) {
    int c = initial_solution_menu();
    if (c == menu_end_of_input) {
        return false;
    }
    make_initial_solution(c, inst, state);
    return true;
}

// Returns false when input ended at the sub-menu.
bool descent(const instance& inst, run_state& state, const method_parameters& params) {
    int d = descent_menu();
    if (d == menu_end_of_input) {
        return false;
    }
    if (has_solution(state, guard::six_dashes)) {
        run_method(d == 1 ? menu_method::descent_1 : menu_method::descent_2, inst, state, params);
    }
    return true;
}

void run_guarded(guard kind, menu_method method, const instance& inst, run_state& state,
                 const method_parameters& params) {
    if (has_solution(state, kind)) {
        run_method(method, inst, state, params);
    }
}

}  // namespace

void make_initial_solution(int kind, const instance& inst, run_state& state) {
    if (kind == 3) {
        random_initial_solution(inst, state);
        return;
    }
    double alpha = kind == 1 ? 0.0 : 0.5;
    construct_solution(inst.n, state.s, inst.benefits, inst.weights, inst.capacity, inst.penalty,
                       state.peso, state.fo, state.inviabilidade, alpha);
    report_construction(kind == 1 ? "Solucao construida de forma gulosa:\n"
                                  : "Solucao construida de forma parcialmente gulosa:\n",
                        state);
}

void run_method(menu_method method, const instance& inst, run_state& state,
                const method_parameters& params) {
    int n = inst.n;
    std::vector<int>& s = state.s;
    const std::vector<int>& b = inst.benefits;
    const std::vector<int>& w = inst.weights;
    int cap = inst.capacity;
    int pen = inst.penalty;
    switch (method) {
        case menu_method::descent_1:
            descent_1_optimal(n, s, b, w, cap, pen, state.peso, state.fo,
                              params.descent_sample_fraction);
            break;
        case menu_method::descent_2:
            descent_2_optimal(n, s, b, w, cap, pen, state.peso, state.fo);
            break;
        case menu_method::random_descent:
            random_descent(n, s, b, w, cap, pen, state.peso, state.fo,
                           params.random_descent_iter_max);
            break;
        case menu_method::random_non_ascent:
            random_non_ascent(n, s, b, w, cap, pen, state.peso, state.fo,
                              params.random_non_ascent_iter_max);
            break;
        case menu_method::tabu_search:
            tabu_search(n, s, b, w, cap, pen, state.peso, state.fo, state.inviabilidade,
                        params.tabu_size, params.bt_max, params.tabu_trace_path);
            break;
        case menu_method::simulated_annealing: {
            double t0 = initial_temperature(n, s, b, w, cap, pen, state.peso, state.fo, n);
            simulated_annealing(n, s, b, w, cap, pen, state.peso, state.fo, state.inviabilidade,
                                params.sa_cooling, t0, params.sa_t_final, n);
            break;
        }
        case menu_method::grasp:
            grasp(n, s, b, w, cap, pen, state.peso, state.fo, state.inviabilidade, state.grasp_best,
                  state.grasp_best_fo);
            break;
        case menu_method::genetic_algorithm:
            genetic_algorithm(n, s, b, w, cap, pen, state.peso, state.fo, params.ga_population,
                              params.ga_generations, params.ga_crossover_rate,
                              params.ga_mutation_rate);
            break;
        case menu_method::vnd:
            vnd(n, s, b, w, cap, pen, state.peso, state.fo);
            break;
        case menu_method::vns:
            vns(n, s, b, w, cap, pen, state.peso, state.fo, params.vns_time_limit,
                params.vns_max_cycles);
            break;
    }
}

bool dispatch_choice(int choice, instance& inst, run_state& state,
                     const method_parameters& params) {
    switch (choice) {
        case 1:
            return initial_solution(inst, state);
        case 2:
            return descent(inst, state, params);
        case 3:
            run_guarded(guard::six_dashes, menu_method::random_descent, inst, state, params);
            return true;
        case 4:
            run_guarded(guard::six_dashes, menu_method::random_non_ascent, inst, state, params);
            return true;
        case 5:
            run_guarded(guard::seven_dashes, menu_method::tabu_search, inst, state, params);
            return true;
        case 6:
            run_guarded(guard::seven_dashes, menu_method::simulated_annealing, inst, state, params);
            return true;
        case 7:
            run_method(menu_method::grasp, inst, state, params);
            return true;
        case 8:
            run_method(menu_method::genetic_algorithm, inst, state, params);
            return true;
        case 9:
            run_guarded(guard::six_dashes, menu_method::vnd, inst, state, params);
            return true;
        case 10:
            run_guarded(guard::six_dashes, menu_method::vns, inst, state, params);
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

// The main loop: menu, guard, and the call of each method with its fixed
// parameters.
#pragma once

#include "core/instance.h"

// Every fixed parameter of the menu's methods in one table, so that a test or a
// fuzzer can shrink a slow one (the VNS clock) or drop the tabu trace file.
struct method_parameters {
    double descent_sample_fraction = 0.8;
    int random_descent_iter_max = 100;
    int random_non_ascent_iter_max = 100;
    int tabu_size = 7;
    int bt_max = 20;
    const char* tabu_trace_path = "valordefoBT.out";
    double sa_cooling = 0.97;
    double sa_t_final = 0.01;
    int ga_population = 6;
    int ga_generations = 2;
    double ga_crossover_rate = 0.8;
    double ga_mutation_rate = 0.05;
    double vns_time_limit = 20.0;
    // Below 0 the clock alone stops the VNS; otherwise also this many full cycles.
    long vns_max_cycles = -1;
};

// The menu's methods in menu order (option 2 holds the first two).
enum class menu_method {
    descent_1,
    descent_2,
    random_descent,
    random_non_ascent,
    tabu_search,
    simulated_annealing,
    grasp,
    genetic_algorithm,
    vnd,
    vns
};

// Calls one method on the run state with its fixed parameters, as the menu does
// once the guard has let it through.
void run_method(menu_method method, const instance& inst, run_state& state,
                const method_parameters& params);

// The first option's starts with their reports: 1 greedy, 2 partially greedy,
// 3 random.
void make_initial_solution(int kind, const instance& inst, run_state& state);

// Acts on one main-menu choice. Returns false when the run is to end (choice 0,
// or input ended inside a sub-menu).
bool dispatch_choice(int choice, instance& inst, run_state& state, const method_parameters& params);

// Shows the main menu and dispatches until choice 0 or the end of input.
void menu_loop(instance& inst, run_state& state, const method_parameters& params);

// The whole program on the console: start-up, menu loop, shut-down. Returns the
// exit status.
int run_program(const method_parameters& params = method_parameters{});

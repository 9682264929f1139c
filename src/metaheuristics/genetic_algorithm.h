// Generational genetic algorithm: one-point crossover, bit-flip mutation,
// repair by random removal and roulette selection.
#pragma once

#include <vector>

#include "model/instance.h"
#include "model/method_descriptor.h"

struct ga_parameters {
    int population = 6;  // an odd one is raised by 1, after a message and a pause
    int generations = 2;
    double crossover_rate = 0.8;
    double mutation_rate = 0.05;
};

// Pauses after each individual of the first population, after its best, and
// after each choice of the roulette.
void genetic_algorithm(const instance& inst, run_state& state, const ga_parameters& params,
                       run_reporter& report);
// The batch refuses an odd population, so that its CSV records the size used.
method_descriptor genetic_algorithm_method();

// A matrix is a table of rows, one block per row.
using int_matrix = std::vector<std::vector<int>>;

// rows x cols zeroed ints; on exhaustion the run fails with the matrix message.
int_matrix alloc_matrix(int rows, int cols);
// Releases the rows from the last to the first, then the table.
void free_matrix(int_matrix& m, int rows);

// c1 takes p1 before the cut and p2 from it on; c2 the other way round.
void one_point_crossover(const std::vector<int>& p1, const std::vector<int>& p2,
                         std::vector<int>& c1, std::vector<int>& c2, int n, int cut);
// Flips one random item.
void mutate(std::vector<int>& v, int n);
// Takes random items out until the excess is 0: at least one, unless the
// knapsack is empty, when it returns without drawing.
void repair(int n, std::vector<int>& v, const std::vector<int>& benefits,
            const std::vector<int>& weights, long long capacity, long long penalty,
            long long& peso_v, long long& fo_v, long long& infeas_v);
// Index among the first count individuals, drawn with probability proportional
// to its objective; prints the wheel.
int roulette(int count, const std::vector<long long>& fo_pop);

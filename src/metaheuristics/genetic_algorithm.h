// Generational genetic algorithm: one-point crossover, bit-flip mutation,
// repair by random removal and roulette selection.
#pragma once

#include <string>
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

// An individual: one byte per item, 1 for an item in the knapsack. A
// population of them is a table of rows, one block per row.
using ga_row = std::vector<unsigned char>;
using ga_matrix = std::vector<ga_row>;

// rows x cols zeroed bytes; on exhaustion the run fails with the matrix message.
ga_matrix alloc_matrix(int rows, int cols);
// Releases the rows from the last to the first, then the table.
void free_matrix(ga_matrix& m, int rows);

// c1 takes p1 before the cut and p2 from it on; c2 the other way round.
void one_point_crossover(const ga_row& p1, const ga_row& p2, ga_row& c1, ga_row& c2, int n,
                         int cut);
// Flips one random item.
void mutate(ga_row& v, int n);
// Takes random items out until the excess is 0: at least one, unless the
// knapsack is empty, when it returns without drawing.
void repair(int n, ga_row& v, const std::vector<int>& benefits, const std::vector<int>& weights,
            long long capacity, long long penalty, long long& peso_v, long long& fo_v,
            long long& infeas_v);
void repair(int n, ga_row& v, const std::vector<int>& benefits, const std::vector<int>& weights,
            long long capacity, long long penalty, long long& peso_v, wide_int& fo_v,
            long long& infeas_v);

// The roulette's wheel over a population's objectives: each one's share of
// their sum, as running sums, and the lines that show it before each draw
// (none when nothing is shown).
struct roulette_wheel {
    std::vector<double> escala;
    bool rising = true;  // the running sums never fall, so a draw can search them by halves
    std::string text;
};
// The wheel of the first count individuals.
void build_wheel(int count, const std::vector<long long>& fo_pop, roulette_wheel& wheel);
void build_wheel(int count, const std::vector<wide_int>& fo_pop, roulette_wheel& wheel);
// Prints the wheel and returns the index drawn: the first whose running sum
// is above one draw, the last when none is.
int spin(const roulette_wheel& wheel);
// Index among the first count individuals, drawn with probability proportional
// to its objective; prints the wheel.
int roulette(int count, const std::vector<long long>& fo_pop);

// Generational genetic algorithm: one-point crossover, bit-flip mutation,
// repair by random removal and roulette selection.
#pragma once

#include <vector>

void genetic_algorithm(int n, std::vector<int>& s, const std::vector<int>& benefits,
                       const std::vector<int>& weights, int capacity, int penalty, int& peso,
                       int& fo, int population, int generations, double crossover_rate,
                       double mutation_rate);

#include "metaheuristics/genetic_algorithm.h"

void genetic_algorithm(int, std::vector<int>&, const std::vector<int>&, const std::vector<int>&,
                       int, int, int&, int&, int, int, double, double) {}

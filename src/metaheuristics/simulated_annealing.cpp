#include "metaheuristics/simulated_annealing.h"

double initial_temperature(int, std::vector<int>&, const std::vector<int>&,
                           const std::vector<int>&, int, int, int, int, int) {
    return 0.0;
}

void simulated_annealing(int, std::vector<int>&, const std::vector<int>&,
                         const std::vector<int>&, int, int, int&, int&, int&, double, double,
                         double, int) {}

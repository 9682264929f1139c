// Simulated annealing on single flips, after a search for a starting
// temperature at which 90% of random flips are accepted.
#pragma once

#include <vector>

#include "model/instance.h"
#include "model/method_descriptor.h"

struct sa_parameters {
    double cooling = 0.97;
    double t_final = 0.01;
    int moves = 0;  // moves per temperature, and per batch of the initial one; 0: n
};

// The search for the initial temperature, then the annealing from it.
void simulated_annealing(const instance& inst, run_state& state, const sa_parameters& params,
                         run_reporter& report);
method_descriptor simulated_annealing_method();

double initial_temperature(int n, std::vector<int>& s, const std::vector<int>& benefits,
                           const std::vector<int>& weights, long long capacity, long long penalty,
                           long long peso, long long fo, int sa_max);
double initial_temperature(int n, std::vector<int>& s, const std::vector<int>& benefits,
                           const std::vector<int>& weights, long long capacity, long long penalty,
                           long long peso, wide_int fo, int sa_max);

// The annealing from t0, down to t_final, with sa_max moves per temperature;
// it pauses after its report.
void anneal(int n, std::vector<int>& s, const std::vector<int>& benefits,
            const std::vector<int>& weights, long long capacity, long long penalty, long long& peso,
            long long& fo, long long& inviabilidade, double cooling, double t0, double t_final,
            int sa_max, run_reporter& report);
void anneal(int n, std::vector<int>& s, const std::vector<int>& benefits,
            const std::vector<int>& weights, long long capacity, long long penalty, long long& peso,
            wide_int& fo, long long& inviabilidade, double cooling, double t0, double t_final,
            int sa_max, run_reporter& report);

// The peer in C++ for bench/ga_peers.sh: pagmo's simple genetic algorithm
// (sga, Debian's libpagmo-dev) on the same instance and the same number of
// evaluations as mochila_ga_speed. sga has no roulette and its fitness cannot
// repair the chromosome, so the scheme is its nearest: population 100,
// single-point crossover with probability 0.8, uniform mutation of a gene
// with probability 0.1 / n (a gene drawn anew changes half the time, so 0.05
// bits changed per individual, as the menu's rate of 0.05 flips of one bit),
// tournaments of two, and the penalised objective (benefit less the penalty times the
// weight over the capacity) of each 0/1 chromosome. Each generation evaluates
// its 100 children (the parents keep their fitness), so 200 generations make
// the same 100 + 200 x 100 = 20,100 evaluations. The population's creation
// (its first 100 evaluations) and the evolution are timed.
//
//   mochila_ga_pagmo INSTANCE_FILE [SEED]
//
// Prints one line: the evaluations pagmo counted and the seconds.
#include <pagmo/algorithm.hpp>
#include <pagmo/algorithms/sga.hpp>
#include <pagmo/population.hpp>
#include <pagmo/problem.hpp>
#include <pagmo/types.hpp>

#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "instance_argument.h"

namespace {

struct knapsack_problem {
    std::vector<long long> weights;
    std::vector<long long> benefits;
    long long capacity = 0;
    long long penalty = 0;

    // pagmo minimises.
    pagmo::vector_double fitness(const pagmo::vector_double& x) const {
        long long weight = 0;
        long long benefit = 0;
        for (std::size_t i = 0; i < x.size(); i++) {
            if (x[i] > 0.5) {
                weight += weights[i];
                benefit += benefits[i];
            }
        }
        long long over = weight > capacity ? weight - capacity : 0;
        return {-static_cast<double>(benefit - over * penalty)};
    }
    std::pair<pagmo::vector_double, pagmo::vector_double> get_bounds() const {
        return {pagmo::vector_double(weights.size(), 0.0), pagmo::vector_double(weights.size(), 1.0)};
    }
    // Every gene an integer, 0 or 1.
    pagmo::vector_double::size_type get_nix() const { return weights.size(); }
};

}  // namespace

int main(int argc, char** argv) {
    instance_data data;
    unsigned seed = 0;
    if (int status = read_instance_argument(argc, argv, data, seed); status != 0) {
        return status;
    }
    knapsack_problem knapsack;
    for (std::size_t i = 0; i < data.weights.size(); i++) {
        knapsack.weights.push_back(data.weights[i]);
        knapsack.benefits.push_back(data.benefits[i]);
        knapsack.penalty += data.weights[i];
    }
    knapsack.capacity = data.capacity;
    const auto n = static_cast<double>(knapsack.weights.size());

    auto start = std::chrono::steady_clock::now();
    pagmo::problem problem{knapsack};
    pagmo::population population{problem, 100u, seed};
    pagmo::algorithm algorithm{
        pagmo::sga(200u, 0.8, 1.0, 0.1 / n, 1.0, 2u, "single", "uniform", "tournament", seed)};
    population = algorithm.evolve(population);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%llu %.6f\n", population.get_problem().get_fevals(), took.count());
    return 0;
}

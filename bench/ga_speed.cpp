// One silent run of this program's genetic algorithm through the library, for
// bench/ga_peers.sh: population P = 100 and G = 100 generations, so
// P + G x 2P = 20,100 individuals evaluated (each generation evaluates its P
// parents and P children), with the menu's crossover and mutation rates. Only
// the run is timed, not the reading of the instance.
//
//   mochila_ga_speed INSTANCE_FILE [SEED]
//
// Prints one line: the evaluations of the scheme, the seconds, and the
// evaluations the run counted (its repairs count one per item taken out).
#include <chrono>
#include <cstdio>
#include <utility>

#include "instance_argument.h"
#include "metaheuristics/genetic_algorithm.h"
#include "model/instance.h"
#include "runtime/evaluations.h"
#include "runtime/run_context.h"

int main(int argc, char** argv) {
    instance_data data;
    unsigned seed = 0;
    if (int status = read_instance_argument(argc, argv, data, seed); status != 0) {
        return status;
    }
    instance inst = make_instance(std::move(data.weights), std::move(data.benefits), data.capacity);
    ga_parameters params;
    params.population = 100;
    params.generations = 100;
    const long long scheme = params.population + 2LL * params.population * params.generations;

    run_state state;
    reset_run_state(inst, state);
    run_context context(run_settings::quiet(seed));
    long long counted_before = evaluations_so_far();
    auto start = std::chrono::steady_clock::now();
    genetic_algorithm(inst, state, params, context.report());
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%lld %.6f %lld\n", scheme, took.count(), evaluations_so_far() - counted_before);
    return 0;
}

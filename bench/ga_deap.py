#!/usr/bin/env python3
"""The peer in Python for bench/ga_peers.sh: this program's genetic algorithm
written with DEAP (Debian's python3-deap), on the same instance and with the
same 20,100 evaluations as mochila_ga_speed.

The scheme is the menu's: a random population of P = 100 0/1 individuals, each
evaluated and, when over the capacity, repaired by taking out random items
until it fits; then for G = 100 generations, P children from single-point
crossovers of two distinct random parents (a pair is kept with probability
0.8, else another drawn), one random bit flipped in each of the 2P parents and
children with probability 0.05, all 2P evaluated and repaired, and P of them
chosen by roulette (with replacement) for the next generation. DEAP gives the
individuals, their fitness, the crossover, the roulette and the cloning, as
its own algorithms use them; P + G x 2P = 20,100 evaluations.

    python3 bench/ga_deap.py INSTANCE_FILE [SEED]

Prints one line: the evaluations and the seconds of the run (the instance's
reading left out).
"""
import random
import sys
import time

from deap import base, creator, tools

POPULATION = 100
GENERATIONS = 100
CROSSOVER_RATE = 0.8
MUTATION_RATE = 0.05


def read_single_file(path):
    """n C, then n lines "benefit weight"."""
    with open(path) as f:
        numbers = [int(t) for t in f.read().split()]
    n, capacity = numbers[0], numbers[1]
    pairs = numbers[2:2 + 2 * n]
    return pairs[1::2], pairs[0::2], capacity


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("uso: ga_deap.py ARQUIVO_DA_INSTANCIA [SEMENTE]")
    weights, benefits, capacity = read_single_file(sys.argv[1])
    random.seed(int(sys.argv[2]) if len(sys.argv) == 3 else 1000)
    n = len(weights)
    penalty = sum(weights)
    evaluations = 0

    creator.create("FitnessMax", base.Fitness, weights=(1.0,))
    creator.create("Individual", list, fitness=creator.FitnessMax)
    toolbox = base.Toolbox()
    toolbox.register("bit", random.randint, 0, 1)
    toolbox.register("individual", tools.initRepeat, creator.Individual, toolbox.bit, n)
    toolbox.register("population", tools.initRepeat, list, toolbox.individual)
    toolbox.register("mate", tools.cxOnePoint)
    toolbox.register("select", tools.selRoulette)

    def evaluate(individual):
        nonlocal evaluations
        evaluations += 1
        weight = sum(w for w, x in zip(weights, individual) if x)
        benefit = sum(b for b, x in zip(benefits, individual) if x)
        while weight > capacity:
            j = random.randrange(n)
            while not individual[j]:
                j = random.randrange(n)
            individual[j] = 0
            weight -= weights[j]
            benefit -= benefits[j]
        return (benefit - max(0, weight - capacity) * penalty,)

    toolbox.register("evaluate", evaluate)

    start = time.perf_counter()
    population = toolbox.population(n=POPULATION)
    for individual in population:
        individual.fitness.values = toolbox.evaluate(individual)
    for _ in range(GENERATIONS):
        children = []
        while len(children) < POPULATION:
            a, b = random.sample(range(POPULATION), 2)
            if random.random() >= CROSSOVER_RATE:
                continue
            first, second = toolbox.clone(population[a]), toolbox.clone(population[b])
            toolbox.mate(first, second)
            children += [first, second]
        pool = population + children
        for individual in pool:
            if random.random() < MUTATION_RATE:
                j = random.randrange(n)
                individual[j] = 1 - individual[j]
        for individual in pool:
            individual.fitness.values = toolbox.evaluate(individual)
        population = [toolbox.clone(chosen) for chosen in toolbox.select(pool, POPULATION)]
    took = time.perf_counter() - start
    print("%d %.6f" % (evaluations, took))


if __name__ == "__main__":
    main()

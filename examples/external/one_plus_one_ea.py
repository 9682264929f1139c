#!/usr/bin/env python3
"""A (1+1) EA with standard bit mutation, as a method of mochila-experimentos:

    mochila-experimentos --external ea-py=examples/external/one_plus_one_ea.py ...

It speaks the batch's protocol (docs/own-method.md): it gets --instance FILE
(the single-file format), --seed S, --budget-evaluations E and --budget-seconds
T when the batch has them, and its own parameters (--rate X: each bit flips
with probability X/n; --generations K: offspring made when no budget stops it
first); it prints "evaluations objective" at each improvement and, last,
"evaluations solution".

The search: start from a uniformly random solution; each generation flips
every bit of a copy of the parent independently with probability p = rate/n,
the flipped positions drawn by geometric jumps; the offspring replaces the
parent when it is at least as good. An offspring with no bit flipped equals its
parent and is not evaluated. The objective is the batch's: the benefit less
the sum of all weights times the excess over the capacity.
"""
import argparse
import math
import random
import sys
import time


def read_instance(path):
    with open(path) as f:
        numbers = [int(t) for t in f.read().split()]
    n, capacity = numbers[0], numbers[1]
    benefits = numbers[2:2 + 2 * n:2]
    weights = numbers[3:3 + 2 * n:2]
    return n, capacity, benefits, weights


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--instance", required=True)
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--budget-evaluations", type=int)
    parser.add_argument("--budget-seconds", type=float)
    parser.add_argument("--rate", type=float, default=1.0)
    parser.add_argument("--generations", type=int, default=10000)
    args = parser.parse_args()
    n, capacity, benefits, weights = read_instance(args.instance)
    penalty = sum(weights)
    rng = random.Random(args.seed)
    deadline = None if args.budget_seconds is None else time.monotonic() + args.budget_seconds
    budget = args.budget_evaluations

    def score(benefit, weight):
        return benefit - penalty * max(0, weight - capacity)

    x = [rng.random() < 0.5 for _ in range(n)]
    benefit = sum(b for b, bit in zip(benefits, x) if bit)
    weight = sum(w for w, bit in zip(weights, x) if bit)
    fo = score(benefit, weight)
    evaluations = 1
    print(evaluations, fo, flush=True)
    p = min(1.0, args.rate / n)
    log_keep = math.log1p(-p) if p < 1.0 else None
    generation = 0
    while (budget is None or evaluations < budget) and (budget is not None or deadline is not None
                                                        or generation < args.generations):
        generation += 1
        if deadline is not None and generation % 256 == 0 and time.monotonic() >= deadline:
            break
        flips = []
        i = -1
        while True:
            # The gap to the next flipped bit is geometric with parameter p.
            i += 1 if log_keep is None else 1 + int(math.log(1.0 - rng.random()) / log_keep)
            if i >= n:
                break
            flips.append(i)
        if not flips:
            continue
        new_benefit = benefit + sum(-benefits[i] if x[i] else benefits[i] for i in flips)
        new_weight = weight + sum(-weights[i] if x[i] else weights[i] for i in flips)
        new_fo = score(new_benefit, new_weight)
        evaluations += 1
        if new_fo >= fo:
            for i in flips:
                x[i] = not x[i]
            benefit, weight = new_benefit, new_weight
            if new_fo > fo:
                print(evaluations, new_fo, flush=True)
            fo = new_fo
    print(evaluations, "".join("1" if bit else "0" for bit in x))


if __name__ == "__main__":
    sys.exit(main())

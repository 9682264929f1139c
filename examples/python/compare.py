"""A (1+1) EA written in Python beside three built-in methods, on a generated
family of instances, under one budget of evaluations; their convergence
curves drawn with Matplotlib.

    python3 examples/python/compare.py [PICTURE]     (default: convergence.png)

Each method gets 10 runs on each of 4 strongly correlated instances of 100
items, 20,000 evaluations a run (the built-in ones restarted until it is
spent). The curve is the mean gap to the optimum, over every run, of the best
solution found after each number of evaluations.
"""

import csv
import os
import sys
import tempfile

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import mochila  # noqa: E402

BUDGET = 20_000


def one_plus_one_ea(problem, seed, rate=1.0):
    """Standard bit mutation, each bit flipped with probability rate/n, from
    the empty knapsack; the child replaces its parent unless it is worse.
    Runs until the budget ends it (mochila.BudgetExhausted), the best
    solution evaluated being the run's."""
    rng = np.random.default_rng(seed)
    p = rate / problem.n
    x = np.zeros(problem.n, dtype=bool)
    fx = problem.evaluate(x)
    while True:
        flips = rng.random(problem.n) < p
        if not flips.any():
            continue  # the same solution again: no evaluation spent
        y = x ^ flips
        fy = problem.evaluate(y)
        if fy >= fx:
            x, fx = y, fy


def curves(trajectories, rows, grid):
    """Per method, the mean over its runs of the gap (in %) of its best so far
    at each budget of the grid."""
    optimum = {(r["method"], r["instance"], r["seed"]): r["optimum"] for r in rows}
    runs = {}
    for t in trajectories:
        key = (t["method"], t["instance"], int(t["seed"]))
        runs.setdefault(key, []).append((int(t["evaluations"]), int(t["best"])))
    gaps = {}
    for key, steps in runs.items():
        evaluations = np.array([e for e, _ in steps])
        best = np.array([b for _, b in steps])
        # The best so far at each budget: the last improvement at or before it.
        at = np.searchsorted(evaluations, grid, side="right") - 1
        opt = optimum[key]
        gap = np.where(at >= 0, (opt - best[np.maximum(at, 0)]) / abs(opt) * 100, np.nan)
        gaps.setdefault(key[0], []).append(gap)
    return {m: np.nanmean(np.array(g), axis=0) for m, g in gaps.items()}


def main():
    picture = sys.argv[1] if len(sys.argv) > 1 else "convergence.png"
    family = [mochila.generate("strongly-correlated", n=100, index=h, of=4, seed=1)
              for h in range(1, 5)]
    ea = mochila.method("ea", one_plus_one_ea, parameters={"rate": 1.0},
                        display_name="(1+1) EA em Python")
    methods = [ea, "sa", "tabu", "grasp"]
    with tempfile.TemporaryDirectory() as log:
        # The instances' files beside the log, so that both name them alike.
        rows = mochila.batch(family, methods, runs=10, budget=BUDGET, restarts=True, threads=2,
                             log=log, instance_dir=os.path.join(log, "instancias"))
        with open(os.path.join(log, "trajectories.csv"), newline="", encoding="utf-8") as f:
            trajectories = list(csv.DictReader(f))

    grid = np.unique(np.geomspace(1, BUDGET, 200).astype(int))
    fig, ax = plt.subplots(figsize=(7, 4.2))
    # sa and tabu start from the same greedy solution: styles keep both in sight.
    for (method, gap), style in zip(curves(trajectories, rows, grid).items(), ["-", "--", "-.", ":"]):
        ax.plot(grid, gap, style, label=method, drawstyle="steps-post", linewidth=1.6)
    ax.set_xscale("log")
    ax.set_yscale("symlog", linthresh=0.1)
    ax.set_ylim(bottom=0)
    ax.set_xlabel("avaliacoes")
    ax.set_ylabel("gap medio ao otimo (%)")
    ax.set_title("strongly-correlated, n = 100: 4 instancias x 10 execucoes")
    ax.grid(True, which="both", alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(picture, dpi=100, metadata={"Software": None})

    print(f"{'metodo':<8} {'gap medio final %':>18} {'no otimo':>9}")
    for method in ["ea", "sa", "tabu", "grasp"]:
        mine = [r for r in rows if r["method"] == method]
        mean_gap = sum(r["gap"] for r in mine) / len(mine)
        hits = sum(r["fo"] == r["optimum"] for r in mine)
        print(f"{method:<8} {mean_gap:>18.3f} {hits:>5}/{len(mine)}")
    print(f"figura: {picture}")


if __name__ == "__main__":
    main()

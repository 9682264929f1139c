"""The module against the batch program it is built from: the same results,
the same budgets, the same messages; and what only the module has, methods
in Python, their exceptions and the GIL."""

import os
import threading
import time

import numpy as np
import pytest

import mochila
from conftest import csv_rows, run_program

TIMES = {"seconds", "exact_seconds"}
TEXT = {"method", "start", "instance", "status", "message", "label",
        "shard", "grid_methods", "instance_hash", "version"}


def endless_ea(problem, seed, rate=1.0):
    """A (1+1) EA with standard bit mutation that runs until its budget ends."""
    rng = np.random.default_rng(seed)
    x = rng.random(problem.n) < 0.5
    fx = problem.evaluate(x)
    while True:
        y = x ^ (rng.random(problem.n) < rate / problem.n)
        fy = problem.evaluate(y)
        if fy >= fx:
            x, fx = y, fy


def same_row(program_row, row):
    """A row of the module's batch against the program's CSV row, times aside."""
    assert set(program_row) == set(row)
    for key, text in program_row.items():
        if key in TIMES:
            continue
        if key in TEXT:
            assert row[key] == text, key
        elif text == "":
            assert row[key] is None, key
        else:
            assert float(row[key]) == float(text), key


@pytest.mark.parametrize("budget", [None, 300])
def test_every_builtin_method_gives_the_batch_programs_runs(batch_program, small_instance,
                                                            tmp_path, budget):
    args = ["--instance", small_instance.path, "--runs", "3", "--threads", "2",
            "--csv", str(tmp_path / "program.csv")]
    if budget:
        args += ["--budget-evaluations", str(budget)]
    status, _, errors = run_program(batch_program, args)
    assert status == 0, errors
    program = csv_rows(tmp_path / "program.csv")
    names = [m.name for m in mochila.builtin_methods()]
    assert sorted({r["method"] for r in program}) == sorted(names)
    best = mochila.optimum(small_instance)
    for row in program:
        result = mochila.run(row["method"], small_instance, seed=int(row["seed"]), budget=budget)
        assert (result.objective, result.weight, result.evaluations) == (
            int(row["fo"]), int(row["peso"]), int(row["evaluations"])), row["method"]
        assert result.feasible == (row["feasible"] == "1")
        assert result.solution.dtype == np.bool_
        assert np.count_nonzero(result.solution != best.solution) == int(row["distance"])
        assert best.value == int(row["optimum"])

    rows = mochila.batch([small_instance], names, runs=3, threads=3, budget=budget,
                         csv=tmp_path / "module.csv")
    assert len(rows) == len(program)
    for program_row, row, written in zip(program, rows, csv_rows(tmp_path / "module.csv")):
        same_row(program_row, row)
        same_row(written, row)


def test_a_trajectory_ends_at_the_result():
    inst = mochila.generate("strongly-correlated", n=60, seed=2)
    result = mochila.run("sa", inst, seed=1001, budget=5000)
    evaluations = [e for e, _, _ in result.trajectory]
    values = [fo for _, _, fo in result.trajectory]
    assert evaluations == sorted(evaluations) and values == sorted(values)
    assert values[-1] == result.objective and evaluations[-1] <= 5000


def test_objectives_reach_python_as_exact_ints():
    # At the 64-bit bound: weight sum W = 3037000499 is the penalty, and taking
    # everything at capacity 0 is worth B - W * W, past what a float holds.
    weights, benefits = [2147483647, 889516852, 0], [2147483647, 2147483647, 1633559512]
    problem = mochila.Problem(mochila.Instance(weights, benefits, 0))
    penalty = sum(weights)
    solutions = [[0, 0, 1], [1, 1, 1], [0, 1, 1]]
    expected = [sum(b for b, x in zip(benefits, s) if x)
                - penalty * sum(w for w, x in zip(weights, s) if x) for s in solutions]
    got = [problem.evaluate(s) for s in solutions]
    assert got == expected and all(type(v) is int for v in got)
    assert float(expected[1]) != expected[1]
    assert problem.best_objective == expected[0]
    assert [fo for _, _, fo in problem.trajectory] == [expected[0]]


def test_the_optimum_is_its_sets_value(small_instance):
    best = mochila.optimum(small_instance)
    assert best.proven and best.upper_bound == best.value
    problem = mochila.Problem(small_instance)
    assert problem.evaluate(best.solution) == best.value
    assert problem.weight(best.solution) == best.weight <= small_instance.capacity


@pytest.mark.parametrize("budget", [1, 2, 57, 1000])
def test_the_budget_stops_a_python_method_at_exactly_e_evaluations(small_instance, budget):
    seen = []

    def counted(problem, seed):
        try:
            endless_ea(problem, seed)
        except mochila.BudgetExhausted:
            seen.append((problem.evaluations, problem.spent, problem.best_objective))
            raise

    rows = mochila.batch([small_instance], [mochila.method("contado", counted)], runs=3,
                         threads=2, budget=budget)
    assert sorted(seen) == sorted((budget, True, r["fo"]) for r in rows)
    assert [r["evaluations"] for r in rows] == [budget] * 3
    assert all(r["status"] == "ok" for r in rows)

    alone = mochila.Problem(small_instance, budget=budget)
    for _ in range(budget):
        alone.evaluate(np.zeros(small_instance.n, dtype=bool))
    with pytest.raises(mochila.BudgetExhausted, match="orcamento de avaliacoes esgotado"):
        alone.evaluate(np.zeros(small_instance.n, dtype=bool))
    assert (alone.evaluations, alone.spent) == (budget, True)


def test_a_method_that_catches_the_budget_end_is_stopped_again(small_instance):
    def stubborn(problem, seed):
        x = np.zeros(problem.n, dtype=int)
        try:
            endless_ea(problem, seed)
        except mochila.BudgetExhausted:
            pass
        with pytest.raises(mochila.BudgetExhausted):
            problem.evaluate(x)
        return x

    rows = mochila.batch([small_instance], [mochila.method("teimoso", stubborn)], runs=1,
                         budget=40)
    # The empty knapsack it returns is the run's, and weighs nothing.
    assert (rows[0]["evaluations"], rows[0]["peso"], rows[0]["fo"]) == (40, 0, 0)


def test_a_python_method_gets_its_parameters_and_its_seed(small_instance):
    calls = []

    def remembers(problem, seed, rate, label, flips):
        calls.append((seed, rate, label, flips))
        return [1] + [0] * (problem.n - 1)

    mine = mochila.method("lembra", remembers, parameters={"rate": 1.5, "label": "a", "flips": 3})
    assert mine.parameters == {"lembra_rate": ("--lembra-rate", "1.5"),
                               "lembra_label": ("--lembra-label", "a"),
                               "lembra_flips": ("--lembra-flips", "3")}
    rows = mochila.batch([small_instance], [mine], runs=2, seed=77,
                         parameters={"lembra_rate": 2.25, "lembra-flips": 9})
    assert sorted(calls) == [(77, 2.25, "a", 9), (78, 2.25, "a", 9)]
    assert [r["lembra_rate"] for r in rows] == [2.25, 2.25]
    assert rows[0]["peso"] == small_instance.weights[0]


def test_exceptions_inside_a_python_method(small_instance):
    def fails_on_odd_seeds(problem, seed):
        if seed % 2:
            raise ZeroDivisionError("semente impar")
        return np.zeros(problem.n, dtype=bool)

    def returns_garbage(problem, seed):
        return [0, 1, 2]

    odd = mochila.method("impar", fails_on_odd_seeds)
    rows = mochila.batch([small_instance], [odd, mochila.method("lixo", returns_garbage)], runs=2)
    assert [(r["method"], r["seed"], r["status"]) for r in rows] == [
        ("impar", 1000, "ok"), ("impar", 1001, "exception"),
        ("lixo", 1000, "bad-output"), ("lixo", 1001, "bad-output")]
    assert rows[1]["message"] == "ZeroDivisionError: semente impar"
    assert rows[1]["fo"] is None
    assert rows[2]["message"] == ("o metodo devolveu a solucao tem 3 valores; a instancia tem "
                                  f"{small_instance.n} itens")
    # Run alone, the method's own exception comes back.
    with pytest.raises(ZeroDivisionError, match="semente impar"):
        mochila.run(odd, small_instance, seed=3)
    assert mochila.run(odd, small_instance, seed=4).objective == 0


def test_ctrl_c_inside_a_python_method_stops_the_batch(small_instance):
    def interrupted(problem, seed):
        raise KeyboardInterrupt

    stopped = mochila.method("parado", interrupted)
    for call in (lambda: mochila.run(stopped, small_instance),
                 lambda: mochila.batch([small_instance], ["tabu", stopped], runs=3, threads=2)):
        with pytest.raises(KeyboardInterrupt):
            call()


def test_a_runs_problem_evaluates_on_its_own_thread_only(small_instance):
    refused = []

    def elsewhere(problem, seed):
        def evaluate():
            try:
                problem.evaluate([0] * problem.n)
            except ValueError as e:
                refused.append(str(e))

        t = threading.Thread(target=evaluate)
        t.start()
        t.join()

    result = mochila.run(mochila.method("outra", elsewhere), small_instance)
    assert refused == ["o problema de uma execucao so avalia na thread que chamou o metodo"]
    assert result.evaluations == 0


def test_results_at_a_seed_do_not_depend_on_the_threads(small_instance):
    methods = ["sa", "grasp", "vns", mochila.method("ea", endless_ea, parameters={"rate": 2.0})]
    one, many = (mochila.batch([small_instance], methods, runs=6, threads=t, budget=2000)
                 for t in (1, 5))
    for a, b in zip(one, many):
        assert {k: v for k, v in a.items() if k not in TIMES} == \
               {k: v for k, v in b.items() if k not in TIMES}


def test_the_gil_is_free_while_a_cpp_method_runs():
    """A Python thread that notes the longest pause between two of its steps:
    held by a C++ run, the GIL would stop it for the whole run."""
    slow = mochila.generate("strongly-correlated", n=300, seed=3)
    longest = [0.0]
    watching = threading.Event()
    running = threading.Event()
    stop = threading.Event()

    def stepper():
        last = time.monotonic()
        while not stop.is_set():
            now = time.monotonic()
            if watching.is_set():
                longest[0] = max(longest[0], now - last)
            last = now
            running.set()

    thread = threading.Thread(target=stepper)
    thread.start()
    running.wait()
    try:
        for call in (lambda: mochila.run("sa", slow, parameters={"sa_cooling": 0.999}),
                     lambda: mochila.batch([slow], ["sa"], runs=1, exact_seconds=5,
                                           parameters={"sa_cooling": 0.999})):
            longest[0] = 0.0
            watching.set()
            began = time.monotonic()
            call()
            lasted = time.monotonic() - began
            watching.clear()
            assert longest[0] < lasted / 2, (longest[0], lasted)
    finally:
        stop.set()
        thread.join()


def test_the_batch_writes_the_programs_outputs(small_instance, tmp_path):
    mine = mochila.method("ea", endless_ea)
    rows = mochila.batch([small_instance], ["tabu", mine], runs=2, budget=500,
                         log=tmp_path / "log", stats=True, stats_csv=tmp_path / "stats.csv",
                         report=tmp_path / "page")
    assert len(rows) == 4
    with open(tmp_path / "log" / "trajectories.csv", encoding="utf-8") as f:
        assert "ea" in {line.split(",")[1] for line in f}
    assert os.path.isdir(tmp_path / "log" / "ioh")
    kinds = {r["kind"] for r in csv_rows(tmp_path / "stats.csv")}
    assert "kruskal" in kinds
    with open(tmp_path / "page" / "index.html", encoding="utf-8") as f:
        assert "uma chamada de problem.evaluate" in f.read()


def test_instances_made_here_are_the_programs(batch_program, tmp_path):
    status, _, errors = run_program(batch_program, [
        "generate", "--family", "subset-sum", "--items", "25", "--seed", "9",
        "--output", str(tmp_path / "program.txt")])
    assert status == 0, errors
    mochila.save_instance(mochila.generate("subset-sum", n=25, seed=9), tmp_path / "module.txt")
    assert (tmp_path / "module.txt").read_text() == (tmp_path / "program.txt").read_text()

    made = mochila.Instance([3, 4, 5], [30, 40, 50], 7, name="tres")
    assert (made.n, made.capacity, made.penalty, list(made.weights)) == (3, 7, 12, [3, 4, 5])
    mochila.save_instance(made, tmp_path / "tres.txt")
    back = mochila.read_instances(str(tmp_path / "tres.txt"))[0]
    assert (list(back.weights), list(back.benefits), back.capacity) == ([3, 4, 5], [30, 40, 50], 7)
    rows = mochila.batch([made], ["descida2"], runs=1)
    assert (rows[0]["instance"], rows[0]["label"], rows[0]["optimum"]) == ("tres", "tres", 70)


def program_message(program, args):
    """The first line of the batch program's refusal, without its name."""
    status, _, errors = run_program(program, args)
    assert status != 0
    return errors.splitlines()[0].split(": ", 1)[1]


@pytest.mark.parametrize("call, args", [
    (lambda i: mochila.run("tabu", i, parameters={"tabu_size": -1}), ["--tabu-size", "-1"]),
    (lambda i: mochila.run("sa", i, parameters={"sa_cooling": 1.5}), ["--sa-cooling", "1.5"]),
    (lambda i: mochila.batch([i], ["nada"]), ["--methods", "nada"]),
    (lambda i: mochila.batch([i], runs=0), ["--runs", "0"]),
    (lambda i: mochila.batch([i], start="meio"), ["--start", "meio"]),
    (lambda i: mochila.batch([i], budget=0), ["--budget-evaluations", "0"]),
    (lambda i: mochila.generate("subset-sum", index=5, of=3), ["generate", "--index", "5", "--of", "3"]),
])
def test_bad_arguments_raise_the_programs_message(batch_program, small_instance, call, args):
    with pytest.raises(ValueError) as raised:
        call(small_instance)
    expected = program_message(batch_program, ["--instance", small_instance.path, *args]
                               if args[0] != "generate" else args)
    assert str(raised.value).splitlines()[0] == expected


def test_a_file_that_fails_raises_the_readers_message(batch_program, tmp_path):
    broken = tmp_path / "quebrado.txt"
    broken.write_text("3 10\n1 2\n")
    expected = program_message(batch_program, ["--instance", str(broken)])
    with pytest.raises(ValueError) as raised:
        mochila.read_instances(str(broken))
    assert str(raised.value) in expected
    with pytest.raises(mochila.BatchError) as raised:
        mochila.batch([str(broken)], ["tabu"])
    assert str(raised.value).splitlines()[0] == expected


@pytest.mark.parametrize("call, error, text", [
    (lambda p: p.evaluate([0, 1]), ValueError, "a solucao tem 2 valores; a instancia tem 40 itens"),
    (lambda p: p.evaluate([2] * 40), ValueError, "valor que nao e 0 nem 1 no item 0"),
    (lambda p: p.evaluate(np.full(40, 0.5)), ValueError, "valor que nao e 0 nem 1 no item 0"),
    (lambda p: p.evaluate("texto"), ValueError, "sequencia de 40 valores 0 ou 1"),
    (lambda p: p.evaluate(np.zeros((2, 20))), ValueError, "sequencia de 40 valores 0 ou 1"),
    (lambda p: mochila.Problem(mochila.generate("uncorrelated", n=5), budget=-1), ValueError,
     "o orcamento de avaliacoes deve ser 0 ou mais"),
    (lambda p: mochila.Instance([1], [2], 5), ValueError, "a instancia tem 1 item"),
    (lambda p: mochila.Instance([1, 2], [2], 5), ValueError, "ha 2 pesos e 1 beneficios"),
    (lambda p: mochila.Instance([1, -2], [2, 2], 5), ValueError, "inteiros de 0 a 2147483647"),
    (lambda p: mochila.generate("nenhuma"), ValueError, "familia desconhecida 'nenhuma'"),
    (lambda p: mochila.read_instances("/nao/existe.txt"), ValueError, "/nao/existe.txt"),
    (lambda p: mochila.method("a,b", endless_ea), ValueError, "a,b"),
    (lambda p: mochila.method("tabu", endless_ea), ValueError, "tabu"),
    (lambda p: mochila.method("m", endless_ea, parameters={"x": [1]}), ValueError,
     "deve ter um valor int, float ou str"),
    (lambda p: mochila.batch([3]), TypeError, "uma instancia e um caminho"),
])
def test_bad_arguments_raise_python_exceptions(small_instance, call, error, text):
    problem = mochila.Problem(small_instance)
    with pytest.raises(error, match=text.replace("(", r"\(")):
        call(problem)
    assert problem.evaluations == 0


def test_unknown_names_say_what_there_is(small_instance):
    with pytest.raises(ValueError, match="metodo desconhecido 'nada'.*descida1"):
        mochila.run("nada", small_instance)
    with pytest.raises(ValueError, match="o metodo tabu nao tem o parametro 'sa_cooling'"):
        mochila.run("tabu", small_instance, parameters={"sa_cooling": 0.5})
    with pytest.raises(ValueError, match="solucao inicial desconhecida 'meio'"):
        mochila.run("tabu", small_instance, start="meio")


def test_a_problem_outlives_its_run_but_evaluates_no_more(small_instance):
    kept = []

    def keeps(problem, seed):
        kept.append(problem)
        problem.evaluate([0] * problem.n)

    mochila.run(mochila.method("guarda", keeps), small_instance, seed=1)
    with pytest.raises(ValueError, match="execucao que ja terminou"):
        kept[0].evaluate([0] * small_instance.n)
    assert kept[0].evaluations == 1

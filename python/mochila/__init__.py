"""The 0-1 knapsack and the heuristics of the mochila library, from Python.

Instances: ``read_instances(path)``, ``generate(family, n=..., ...)``,
``Instance(weights, benefits, capacity)``; their exact optimum: ``optimum(inst)``.
``Problem(inst, budget=E)`` evaluates 0/1 solutions, counting each, and raises
``BudgetExhausted`` past its budget. ``run(method, inst, seed=...)`` runs one
method silently; ``method(name, fn)`` makes a method of a Python function;
``batch(instances, methods, ...)`` runs the batch program's grid of instances x
methods x seeds and returns its rows, writing its outputs when asked.
See docs/python.md.
"""

import csv
import os
import sys
import tempfile

from ._mochila import (
    BudgetExhausted,
    Instance,
    Method,
    Optimum,
    Problem,
    Result,
    __version__,
    builtin_methods,
    families,
    generate,
    method,
    optimum,
    read_instances,
    run,
)
from ._mochila import _run_batch_program

__all__ = [
    "BudgetExhausted", "BatchError", "Instance", "Method", "Optimum", "Problem", "Result",
    "__version__", "batch", "builtin_methods", "families", "generate", "method", "optimum",
    "read_instances", "run", "save_instance",
]


class BatchError(RuntimeError):
    """A batch that failed: a file that could not be read or written, or a run
    of a built-in method that failed. Its text is the batch program's message."""


# The CSV's columns that hold text; every other one is a number, or empty.
_TEXT_COLUMNS = {"method", "start", "instance", "status", "message", "label",
                 "shard", "grid_methods", "instance_hash", "version"}


def save_instance(instance, path):
    """Writes the instance at path in the single-file format ("n C", then one
    "benefit weight" line per item), which every reader here takes back."""
    with open(path, "w", encoding="ascii") as f:
        f.write(f"{instance.n} {instance.capacity}\n")
        for b, w in zip(instance.benefits, instance.weights):
            f.write(f"{b} {w}\n")


def _number(text):
    if text == "":
        return None
    try:
        return int(text)
    except ValueError:
        pass
    try:
        return float(text)
    except ValueError:
        return text


def _rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        return [
            {k: (v if k in _TEXT_COLUMNS else _number(v)) for k, v in row.items()}
            for row in csv.DictReader(f)
        ]


def _option_text(value):
    if isinstance(value, bool):
        return "1" if value else "0"
    if isinstance(value, float):
        return repr(value)
    return str(value)


def _message(errors):
    """The batch program's standard error as an exception's text: its lines
    without the program's name and the pointer to --help."""
    lines = []
    for line in errors.splitlines():
        if line == "Use --help para ver as opcoes.":
            continue
        for prefix in ("mochila-experimentos: ",):
            if line.startswith(prefix):
                line = line[len(prefix):]
        lines.append(line)
    return "\n".join(lines)


def _instance_paths(instances, folder, made):
    """The --instance arguments: a path as given; an instance read from a file
    as its file (once); one made here written into folder as <name>.txt, its
    path and name noted in made."""
    paths = []
    for item in instances:
        if isinstance(item, (str, os.PathLike)):
            path = os.fspath(item)
        elif isinstance(item, Instance):
            if item.path is not None:
                path = item.path
            else:
                path = os.path.join(folder, f"{item.name}.txt")
                save_instance(item, path)
                made[path] = item.name
        else:
            raise TypeError(f"uma instancia e um caminho ou um mochila.Instance, nao {type(item).__name__}")
        if path not in paths:
            paths.append(path)
    return paths


def batch(instances, methods=None, *, runs=30, seed=1000, threads=1, budget=None,
          budget_seconds=None, restarts=False, start="gulosa", parameters=None,
          exact_seconds=None, csv=None, log=None, stats=False, stats_csv=None, report=None,
          instance_dir=None, options=(), show=False):
    """Runs the batch program's grid, instances x methods x seeds, and returns
    its runs as a list of dicts, one per run, with the columns of its CSV.

    instances: paths of files in any format the batch reads, mochila.Instance
    objects (one made here is written as <name>.txt into instance_dir, a
    temporary folder by default, and its CSV rows name that file), or both.
    methods: names of built-in methods and mochila.method objects, in the
    order of the tables (default: every built-in method). Each run k has the
    seed seed + k; the results do not depend on threads.
    budget, budget_seconds, restarts, start, exact_seconds: the batch
    program's --budget-evaluations, --budget-seconds, --restarts, --start and
    --exact-time. parameters: the methods' parameters by their CSV column
    ("tabu_size", "mine_rate"). csv, log, stats, stats_csv, report: the
    batch program's outputs (--csv FILE, --log FOLDER, --stats, --stats-csv
    FILE, --report FOLDER). options: any further command-line options.
    show: print the batch program's tables to standard output.

    Raises ValueError for a bad option or value, BatchError when a file or a
    built-in method's run fails, each with the batch program's message. A run
    of a Python method that raises is a failed run (status "exception", its
    message the exception's), kept in the rows and out of the statistics.
    """
    if isinstance(instances, (str, os.PathLike, Instance)):
        instances = [instances]
    methods = list(builtin_methods() if methods is None else methods)
    own = [m for m in methods if isinstance(m, Method) and m.name not in _BUILTIN_NAMES]
    names = []
    for m in methods:
        if isinstance(m, str):
            names.append(m)
        elif isinstance(m, Method):
            names.append(m.name)
        else:
            raise TypeError(f"um metodo e um nome ou um mochila.Method, nao {type(m).__name__}")
    with tempfile.TemporaryDirectory(prefix="mochila-") as scratch:
        folder = scratch if instance_dir is None else os.fspath(instance_dir)
        if instance_dir is not None:
            os.makedirs(folder, exist_ok=True)
        args = []
        made = {}
        for path in _instance_paths(instances, folder, made):
            args += ["--instance", path]
        args += ["--methods", ",".join(names), "--runs", str(runs), "--seed", str(seed),
                 "--threads", str(threads), "--start", start]
        if budget is not None:
            args += ["--budget-evaluations", str(budget)]
        if budget_seconds is not None:
            args += ["--budget-seconds", _option_text(budget_seconds)]
        if restarts:
            args.append("--restarts")
        if exact_seconds is not None:
            args += ["--exact-time", _option_text(exact_seconds)]
        options_by_column = {}
        for m in own + list(builtin_methods()):
            for column, (option, _default) in m.parameters.items():
                options_by_column[column] = option
        for key, value in (parameters or {}).items():
            column = key.replace("-", "_")
            if column not in options_by_column:
                raise ValueError(f"nenhum metodo tem o parametro '{key}'")
            args += [options_by_column[column], _option_text(value)]
        csv_path = os.fspath(csv) if csv is not None else os.path.join(scratch, "runs.csv")
        args += ["--csv", csv_path]
        if log is not None:
            args += ["--log", os.fspath(log)]
        if stats:
            args.append("--stats")
        if stats_csv is not None:
            args += ["--stats-csv", os.fspath(stats_csv)]
        if report is not None:
            args += ["--report", os.fspath(report)]
        args += [str(o) for o in options]
        status, output, errors = _run_batch_program(args, own)
        output = output.decode("utf-8", "replace")
        errors = errors.decode("utf-8", "replace")
        if show:
            sys.stdout.write(output)
        if status == 2:
            raise ValueError(_message(errors))
        if status not in (0, 3):
            raise BatchError(_message(errors))
        if errors:
            # Warnings, and the note of --max-seconds (status 3).
            sys.stderr.write(errors)
        rows = _rows(csv_path)
        if instance_dir is None:
            # Files gone with the batch: the rows name their instances instead.
            for row in rows:
                for column in ("instance", "label"):
                    row[column] = made.get(row[column], row[column])
        return rows


_BUILTIN_NAMES = {m.name for m in builtin_methods()}

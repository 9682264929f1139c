"""What the module's tests share: the batch program they compare with, built
beside the module (MOCHILA_BATCH_PROGRAM), and a small generated instance."""

import csv
import os
import subprocess

import pytest

import mochila


@pytest.fixture(scope="session")
def batch_program():
    program = os.environ.get("MOCHILA_BATCH_PROGRAM")
    if not program:
        pytest.fail("MOCHILA_BATCH_PROGRAM names no program (run the tests through ctest)")
    return program


@pytest.fixture(scope="session")
def small_instance(tmp_path_factory):
    """A 40-item instance as an object and as the file the batch program reads."""
    inst = mochila.generate("weakly-correlated", n=40, seed=7)
    path = str(tmp_path_factory.mktemp("instance") / "fraca.txt")
    mochila.save_instance(inst, path)
    return mochila.read_instances(path)[0]


def run_program(program, args):
    """The batch program's exit status, standard output and standard error."""
    done = subprocess.run([program, *args], capture_output=True, text=True, stdin=subprocess.DEVNULL)
    return done.returncode, done.stdout, done.stderr


def csv_rows(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))

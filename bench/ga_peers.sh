#!/usr/bin/env bash
# The genetic algorithm beside its peers on one instance and one budget: this
# program's, silent, through the library (mochila_ga_speed), pagmo's sga
# (mochila_ga_pagmo, built only where Debian's libpagmo-dev is found) and the
# same scheme written with DEAP (bench/ga_deap.py, with python3-deap). Each
# makes 20,100 evaluations on the same uncorrelated instance of 1,000 items
# (R = 1,000, capacity a tenth of the weight sum, the generator's seed
# 20261222), population 100; see each program's head for its scheme. Runs
# alternate between the programs and the median of each is taken, because the
# machine is shared; the figure is evaluations per second of the run itself.
#
#   bash bench/ga_peers.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR (default build/default) holds mochila-experimentos and the two
# programs; RUNS (default 7). The peers are installed with
# `bash scripts/install-deps.sh bench`; one that is missing is left out.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/default}" && pwd)"
runs="${2:-7}"
for binary in mochila-experimentos mochila_ga_speed; do
    if [ ! -x "$build/$binary" ]; then
        echo "bench/ga_peers.sh: no $binary in $build (build it first)" >&2
        exit 1
    fi
done
work="$build/ga_peers"
mkdir -p "$work"
instance="$work/uncorrelated_1000.txt"
"$build/mochila-experimentos" generate --family uncorrelated --items 1000 --range 1000 \
    --index 1 --of 9 --seed 20261222 --output "$instance"

programs=("mochila (silencioso)|$build/mochila_ga_speed")
if [ -x "$build/mochila_ga_pagmo" ]; then
    programs+=("pagmo sga|$build/mochila_ga_pagmo")
else
    echo "bench/ga_peers.sh: no mochila_ga_pagmo (libpagmo-dev missing when configured): left out" >&2
fi
python=""
for candidate in /usr/bin/python3 python3; do
    if command -v "$candidate" >/dev/null && "$candidate" -c "import deap" 2>/dev/null; then
        python="$(command -v "$candidate")"
        break
    fi
done
if [ -n "$python" ]; then
    programs+=("DEAP|$python $root/bench/ga_deap.py")
else
    echo "bench/ga_peers.sh: no DEAP for python3 (python3-deap): left out" >&2
fi

python3 - "$instance" "$runs" "${programs[@]}" <<'PY'
import shlex, statistics, subprocess, sys

instance, runs = sys.argv[1], int(sys.argv[2])
programs = [word.split("|", 1) for word in sys.argv[3:]]
seconds = {name: [] for name, _ in programs}
evaluations = {}
for run in range(runs):
    for name, command in programs:
        words = subprocess.check_output(shlex.split(command) + [instance, str(1000 + run)],
                                        text=True).split()
        evaluations[name] = int(words[0])
        seconds[name].append(float(words[1]))
ours = programs[0][0]
rate = {name: evaluations[name] / statistics.median(seconds[name]) for name, _ in programs}
print("%-22s %11s %12s %14s %10s" % ("programa", "avaliacoes", "s (mediana)", "avaliacoes/s",
                                     "este/par"))
for name, _ in programs:
    print("%-22s %11d %12.4f %14.0f %10.2f" % (name, evaluations[name],
                                               statistics.median(seconds[name]), rate[name],
                                               rate[ours] / rate[name]))
print("(mediana de %d execucoes alternadas, sementes 1000 a %d; este/par: avaliacoes/s deste"
      " programa sobre as do outro)" % (runs, 999 + runs))
PY

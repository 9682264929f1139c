#!/usr/bin/env bash
# Silent runs and inner loops of two builds side by side: mochila_bench of
# BUILD_DIR and of OTHER_DIR (another commit's build) run in turn, RUNS times
# each, and the median time of every benchmark both have is printed with the
# ratio now / before. The same build's moves over their hand-written loops and
# the constant-evaluation methods' time at 10,000 items over 1,000 follow.
# Runs alternate because the machine is shared.
#
#   bash bench/silent_speed.sh BUILD_DIR OTHER_DIR [RUNS] [FILTER]
#
# RUNS defaults to 5; FILTER (a regular expression of benchmark names) to the
# silent runs at 1,000 and 10,000 items and the moves.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: bash bench/silent_speed.sh BUILD_DIR OTHER_DIR [RUNS] [FILTER]" >&2
    exit 2
fi
now="$(cd "$1" && pwd)/mochila_bench"
before="$(cd "$2" && pwd)/mochila_bench"
runs="${3:-5}"
filter="${4:-BM_silent_run(_large)?/method:[0-9]+/n:(1000|10000)(/iterations:1)?\$|BM_flip_delta|pair_flip}"
for binary in "$now" "$before"; do
    if [ ! -x "$binary" ]; then
        echo "bench/silent_speed.sh: no $binary (build it first)" >&2
        exit 1
    fi
done

python3 - "$now" "$before" "$runs" "$filter" <<'PY'
import json, statistics, subprocess, sys, tempfile

now, before, runs, pattern = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]


def measure(binary):
    # The program's own reporter holds the console; the figures go to a file.
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.check_call([binary, "--benchmark_filter=" + pattern,
                               "--benchmark_out=" + out.name, "--benchmark_out_format=json"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        found = json.load(open(out.name))["benchmarks"]
    times = {}
    for b in found:
        # One name for a benchmark whichever number of iterations a build fixed.
        # A silent run is named by its method, not by its place in the list.
        name = b["name"].replace("/iterations:1", "")
        if b.get("label"):
            name = name.split("/method:")[0] + "/" + b["label"] + "/" + name.split("/")[-1]
        times[name] = b["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
    return times


samples = {"now": {}, "before": {}}
for run in range(runs):
    for which, binary in (("now", now), ("before", before)):
        for name, seconds in measure(binary).items():
            samples[which].setdefault(name, []).append(seconds)
median = {which: {name: statistics.median(v) for name, v in s.items()}
          for which, s in samples.items()}


def shown(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= scale:
            return "%.3g %s" % (seconds / scale, unit)
    return "%.3g ns" % (seconds / 1e-9)


print("%-48s %12s %12s %9s" % ("benchmark", "before", "now", "now/before"))
for name in sorted(median["now"]):
    if name in median["before"]:
        b, n = median["before"][name], median["now"][name]
        print("%-48s %12s %12s %9.2f" % (name, shown(b), shown(n), n / b))

print()
print("moves over their hand-written loops (now)")
for name, seconds in sorted(median["now"].items()):
    base, _, args = name.partition("/")
    if base.endswith("_reference"):
        continue
    reference = ("BM_pair_flip_pass" if base == "BM_best_pair_flip" else base) + "_reference/" + args
    if reference in median["now"]:
        print("%-48s %9.2fx" % (name, seconds / median["now"][reference]))

print()
print("time at 10,000 items over 1,000 (a method of constant evaluations stays near 1)")
for which in ("before", "now"):
    for name, seconds in sorted(median[which].items()):
        if name.startswith("BM_silent_run_large/"):
            small = "BM_silent_run/" + name.split("/")[1] + "/n:1000"
            if small in median[which]:
                print("%-7s %-30s %9.2f" % (which, name.split("/")[1], seconds / median[which][small]))
print("(mediana de %d execucoes alternadas)" % runs)
PY

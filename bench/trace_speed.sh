#!/usr/bin/env bash
# How close the menu program's traces come to the speed of the disk: fixed menu
# sessions on the shipped example instance (a greedy start, then one option
# repeated until the session writes tens of MB), each timed against `cat`
# writing the same bytes to the same kind of sink, a file and /dev/null. Runs
# alternate (program, cat, program, cat, ...) and the median of each is taken,
# because the machine is shared; the figure printed is the ratio of the
# program's throughput to cat's (1.0: as fast as cat).
#
#   bash bench/trace_speed.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR (default build/default) holds mochila and mochila_menu_cycles, the
# menu program with the VNS bounded by cycles; RUNS (default 7) timed runs per
# session and sink. Each session's output is kept in BUILD_DIR/trace_speed/
# with its sha256, so that two builds can be shown to write the same bytes.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/default}" && pwd)"
runs="${2:-7}"
for binary in mochila mochila_menu_cycles mochila_write_replay; do
    if [ ! -x "$build/$binary" ]; then
        echo "bench/trace_speed.sh: no $binary in $build (build it first)" >&2
        exit 1
    fi
done
command -v python3 >/dev/null || {
    echo "bench/trace_speed.sh: python3 is needed for the timing" >&2
    exit 1
}

work="$build/trace_speed"
mkdir -p "$work/run"
cp "$root/data/peso50.txt" "$root/data/beneficio50.txt" "$work/run/"

python3 - "$build" "$work" "$runs" <<'PY'
import hashlib, os, re, shutil, statistics, subprocess, sys, time

build, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
menu = os.path.join(build, "mochila")
cycles_menu = os.path.join(build, "mochila_menu_cycles")
replay = os.path.join(build, "mochila_write_replay")
run_dir = os.path.join(work, "run")

greedy = "1\n1\n"
# name, program and its arguments, replies: long enough for tens of MB each.
sessions = [
    ("inicial gulosa (1 1)", [menu], greedy * 300 + "0\n"),
    ("descida randomica (3)", [menu], greedy + "3\n" * 9000 + "0\n"),
    ("busca tabu (5)", [menu], greedy + "5\n" * 800 + "0\n"),
    # The same with valordefoBT.out on tmpfs, where a line written costs less.
    ("busca tabu, rastro tmpfs", [menu], greedy + "5\n" * 800 + "0\n"),
    ("simulated annealing (6)", [menu], greedy + "6\n" * 12 + "0\n"),
    # The genetic algorithm pauses 19 times; its reply's line end takes the first.
    ("algoritmo genetico (8)", [menu], greedy + ("8\n" + "\n" * 18) * 2000 + "0\n"),
    ("VND (9)", [menu], greedy + "9\n" * 12000 + "0\n"),
    ("VNS, 100 ciclos (10)", [cycles_menu, "100"], greedy + "10\n" * 150 + "0\n"),
]

sink_file = os.path.join(work, "sink.out")
trace_link = os.path.join(run_dir, "valordefoBT.out")
tmpfs_trace = "/dev/shm/mochila_trace_speed_%d.out" % os.getpid()


def trace_on_tmpfs(wanted):
    if os.path.lexists(trace_link):
        os.remove(trace_link)
    if wanted:
        os.symlink(tmpfs_trace, trace_link)


def record_calls(argv, stdin_path, calls_path):
    """The session's write calls, from strace: standard output's, the trace
    file's and where the trace file was emptied. False without strace."""
    if shutil.which("strace") is None:
        return False
    log = calls_path + ".strace"
    with open(stdin_path, "rb") as given, open(os.devnull, "wb") as out:
        subprocess.call(["strace", "-f", "-qq", "-e", "trace=write,openat,ftruncate", "-e",
                         "signal=none", "-o", log] + argv, stdin=given, stdout=out, cwd=run_dir)
    trace_fds = set()
    with open(log, errors="replace") as f, open(calls_path, "w") as calls:
        for line in f:
            result = re.search(r"= (-?\d+)(?: [A-Z].*)?$", line)
            if result is None:
                continue
            value = int(result.group(1))
            if "openat(" in line and "valordefoBT.out" in line and value >= 0:
                trace_fds.add(value)
                calls.write("z\n")
            elif (m := re.search(r"ftruncate\((\d+),", line)) and int(m.group(1)) in trace_fds:
                calls.write("z\n")
            elif (m := re.search(r"write\((\d+),", line)) and value > 0:
                fd = int(m.group(1))
                if fd == 1:
                    calls.write("o %d\n" % value)
                elif fd in trace_fds:
                    calls.write("t %d\n" % value)
    os.remove(log)
    return True


def timed(argv, stdin_path, sink, cwd=None):
    with open(stdin_path, "rb") as given, open(sink, "wb") as out:
        start = time.perf_counter()
        status = subprocess.call(argv, stdin=given, stdout=out, cwd=cwd)
        took = time.perf_counter() - start
    if status != 0:
        sys.exit("bench/trace_speed.sh: %s ended with status %d" % (" ".join(argv), status))
    return took


print("%-26s %8s %10s %10s %8s %10s %8s  %s" % ("sessao", "MB", "MB/s arq", "cat MB/s", "arquivo",
                                                  "/dev/null", "limite", "sha256"))
for index, (name, argv, replies) in enumerate(sessions):
    if "tmpfs" in name and not os.path.isdir("/dev/shm"):
        continue
    trace_on_tmpfs("tmpfs" in name)
    replies_path = os.path.join(work, "session%d.in" % index)
    saved = os.path.join(work, "session%d.out" % index)
    with open(replies_path, "w") as f:
        f.write(replies)
    timed(argv, replies_path, saved, run_dir)
    size = os.path.getsize(saved)
    with open(saved, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()[:16]
    cat = ["cat", saved]
    calls_path = os.path.join(work, "session%d.calls" % index)
    side = os.path.join(run_dir, "valordefoBT.out")
    replaying = record_calls(argv, replies_path, calls_path)
    times = {"prog_file": [], "cat_file": [], "prog_null": [], "cat_null": [], "replay": []}
    for _ in range(runs):
        times["prog_file"].append(timed(argv, replies_path, sink_file, run_dir))
        times["cat_file"].append(timed(cat, replies_path, sink_file))
        times["prog_null"].append(timed(argv, replies_path, os.devnull, run_dir))
        times["cat_null"].append(timed(cat, replies_path, os.devnull))
        if replaying:
            times["replay"].append(timed([replay, calls_path, side], replies_path, sink_file))
    m = {k: statistics.median(v) for k, v in times.items() if v}
    mb = size / 1e6
    limit = "%8.2f" % (m["cat_file"] / m["replay"]) if replaying else "%8s" % "-"
    print("%-26s %8.1f %10.0f %10.0f %8.2f %10.2f %s  %s" % (
        name, mb, mb / m["prog_file"], mb / m["cat_file"], m["cat_file"] / m["prog_file"],
        m["cat_null"] / m["prog_null"], limit, digest))
    sys.stdout.flush()
os.remove(sink_file)
trace_on_tmpfs(False)
if os.path.exists(tmpfs_trace):
    os.remove(tmpfs_trace)
print("(arquivo, /dev/null: vazao do programa / vazao do cat no mesmo destino; mediana de %d)" % runs)
print("(limite: a mesma razao para um programa que so fizesse as chamadas write da sessao, em arquivo;")
print(" nenhuma mudanca que mantenha essas chamadas passa dele)")
PY

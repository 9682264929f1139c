#!/usr/bin/env bash
# How close the menu program's traces come to the least time their output can
# take: fixed menu sessions on the shipped example instance (a greedy start,
# then one option repeated until the session writes tens of MB), each timed
# against its floor, writing to a file and to a pipe.
#
# The floor is mochila_write_replay making one write per read of standard
# input that the session makes (the bytes printed since the previous read),
# one at the end, and for the tabu trace file the same: at each read, the file
# emptied if a search emptied it since and the lines it must then hold written
# in one call. Whatever the program computes, it cannot write out less often
# while everyone waiting on it sees every prompt and every trace line. The
# figure printed is the floor's time over the program's (1.0: as fast as the
# floor). Runs alternate (program, floor, ...) and the median of each is taken,
# because the machine is shared.
#
#   bash bench/trace_speed.sh [BUILD_DIR] [RUNS] [OTHER_BUILD_DIR]
#
# BUILD_DIR (default build/default) holds mochila, mochila_menu_cycles (the
# menu program with the VNS bounded by cycles) and mochila_write_replay; RUNS
# (default 7) timed runs per session and sink. With OTHER_BUILD_DIR (another
# build of this program, e.g. of an earlier commit), its sessions are timed in
# the same alternation and its figures printed beside. Each session's output
# is kept in BUILD_DIR/trace_speed/ with its sha256, so that two builds can be
# shown to write the same bytes; strace gives the write calls and the floor.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/default}" && pwd)"
runs="${2:-7}"
other=""
if [ -n "${3:-}" ]; then
    other="$(cd "$3" && pwd)"
fi
for dir in "$build" ${other:+"$other"}; do
    for binary in mochila mochila_menu_cycles; do
        if [ ! -x "$dir/$binary" ]; then
            echo "bench/trace_speed.sh: no $binary in $dir (build it first)" >&2
            exit 1
        fi
    done
done
if [ ! -x "$build/mochila_write_replay" ]; then
    echo "bench/trace_speed.sh: no mochila_write_replay in $build (build it first)" >&2
    exit 1
fi
for tool in python3 strace; do
    command -v "$tool" >/dev/null || {
        echo "bench/trace_speed.sh: $tool is needed" >&2
        exit 1
    }
done

work="$build/trace_speed"
mkdir -p "$work/run"
cp "$root/data/peso50.txt" "$root/data/beneficio50.txt" "$work/run/"

python3 - "$build" "$work" "$runs" "$other" <<'PY'
import hashlib, os, re, statistics, subprocess, sys, time

build, work, runs, other = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
replay = os.path.join(build, "mochila_write_replay")
run_dir = os.path.join(work, "run")


def programs(where):
    return os.path.join(where, "mochila"), os.path.join(where, "mochila_menu_cycles")


greedy = "1\n1\n"
# name, which program (0 the menu, 1 the menu with the VNS bounded) and its
# arguments, replies: long enough for tens of MB each.
sessions = [
    ("inicial gulosa (1 1)", 0, [], greedy * 300 + "0\n"),
    ("descida randomica (3)", 0, [], greedy + "3\n" * 9000 + "0\n"),
    ("busca tabu (5)", 0, [], greedy + "5\n" * 800 + "0\n"),
    # The same with valordefoBT.out on tmpfs, where a line written costs less.
    ("busca tabu, rastro tmpfs", 0, [], greedy + "5\n" * 800 + "0\n"),
    ("simulated annealing (6)", 0, [], greedy + "6\n" * 12 + "0\n"),
    # The genetic algorithm pauses 19 times; its reply's line end takes the first.
    ("algoritmo genetico (8)", 0, [], greedy + ("8\n" + "\n" * 18) * 2000 + "0\n"),
    ("VND (9)", 0, [], greedy + "9\n" * 12000 + "0\n"),
    ("VNS, 100 ciclos (10)", 1, ["100"], greedy + "10\n" * 150 + "0\n"),
]

sink_file = os.path.join(work, "sink.out")
trace_link = os.path.join(run_dir, "valordefoBT.out")
tmpfs_trace = "/dev/shm/mochila_trace_speed_%d.out" % os.getpid()


def trace_on_tmpfs(wanted):
    if os.path.lexists(trace_link):
        os.remove(trace_link)
    if wanted:
        os.symlink(tmpfs_trace, trace_link)


def record_events(argv, stdin_path):
    """The session's reads of standard input and its write calls, from strace:
    ("r",), ("o", bytes) to standard output, ("t", bytes) to the trace file,
    ("z",) where the trace file was emptied."""
    log = os.path.join(work, "strace.log")
    with open(stdin_path, "rb") as given, open(os.devnull, "wb") as out:
        subprocess.call(["strace", "-f", "-qq", "-e", "trace=read,write,openat,ftruncate", "-e",
                         "signal=none", "-o", log] + argv, stdin=given, stdout=out, cwd=run_dir)
    events, trace_fds = [], set()
    with open(log, errors="replace") as f:
        for line in f:
            result = re.search(r"= (-?\d+)(?: [A-Z].*)?$", line)
            if result is None:
                continue
            value = int(result.group(1))
            if "openat(" in line and "valordefoBT.out" in line and value >= 0:
                trace_fds.add(value)
                events.append(("z",))
            elif (m := re.search(r"ftruncate\((\d+),", line)) and int(m.group(1)) in trace_fds:
                events.append(("z",))
            elif re.search(r"\bread\(0,", line):
                events.append(("r",))
            elif (m := re.search(r"\bwrite\((\d+),", line)) and value > 0:
                fd = int(m.group(1))
                if fd == 1:
                    events.append(("o", value))
                elif fd in trace_fds:
                    events.append(("t", value))
    os.remove(log)
    return events


def floor_of(events):
    """The least calls that keep every prompt and trace line out at each read:
    at each read and at the end, one write of what standard output got since
    the last read, and the trace file brought to what it must hold then."""
    calls, out, trace, emptied = [], 0, 0, False

    def settle():
        if out:
            calls.append(("o", out))
        if emptied:
            calls.append(("z",))
        if trace:
            calls.append(("t", trace))

    for e in events:
        if e[0] == "r":
            settle()
            out, trace, emptied = 0, 0, False
        elif e[0] == "o":
            out += e[1]
        elif e[0] == "t":
            trace += e[1]
        else:
            emptied, trace = True, 0
    settle()
    return calls


def write_calls(events):
    return sum(1 for e in events if e[0] in "ot")


def save_calls(calls, path):
    with open(path, "w") as f:
        for c in calls:
            f.write("z\n" if c[0] == "z" else "%s %d\n" % c)


def timed(argv, stdin_path, sink, cwd=None):
    """Seconds from start to end, standard output to a file (emptied before the
    clock starts: freeing the last run's blocks is no part of this one), or
    through a pipe to cat when sink is "pipe"."""
    with open(stdin_path, "rb") as given:
        if sink == "pipe":
            start = time.perf_counter()
            program = subprocess.Popen(argv, stdin=given, stdout=subprocess.PIPE, cwd=cwd)
            reader = subprocess.Popen(["cat"], stdin=program.stdout, stdout=subprocess.DEVNULL)
            program.stdout.close()
            status = program.wait()
            reader.wait()
        else:
            with open(sink, "wb") as out:
                start = time.perf_counter()
                status = subprocess.call(argv, stdin=given, stdout=out, cwd=cwd)
        took = time.perf_counter() - start
    if status != 0:
        sys.exit("bench/trace_speed.sh: %s ended with status %d" % (" ".join(argv), status))
    return took


def digest_of(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()[:16]


builds = [("agora", build)] + ([("outra", other)] if other else [])
header = "%-26s %6s %9s %7s %6s %6s" % ("sessao", "MB", "chamadas", "piso", "arq", "pipe")
if other:
    header += " %9s %6s %6s" % ("outra ch.", "arq", "pipe")
header += " %9s %9s %7s  %s" % ("piso MB/s", "pipe MB/s", "cat arq", "sha256")
print(header)
for index, (name, which, args, replies) in enumerate(sessions):
    if "tmpfs" in name and not os.path.isdir("/dev/shm"):
        continue
    trace_on_tmpfs("tmpfs" in name)
    replies_path = os.path.join(work, "session%d.in" % index)
    with open(replies_path, "w") as f:
        f.write(replies)
    argv = {tag: [programs(where)[which]] + args for tag, where in builds}
    digests, calls = {}, {}
    for tag, _ in builds:
        saved = os.path.join(work, "session%d.%s.out" % (index, tag))
        timed(argv[tag], replies_path, saved, run_dir)
        digests[tag] = digest_of(saved)
        events = record_events(argv[tag], replies_path)
        calls[tag] = write_calls(events)
        if tag == "agora":
            size = os.path.getsize(saved)
            floor = floor_of(events)
            floor_path = os.path.join(work, "session%d.floor" % index)
            save_calls(floor, floor_path)
    floor_argv = [replay, floor_path, trace_link]
    saved = os.path.join(work, "session%d.agora.out" % index)
    times = {}
    for _ in range(runs):
        for sink in (sink_file, "pipe"):
            for tag, _ in builds:
                times.setdefault((tag, sink), []).append(timed(argv[tag], replies_path, sink, run_dir))
            times.setdefault(("piso", sink), []).append(timed(floor_argv, replies_path, sink))
        times.setdefault(("cat", sink_file), []).append(timed(["cat", saved], replies_path, sink_file))
    m = {k: statistics.median(v) for k, v in times.items()}
    mb = size / 1e6
    line = "%-26s %6.1f %9d %7d %6.2f %6.2f" % (
        name, mb, calls["agora"], sum(1 for c in floor if c[0] in "ot"),
        m[("piso", sink_file)] / m[("agora", sink_file)], m[("piso", "pipe")] / m[("agora", "pipe")])
    if other:
        line += " %9d %6.2f %6.2f" % (calls["outra"], m[("piso", sink_file)] / m[("outra", sink_file)],
                                       m[("piso", "pipe")] / m[("outra", "pipe")])
    line += " %9.0f %9.0f %7.2f  %s" % (mb / m[("piso", sink_file)], mb / m[("piso", "pipe")],
                                        m[("cat", sink_file)] / m[("agora", sink_file)], digests["agora"])
    if other:
        line += " " + ("(igual)" if digests["outra"] == digests["agora"] else "outra: " + digests["outra"])
    print(line)
    sys.stdout.flush()
os.remove(sink_file)
trace_on_tmpfs(False)
if os.path.exists(tmpfs_trace):
    os.remove(tmpfs_trace)
print("(arq, pipe: tempo do piso / tempo do programa, saida num arquivo e num pipe lido por cat;")
print(" mediana de %d; chamadas: write na saida padrao e no rastro; piso: as do piso;" % runs)
print(" cat arq: vazao do programa / vazao do cat no mesmo arquivo)")
PY

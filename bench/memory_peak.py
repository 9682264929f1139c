#!/usr/bin/env python3
"""The batch's memory estimate against the memory its runs really take.

    python3 bench/memory_peak.py BUILD_DIR [--sizes 100000,1000000] [--threads 1,2,8]
                                            [--methods tabu,sa]

For every method, instance size and thread count it runs one batch (as many
runs as threads, so that every thread holds a run at once) on an uncorrelated
instance made by `generate`, and prints:

- estimate: what the batch expects to hold at its peak in address space, from
  its refusal ("precisa de cerca de N MB", made to appear under a small
  RLIMIT_AS) plus what the process held when it estimated (the limit less the
  room the refusal reports); est-rss the same for resident memory (the
  figures of the refusal without the threads' stacks);
- rss: the peak resident size (wait4's ru_maxrss, as /usr/bin/time -v gives);
- vm: the peak address space (VmPeak, read every 2 ms), with the threads'
  malloc arenas left out (GLIBC_TUNABLES arena_max=1): under a limit the batch
  lets malloc make only the arenas that fit beyond its estimate, and the
  threads share the main one at the tightest, so this is what `ulimit -v`
  must allow;
- ratio: estimate over vm, and est-rss over rss;
- at-limit: whether the batch, under a limit just wide enough for its own
  check (the estimate plus the check's 32 MB margin, and 2 MB for the
  rounding of its figures), runs to status 0.

SA and VNS take minutes a run at 1,000,000 items, so they run with a budget of
5 seconds (which also makes them keep their best solution apart).
"""

import argparse
import os
import re
import resource
import subprocess
import sys
import tempfile
import time

METHODS = ["descida1", "descida2", "randomica", "nao-ascendente", "tabu", "sa", "grasp", "ag",
           "vnd", "vns"]
BUDGETED = {"sa", "vns"}
MB = 1024 * 1024
SLACK = 32 * MB


def run(cmd, limit=None, env=None):
    """Status, VmPeak in bytes, ru_maxrss in bytes and standard error of cmd."""
    def restrict():
        if limit is not None:
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            preexec_fn=restrict, env=env)
    status_path = "/proc/%d/status" % proc.pid
    peak = 0
    # The status file goes with the process: the peak is the last read of a
    # high-water mark, taken until the process is gone.
    while True:
        try:
            with open(status_path) as f:
                for line in f:
                    if line.startswith("VmPeak:"):
                        peak = max(peak, int(line.split()[1]) * 1024)
        except OSError:
            pass
        if os.waitid(os.P_PID, proc.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is not None:
            break
        time.sleep(0.002)
    _, status, usage = os.wait4(proc.pid, 0)
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    code = os.waitstatus_to_exitcode(status)
    return code, peak, usage.ru_maxrss * 1024, err


def figure(name, text):
    found = re.search(name + r" (\d+) MB", text)
    return int(found.group(1)) * MB if found else 0


def estimate(cmd, limit, env):
    """The batch's estimates of its peak address space and resident memory,
    from its refusal; None when it was not refused."""
    code, _, _, err = run(cmd, limit, env)
    need = figure("precisa de cerca de", err)
    if code != 1 or need == 0 or "mas ha" not in err:
        return None
    used = limit - figure("mas ha", err)
    table = figure("tabela de resultados", err)
    resident = table + max(figure("otimo exato", err), figure("execucoes", err))
    return need + used, resident + used


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--sizes", default="100000,1000000")
    parser.add_argument("--threads", default="1,2,8")
    parser.add_argument("--methods", default=",".join(METHODS))
    args = parser.parse_args()
    program = os.path.join(args.build, "mochila-experimentos")
    # The messages parsed are the untranslated ones.
    plain = dict(os.environ, LC_ALL="C")
    no_arenas = dict(plain, GLIBC_TUNABLES="glibc.malloc.arena_max=1")
    with tempfile.TemporaryDirectory() as folder:
        print("| method | n | threads | estimate MB | vm MB | ratio | est-rss MB | rss MB | ratio "
              "| at-limit |")
        print("|---|---|---|---|---|---|---|---|---|---|")
        for n in [int(x) for x in args.sizes.split(",")]:
            path = os.path.join(folder, "u%d.txt" % n)
            subprocess.run([program, "generate", "--items", str(n), "--range", "1000", "--index",
                            "50", "--of", "100", "--output", path], check=True)
            # What reading the instance and its optimum take: the probe's limit
            # sits a little above it, below what any run adds.
            _, loaded, _, _ = run([program, "--instance", path, "--optimum-only"], env=plain)
            for method in args.methods.split(","):
                for threads in [int(x) for x in args.threads.split(",")]:
                    cmd = [program, "--instance", path, "--methods", method, "--runs",
                           str(threads), "--threads", str(threads)]
                    if method in BUDGETED:
                        cmd += ["--budget-seconds", "5"]
                    est = estimate(cmd, loaded + 16 * MB, plain)
                    code, _, rss, err = run(cmd, env=plain)
                    if code != 0:
                        sys.exit("%s failed: %s" % (" ".join(cmd), err))
                    _, vm, _, _ = run(cmd, env=no_arenas)
                    if est is None:
                        print("| %s | %d | %d | (no refusal) | %.0f | | | %.0f | | |" %
                              (method, n, threads, vm / MB, rss / MB))
                        continue
                    fits, _, _, _ = run(cmd, est[0] + SLACK + 2 * MB, env=plain)
                    print("| %s | %d | %d | %.0f | %.0f | %.2f | %.0f | %.0f | %.2f | %s |" %
                          (method, n, threads, est[0] / MB, vm / MB, est[0] / vm, est[1] / MB,
                           rss / MB, est[1] / rss, "ok" if fits == 0 else "status %d" % fits),
                          flush=True)


if __name__ == "__main__":
    main()

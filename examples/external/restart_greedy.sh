#!/bin/sh
# A random-restart greedy as a method of mochila-experimentos, in shell and awk:
#
#   mochila-experimentos --external greedy-awk=examples/external/restart_greedy.sh ...
#
# Each restart puts the items in a random order and takes each one that still
# fits (one evaluation per solution made); the best is kept. It stops at
# --budget-evaluations, or after --restarts K solutions (default 200) without
# one. It speaks the batch's protocol (docs/own-method.md): an "evaluations
# objective" line at each improvement, then "evaluations solution".
set -eu
instance='' seed=0 budget=-1 restarts=200
while [ $# -gt 0 ]; do
    case $1 in
        --instance) instance=$2 ;;
        --seed) seed=$2 ;;
        --budget-evaluations) budget=$2 ;;
        --budget-seconds) ;;  # a restart takes microseconds; the count bounds it
        --restarts) restarts=$2 ;;
        *) echo "restart_greedy.sh: opcao desconhecida: $1" >&2; exit 2 ;;
    esac
    shift 2
done
[ -n "$instance" ] || { echo "restart_greedy.sh: falta --instance" >&2; exit 2; }

exec awk -v seed="$seed" -v budget="$budget" -v restarts="$restarts" '
    NR == 1 { n = $1; capacity = $2; next }
    NR <= n + 1 { benefit[NR - 2] = $1; weight[NR - 2] = $2 }
    END {
        srand(seed)
        limit = budget >= 0 ? budget : restarts
        best = ""
        for (e = 1; e <= limit; e++) {
            for (i = 0; i < n; i++) { order[i] = i; take[i] = 0 }
            for (i = n - 1; i > 0; i--) {
                j = int(rand() * (i + 1)); t = order[i]; order[i] = order[j]; order[j] = t
            }
            load = 0; value = 0
            for (k = 0; k < n; k++) {
                i = order[k]
                if (load + weight[i] <= capacity) { take[i] = 1; load += weight[i]; value += benefit[i] }
            }
            # Always feasible, so the objective is the benefit alone.
            if (best == "" || value > best) {
                best = value; bits = ""
                for (i = 0; i < n; i++) bits = bits take[i]
                print e, value
            }
        }
        print limit, bits
    }' "$instance"

#!/usr/bin/env bash
# The exact solver's table in docs/exact.md: writes every family and hard
# class at n = 1,000 to 1,000,000 and R = 1,000 to 10^7 (h = 50 of 100) into a
# scratch folder, solves each instance in processes of their own and prints
# the Markdown table with the fitted growth. With PEER set to a command that
# prints "value seconds" as its last line for an instance file, that command
# runs alternately on the same files and fills the peer's columns.
#
#   bash bench/exact_table.sh [path/to/mochila_exact_bench] > table.md
#
# About 150 instances of up to 15 MB each; give it an hour or two, most of
# it on the instances that reach the time limit (TIME_LIMIT, 60 s each).
# MAX_STATES raises the solver's state cap (2^22 by default, about 200 MB).
set -euo pipefail
bench=${1:-build/default/mochila_exact_bench}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$bench" write "$dir" --n 1000,10000,100000,1000000 --r 1000,100000,10000000 >/dev/null
"$bench" compare "$dir"/*.txt --runs "${RUNS:-5}" --time-limit "${TIME_LIMIT:-60}" \
    ${MAX_STATES:+--max-states "$MAX_STATES"} \
    ${PEER:+--peer "$PEER"} >"$dir/results.csv"
"$bench" table "$dir/results.csv"

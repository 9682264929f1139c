#!/usr/bin/env bash
# Remakes the pictures of docs/batch.md: from the shipped example instance,
# plots/tabu_trace.png (one tabu search after a greedy start, menu options 1, 1
# and 5) and plots/runs.png (30 runs of every method from random starts); from
# the generated set data/generated/, plots/cd_diagram.png (the methods' average
# ranks over its eight instances, 30 runs of every method from random starts).
# Needs gnuplot (Debian: gnuplot-nox) and a build of both programs.
#
#   bash plots/make_pictures.sh [build directory, default build/default]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/default}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root/data/peso50.txt" "$root/data/beneficio50.txt" "$work/"
cd "$work"

printf '1\n1\n5\n0\n' | "$build/mochila" > /dev/null
gnuplot -e "entrada='valordefoBT.out'; saida='$root/plots/tabu_trace.png'" "$root/plots/tabu_trace.gp"

"$build/mochila-experimentos" --start aleatoria --csv runs.csv > table.txt
otimo="$(awk -F': ' '/^Otimo da funcao objetivo: / { print $2 }' table.txt)"
gnuplot -e "csv='runs.csv'; otimo=$otimo; saida='$root/plots/runs.png'" "$root/plots/runs.gp"
cat table.txt

"$build/mochila-experimentos" --instance "$root/data/generated" --start aleatoria --stats \
    --cd-data cd.dat > comparison.txt
gnuplot -e "dados='cd.dat'; saida='$root/plots/cd_diagram.png'" "$root/plots/cd_diagram.gp"
sed -n '/^Entre instancias/,$p' comparison.txt

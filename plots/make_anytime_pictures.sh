#!/usr/bin/env bash
# Remakes docs/batch.md's three anytime pictures from the shipped generated set
# data/anytime/ (three classic families of 200 items): five methods, 10 runs
# from partly random greedy starts, a budget of 20,000 evaluations with
# restarts, and the trajectories logged; then plots/anytime_convergence.png,
# anytime_ecdf.png and anytime_final_gaps.png from the plot data of the log.
# Needs gnuplot (Debian: gnuplot-nox) and a build of the batch program.
#
#   bash plots/make_anytime_pictures.sh [build directory, default build/default]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/default}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cd "$root"
"$build/mochila-experimentos" --instance data/anytime --start parcial --runs 10 --methods descida1,tabu,sa,ag,vns \
    --budget-evaluations 20000 --restarts --log "$work/log" > "$work/table.txt"
set_name='3 instâncias de 200 itens, 20000 avaliações com reinícios'
gnuplot -e "dados='$work/log/convergence.dat'; saida='$root/plots/anytime_convergence.png'; titulo='Convergência: $set_name'" \
    "$root/plots/convergence.gp"
gnuplot -e "dados='$work/log/ecdf.dat'; saida='$root/plots/anytime_ecdf.png'; titulo='Alvos atingidos (ECDF): $set_name'" \
    "$root/plots/ecdf.gp"
gnuplot -e "dados='$work/log/final_gaps.dat'; saida='$root/plots/anytime_final_gaps.png'; titulo='Gap final: $set_name'" \
    "$root/plots/final_gaps.gp"
cat "$work/table.txt"

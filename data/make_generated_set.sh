#!/usr/bin/env bash
# Remakes data/generated/: eight instances of the generator, four classic
# families at 100 and 200 items, range 1000, instance 1 of a series of 2
# (capacity a third of the weight sum), seed 1. They are small enough that a
# batch of every method, 30 runs each, ends in seconds, and differ enough that
# the methods' ranks change from one to another: docs/batch.md's comparison and
# critical-difference diagram come from a batch over them.
#
#   bash data/make_generated_set.sh [build directory, default build/default]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/default}" && pwd)"
out="$root/data/generated"
mkdir -p "$out"
rm -f "$out"/*.txt
for family in uncorrelated weakly-correlated strongly-correlated inverse-strongly-correlated; do
    for n in 100 200; do
        "$build/mochila-experimentos" generate --family "$family" --items "$n" --range 1000 \
            --index 1 --of 2 --seed 1 --output "$out/$family-$n.txt"
    done
done

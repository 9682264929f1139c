#!/usr/bin/env bash
# Joins the shards of a grid once they have all finished: the Slurm job that
# depends on the array (cluster/slurm-grid.sh), or the last step of
# cluster/parallel-grid.sh.
#
#   merge.sbatch PROGRAM N OUT
#
# Reads OUT/shard-1.csv .. OUT/shard-N.csv in shard order (and each shard's
# OUT/shard-I-log) and writes the joined runs to OUT/merged.csv, the table to
# OUT/table.txt and the whole grid's trajectories (anytime tables, IOH data) to
# OUT/merged-log.
#SBATCH --job-name=mochila-merge
#SBATCH --ntasks=1
set -euo pipefail

[ $# -eq 3 ] || { echo "uso: merge.sbatch PROGRAM N OUT" >&2; exit 2; }
program=$1 shards=$2 out=$3
files=()
for ((i = 1; i <= shards; i++)); do
    files+=("$out/shard-$i.csv")
done
exec "$program" merge --csv "$out/merged.csv" --log "$out/merged-log" "${files[@]}" > "$out/table.txt"

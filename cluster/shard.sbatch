#!/usr/bin/env bash
# One shard of a batch grid: a Slurm job-array task (submitted by
# cluster/slurm-grid.sh) or a GNU parallel job (cluster/parallel-grid.sh), which
# sets SLURM_ARRAY_TASK_ID itself.
#
#   shard.sbatch PROGRAM N OUT [BATCH OPTIONS...]
#
# Task T (0-based) runs slice T+1 of N and writes OUT/shard-(T+1).csv, with the
# shard's own table in OUT/shard-(T+1).txt and its runs' trajectories in
# OUT/shard-(T+1)-log (for the merge's anytime tables, log and page). A task
# that runs again (Slurm requeued it after a preemption or a node failure)
# resumes from the journal its first attempt left beside the CSV.
#SBATCH --job-name=mochila-shard
#SBATCH --ntasks=1
set -euo pipefail

[ $# -ge 3 ] || { echo "uso: shard.sbatch PROGRAM N OUT [OPCOES...]" >&2; exit 2; }
program=$1 shards=$2 out=$3
shift 3
: "${SLURM_ARRAY_TASK_ID:?fora de um job array: defina SLURM_ARRAY_TASK_ID}"
i=$((SLURM_ARRAY_TASK_ID + 1))
resume=()
[ ! -f "$out/shard-$i.csv.journal" ] || resume=(--resume)
exec "$program" "$@" --shard "$i/$shards" --csv "$out/shard-$i.csv" --log "$out/shard-$i-log" \
    "${resume[@]}" > "$out/shard-$i.txt"

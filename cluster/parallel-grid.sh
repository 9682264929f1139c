#!/usr/bin/env bash
# Runs a batch grid with GNU parallel, here or over ssh: the same shards and
# merge as cluster/slurm-grid.sh, without a scheduler.
#
#   cluster/parallel-grid.sh [--shards N] [--out DIR] [--program PATH] [--jobs J]
#                            [--sshlogin LOGIN]... -- BATCH OPTIONS...
#
#   --shards N        slices of the grid (4)
#   --out DIR         shard-I.csv (and .csv.toml), shard-I.txt, shard-I-log/, merged.csv,
#                     merged-log/, table.txt (./grid)
#   --program PATH    mochila-experimentos ($MOCHILA_EXPERIMENTOS, else build/default/)
#   --jobs J          shards at a time on each host (parallel's default: one per core)
#   --sshlogin LOGIN  run on these hosts (parallel's --sshlogin, e.g. 4/user@host or ":"
#                     for this one); the program, this folder and DIR must be at the
#                     same paths on every host, as on a shared file system
#
# Stops at the first failed shard. On success the merge runs here and its table
# is printed; the exit status is the first failure's, or the merge's.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
die() { echo "parallel-grid: $*" >&2; exit 2; }

shards=4 out=grid
program=${MOCHILA_EXPERIMENTOS:-$here/../build/default/mochila-experimentos}
parallel_extra=()
while [ $# -gt 0 ]; do
    case $1 in
        --shards) shards=${2:?}; shift 2 ;;
        --out) out=${2:?}; shift 2 ;;
        --program) program=${2:?}; shift 2 ;;
        --jobs) parallel_extra+=(--jobs "${2:?}"); shift 2 ;;
        --sshlogin) parallel_extra+=(--sshlogin "${2:?}"); shift 2 ;;
        --) shift; break ;;
        *) die "opcao desconhecida: $1 (as opcoes do lote vem depois de --)" ;;
    esac
done
command -v parallel >/dev/null || die "parallel nao encontrado (apt-get install -y parallel)"
. "$here/grid-common.sh"
grid_prepare

# Each job is the Slurm array task with its index given by hand; --quote keeps
# the batch options' words intact on the way through parallel's shell.
parallel --will-cite --halt now,fail=1 --quote --workdir "$PWD" "${parallel_extra[@]}" \
    env SLURM_ARRAY_TASK_ID={} bash "$here/shard.sbatch" "$program" "$shards" "$out" "$@" \
    ::: $(seq 0 $((shards - 1)))
bash "$here/merge.sbatch" "$program" "$shards" "$out"
cat "$out/table.txt"

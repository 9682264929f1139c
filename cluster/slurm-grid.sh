#!/usr/bin/env bash
# Runs a batch grid on Slurm: a job array of N shards and a merge job that
# starts once every shard has succeeded.
#
#   cluster/slurm-grid.sh [--shards N] [--out DIR] [--program PATH] [--wait SECONDS]
#                         [--sbatch OPTION]... -- BATCH OPTIONS...
#
#   --shards N       slices of the grid, one array task each (4)
#   --out DIR        where shard-I.csv (and .csv.toml), shard-I.txt, shard-I-log/,
#                    merged.csv, merged-log/, table.txt and the Slurm logs go (./grid); it must be
#                    visible from every node
#   --program PATH   mochila-experimentos ($MOCHILA_EXPERIMENTOS, else build/default/)
#   --wait SECONDS   wait for the merge job, print its table and exit 0 only if it
#                    completed; 0 (the default) submits and returns
#   --sbatch OPTION  passed to both sbatch calls, e.g. --sbatch=--partition=long
#
# BATCH OPTIONS are the batch's own (instances, --methods, --runs, --seed,
# parameters, --threads); each shard adds --shard I/N, --csv and --log (and --resume
# when Slurm runs it again). Relative paths in
# them are read from the folder the jobs start in, the current one.
# Prints the two job ids ("array ID" and "merge ID").
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
die() { echo "slurm-grid: $*" >&2; exit 2; }

shards=4 out=grid wait_s=0
program=${MOCHILA_EXPERIMENTOS:-$here/../build/default/mochila-experimentos}
sbatch_extra=()
while [ $# -gt 0 ]; do
    case $1 in
        --shards) shards=${2:?}; shift 2 ;;
        --out) out=${2:?}; shift 2 ;;
        --program) program=${2:?}; shift 2 ;;
        --wait) wait_s=${2:?}; shift 2 ;;
        --sbatch) sbatch_extra+=("${2:?}"); shift 2 ;;
        --sbatch=*) sbatch_extra+=("${1#--sbatch=}"); shift ;;
        --) shift; break ;;
        *) die "opcao desconhecida: $1 (as opcoes do lote vem depois de --)" ;;
    esac
done
[[ $wait_s =~ ^[0-9]+$ ]] || die "--wait espera segundos: $wait_s"
command -v sbatch >/dev/null || die "sbatch nao encontrado"
. "$here/grid-common.sh"
grid_prepare

array=$(sbatch --parsable "${sbatch_extra[@]}" --array="0-$((shards - 1))" \
    --output="$out/slurm-%A_%a.out" "$here/shard.sbatch" "$program" "$shards" "$out" "$@")
array=${array%%;*}
# A failed shard cancels the merge rather than leaving it pending for ever.
merge=$(sbatch --parsable "${sbatch_extra[@]}" --dependency="afterok:$array" \
    --kill-on-invalid-dep=yes --output="$out/slurm-%j.out" \
    "$here/merge.sbatch" "$program" "$shards" "$out")
merge=${merge%%;*}
echo "array $array"
echo "merge $merge"
[ "$wait_s" -gt 0 ] || exit 0

job_state() { scontrol show job -o "$1" 2>/dev/null | sed -n 's/.*JobState=\([A-Z_]*\).*/\1/p' | head -n 1; }
deadline=$((SECONDS + wait_s))
state=
while [ $SECONDS -lt $deadline ]; do
    state=$(job_state "$merge")
    case $state in
        COMPLETED|FAILED|CANCELLED|TIMEOUT|NODE_FAIL|OUT_OF_MEMORY|PREEMPTED|BOOT_FAIL|DEADLINE) break ;;
    esac
    sleep 0.5
done
if [ "$state" != COMPLETED ]; then
    echo "slurm-grid: o merge $merge terminou como ${state:-desconhecido} (limite ${wait_s}s)" >&2
    scontrol show job -o "$array" 2>/dev/null |
        awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^(JobId|ArrayTaskId|JobState|ExitCode)=/) printf "%s ", $i; print "" }' >&2
    for log in "$out"/slurm-*.out; do
        [ -s "$log" ] && { echo "--- $log" >&2; tail -n 20 "$log" >&2; }
    done
    [ "$state" = "" ] || [ "$state" = PENDING ] || [ "$state" = RUNNING ] && scancel "$array" "$merge" 2>/dev/null
    exit 1
fi
cat "$out/table.txt"

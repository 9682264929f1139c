# What cluster/slurm-grid.sh and cluster/parallel-grid.sh share: checking their
# options and preparing the output folder. Sourced, with shards, out and program set.

grid_prepare() {
    [[ $shards =~ ^[1-9][0-9]*$ ]] || die "--shards espera um inteiro >= 1: $shards"
    [ -x "$program" ] || die "$program nao e executavel (--program)"
    program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")
    mkdir -p "$out"
    out=$(cd "$out" && pwd)
    # Files of an earlier grid in the same folder must not be merged into this
    # one, nor its journals resumed by it.
    rm -f "$out"/shard-*.csv "$out"/shard-*.txt "$out"/shard-*.csv.toml "$out"/shard-*.csv.journal \
        "$out/merged.csv" "$out/merged.csv.toml" "$out/table.txt"
    rm -rf "$out"/shard-*-log "$out/merged-log"
}

# Shared by the grid tests: a small grid, its single-process result and the
# comparison of a merged result with it. Sourced; needs $program and $work.

# Everything the batch is given, apart from --shard and --csv.
grid_options() {
    printf '%s\n' --instance "$work/inst-1.txt" --instance "$work/inst-2.txt" \
        --methods sa,tabu --runs 3 --seed 1000 --sa-cooling 0.9 --tabu-size 5
}

make_grid() {
    "$program" generate --family uncorrelated --items 30 --range 100 --index 1 --of 2 --seed 7 \
        --output "$work/inst-1.txt"
    "$program" generate --family weakly-correlated --items 40 --range 100 --index 2 --of 2 \
        --seed 8 --output "$work/inst-2.txt"
    mapfile -t options < <(grid_options)
    "$program" "${options[@]}" --csv "$work/single.csv" --log "$work/single-log" > "$work/single.txt"
}

# A CSV without its time columns (each run's, the exact solver's), found by name.
csv_without_times() {
    awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "seconds" || $i == "exact_seconds") drop[i] = 1 }
             { line = ""; for (i = 1; i <= NF; i++) if (!(i in drop)) line = line (line == "" ? "" : ",") $i
               print line }' "$1"
}

# The table without its times: the exact solver's line, and the last field
# (ms/exec) of each row under every header line that starts with "metodo", up
# to the next blank line.
table_without_times() {
    awk '/^Tempo do otimo exato: / { next }
         $1 == "metodo" { rows = 1; NF--; print; next }
         rows && NF == 0 { rows = 0 }
         rows { NF--; print; next }
         { print }' "$1"
}

# Fails, showing the difference, unless DIR's merged.csv, table.txt and
# merged-log equal the single-process batch's, times apart.
check_merged() {  # DIR
    local status=0
    [ -s "$1/merged.csv" ] && [ -s "$1/table.txt" ] || { echo "FALHA: $1 sem merged.csv ou table.txt"; return 1; }
    diff <(csv_without_times "$work/single.csv") <(csv_without_times "$1/merged.csv") || status=1
    diff <(table_without_times "$work/single.txt") <(table_without_times "$1/table.txt") || status=1
    # The trajectories' files, their seconds apart.
    diff -r "$work/single-log/ioh" "$1/merged-log/ioh" || status=1
    diff "$work/single-log/anytime_budgets.csv" "$1/merged-log/anytime_budgets.csv" || status=1
    diff <(csv_without_times "$work/single-log/trajectories.csv") \
        <(csv_without_times "$1/merged-log/trajectories.csv") || status=1
    [ $status -eq 0 ] || echo "FALHA: o resultado de $1 difere do lote num so processo"
    return $status
}

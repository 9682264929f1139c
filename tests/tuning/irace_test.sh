#!/usr/bin/env bash
# irace with the shipped scenario and a small budget, for each parameter file,
# under a study's budget per run: irace's own check passes, the tuning
# finishes within its time, every run irace makes gets the study's budget, the
# configuration comes back as batch options ending with that budget, and the
# batch then runs with it under the budget. Fails, never skips, when R or
# irace is missing.
#
#   irace_test.sh PROGRAM
set -euo pipefail

program=$(readlink -f "${1:?uso: irace_test.sh PROGRAM}")
tuning=$(cd "$(dirname "$0")/../../tuning" && pwd)
work=$(mktemp -d /tmp/mochila-irace-test.XXXXXX)
trap 'rm -rf -- "$work"' EXIT
fail() { echo "FALHA: $*"; exit 1; }
# The program as the target runner calls it, each call's arguments logged.
cat > "$work/logged-program" <<EOF
#!/usr/bin/env bash
printf '%s\n' "\$*" >> "$work/calls.log"
exec "$program" "\$@"
EOF
chmod +x "$work/logged-program"
export MOCHILA_EXPERIMENTOS=$work/logged-program
study=(--budget-evaluations 2000 --restarts)

bash "$tuning/make-training-set.sh" "$program" "$work/instances"
mapfile -t instances < <(ls "$work/instances"/*)
[ ${#instances[@]} -eq 12 ] || fail "o conjunto de treino tem ${#instances[@]} instancias, nao 12"
batch_instances=(--instance "${instances[0]}" --instance "${instances[11]}")

for method in sa tabu; do
    params=$tuning/parameters-$method.txt
    rm -f "$work/calls.log"
    bash "$tuning/tune.sh" --check --parameters "$params" --instances "$work/instances" \
        --exec-dir "$work/check-$method" "${study[@]}"
    # 300 runs of the target runner; the limit leaves ctest's own for the rest.
    timeout 120 bash "$tuning/tune.sh" --parameters "$params" --instances "$work/instances" \
        --max-experiments 300 --exec-dir "$work/$method" "${study[@]}" > "$work/$method.best" ||
        fail "irace nao terminou para $method (status $?)"
    grep -q '^run-one ' "$work/calls.log" || fail "irace nao chamou run-one para $method"
    ! grep '^run-one ' "$work/calls.log" | grep -v -- " ${study[*]} " ||
        fail "run-one sem o orcamento do estudo para $method"
    best=$(tail -n 1 "$work/$method.best")
    [[ $best =~ ^--methods\ $method(\ --[a-z-]+\ [^\ ]+)+\ ${study[*]}$ ]] ||
        fail "configuracao de $method ilegivel: '$best'"
    # Every tuned option of the parameter file comes back with a value.
    for switch in $(awk '!/^#/ && NF && $1 != "method" { gsub(/"/, "", $2); print $2 }' "$params"); do
        [[ " $best " == *" $switch "* ]] || fail "$switch falta em '$best'"
    done
    read -r -a options <<< "$best"
    "$program" "${batch_instances[@]}" "${options[@]}" --runs 2 --csv "$work/$method.csv" \
        > "$work/$method.txt" || fail "o lote nao rodou com '$best'"
    # Under the study's budget with restarts, every run spends all of it.
    awk -F, -v m="$method" 'NR == 1 { for (i = 1; i <= NF; i++) { if ($i == "method") c = i
                                                                  if ($i == "evaluations") e = i }
                                      next }
        $c == m { found = 1 } $e != 2000 { spent_otherwise = 1 }
        END { exit !(c && e && found && !spent_otherwise) }' "$work/$method.csv" ||
        fail "o CSV do lote nao tem execucoes de $method, todas de 2000 avaliacoes"
    echo "ok: $method -> $best"
done

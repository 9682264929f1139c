#!/usr/bin/env bash
# irace tunes methods that are not the program's, through run-one: the (1+1)
# EA of examples/own-method in its own batch program (built against the
# installed package), and the same EA as an external Python command in the
# installed mochila-experimentos. Each returns a configuration, with which the
# batch then runs. Fails, never skips, when R or irace is missing.
#
#   irace_own_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(readlink -f "${1:?uso: irace_own_test.sh BUILD_DIR SOURCE_DIR}")
source=$(readlink -f "${2:?uso: irace_own_test.sh BUILD_DIR SOURCE_DIR}")
tuning=$source/tuning
work=$(mktemp -d "${TMPDIR:-/tmp}/mochila-irace-own-XXXXXX")
trap 'rm -rf -- "$work"' EXIT
fail() { echo "FALHA: $*"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" > /dev/null
cmake -S "$source/examples/own-method" -B "$work/own-build" -DCMAKE_PREFIX_PATH="$work/prefix" \
    > /dev/null
cmake --build "$work/own-build" -j 4 > /dev/null
own=$work/own-build/own-batch
bash "$tuning/make-training-set.sh" "$work/prefix/bin/mochila-experimentos" "$work/instances"
instance=$(ls "$work/instances"/* | head -n 1)
ea_py=$source/examples/external/one_plus_one_ea.py

tune() {  # NAME PROGRAM PARAMETERS [FIXED OPTIONS]
    MOCHILA_EXPERIMENTOS=$2 MOCHILA_RUN_ONE_OPTIONS=${4:-} timeout 200 bash "$tuning/tune.sh" \
        --parameters "$3" --instances "$work/instances" --max-experiments 60 \
        --exec-dir "$work/$1" > "$work/$1.best" || fail "irace nao terminou para $1 (status $?)"
    tail -n 1 "$work/$1.best"
}

best=$(tune ea "$own" "$source/examples/own-method/parameters-ea.txt")
[[ $best =~ ^--methods\ ea\ --ea-rate\ [0-9.]+$ ]] || fail "configuracao de ea ilegivel: '$best'"
read -r -a options <<< "$best"
"$own" --instance "$instance" "${options[@]}" --runs 2 > /dev/null || fail "o lote com '$best'"
echo "ok: ea -> $best"

fixed="--external ea-py=$ea_py --external-param ea-py:rate=1 --external-param ea-py:generations=2000"
best=$(tune ea-py "$work/prefix/bin/mochila-experimentos" \
    "$source/examples/external/parameters-ea-py.txt" "$fixed")
[[ $best =~ ^--methods\ ea-py\ --ea-py-rate\ [0-9.]+$ ]] ||
    fail "configuracao de ea-py ilegivel: '$best'"
read -r -a options <<< "$fixed $best"
"$work/prefix/bin/mochila-experimentos" --instance "$instance" "${options[@]}" --runs 2 \
    --csv "$work/ea-py.csv" > /dev/null || fail "o lote com '$best'"
awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "status") c = i; next }
    $c != "ok" { bad = 1 } END { exit bad || !c }' "$work/ea-py.csv" || fail "execucoes de ea-py falharam"
echo "ok: ea-py -> $best"

#!/usr/bin/env bash
# The library as a user gets it: the build installed into a scratch prefix,
# each public header compiled alone against it, find_package refusing a
# version it does not meet, and examples/own-method built against it as a
# project of its own. Its batch program then compares its (1+1) EA with
# built-in methods and with the same EA as an external command (Python) and
# the awk greedy, on every output: the table, the CSV (every objective the one
# the batch recomputed from its solution), the log, the statistics and the page; then
# run-one and merge with the new method.
#
#   own_method_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(readlink -f "${1:?uso: own_method_test.sh BUILD_DIR SOURCE_DIR}")
source=$(readlink -f "${2:?uso: own_method_test.sh BUILD_DIR SOURCE_DIR}")
work=$(mktemp -d "${TMPDIR:-/tmp}/mochila-own-method-XXXXXX")
trap 'rm -rf -- "$work"' EXIT
fail() { echo "FALHA: $*" >&2; exit 1; }
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" > /dev/null
[ -f "$prefix/lib/libmochila.a" ] || fail "lib/libmochila.a nao foi instalada"
[ -f "$prefix/lib/cmake/mochila/mochilaConfig.cmake" ] || fail "o pacote CMake nao foi instalado"

# Each public header alone, with nothing but the installed tree.
for header in "$prefix"/include/mochila/*.h; do
    echo "#include \"mochila/$(basename "$header")\"" |
        g++ -std=c++17 -fsyntax-only -Wall -Wextra -Wpedantic -Wformat=2 -Werror \
            -I "$prefix/include" -x c++ - ||
        fail "include/mochila/$(basename "$header") nao compila sozinho"
done
[ -z "$(grep -l '#include "\(runtime\|model\|engine\|instances\)/' "$prefix"/include/mochila/*.h)" ] ||
    fail "um cabecalho publico inclui um privado"

# The version is checked: 1.2 is met, 9.0 is not.
mkdir "$work/too-new"
cat > "$work/too-new/CMakeLists.txt" << 'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(too_new LANGUAGES CXX)
find_package(mochila 9.0 CONFIG REQUIRED)
CMAKE
if cmake -S "$work/too-new" -B "$work/too-new/build" -DCMAKE_PREFIX_PATH="$prefix" \
    > "$work/too-new.log" 2>&1; then
    fail "find_package(mochila 9.0) foi aceito"
fi
grep -q "1.2.0" "$work/too-new.log" || fail "a recusa da versao nao diz a versao instalada"

# The example, a project of its own, against the installed package.
cmake -S "$source/examples/own-method" -B "$work/own-build" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_TYPE=Release > "$work/own-configure.log" ||
    { cat "$work/own-configure.log"; fail "o exemplo nao configurou"; }
cmake --build "$work/own-build" -j 4 > "$work/own-build.log" 2>&1 ||
    { cat "$work/own-build.log"; fail "o exemplo nao compilou"; }
grep -q "warning" "$work/own-build.log" && { cat "$work/own-build.log"; fail "avisos ao compilar"; }
own=$work/own-build/own-batch
[ "$("$own" --version)" = "$("$build/mochila-experimentos" --version)" ] ||
    fail "--version do exemplo: $("$own" --version)"
"$own" --help | grep -q -- "--ea-rate X" || fail "--help nao mostra --ea-rate"

# The batch beside built-in methods and two external commands.
cd "$work"
"$own" --instance "$source/data/anytime" --methods descida1,sa,ea,ea-py,greedy-awk \
    --external "ea-py=$source/examples/external/one_plus_one_ea.py" \
    --external "greedy-awk=$source/examples/external/restart_greedy.sh" \
    --runs 3 --budget-evaluations 3000 --ea-rate 2 --external-param ea-py:rate=2 \
    --start aleatoria --threads 4 --stats --log log --report page --csv runs.csv > table.txt ||
    fail "o lote nao rodou"
for method in ea ea-py greedy-awk; do
    grep -q "^$method " table.txt || fail "a tabela nao tem $method"
    grep -q "\"$method\"" log/ioh/$method/IOHprofiler_f1_*.json || fail "o log IOH nao tem $method"
    grep -q ">$method<" page/index.html || fail "a pagina nao tem $method"
done
grep -q "Kruskal-Wallis H = " table.txt || fail "sem estatisticas"
# Every run is ok: the batch recomputes each final solution's objective and
# weight, and a run whose method left others would be "wrong-claim".
python3 - runs.csv << 'PY' || fail "o CSV do lote"
import csv, sys
rows = list(csv.DictReader(open(sys.argv[1])))
methods = {r["method"] for r in rows}
assert methods == {"descida1", "sa", "ea", "ea-py", "greedy-awk"}, methods
assert all(r["status"] == "ok" for r in rows), [r for r in rows if r["status"] != "ok"]
assert all(int(r["evaluations"]) <= 3000 for r in rows)
assert {r["ea_rate"] for r in rows} == {"2"} and {r["ea_py_rate"] for r in rows} == {"2"}
PY

# run-one, as irace calls it, and merge of two shards with the new method.
instance=$(ls "$source"/data/anytime/* | head -n 1)
cost=$("$own" run-one --instance "$instance" --method ea --seed 7 --ea-rate 1.5) ||
    fail "run-one com ea"
[[ $cost =~ ^-?[0-9]+(\.[0-9]+)?$ ]] || fail "run-one escreveu '$cost'"
for shard in 1 2; do
    "$own" --instance "$instance" --methods sa,ea --runs 3 --shard $shard/2 \
        --csv shard-$shard.csv > /dev/null || fail "fatia $shard"
done
"$own" --instance "$instance" --methods sa,ea --runs 3 > whole.txt
"$own" merge shard-1.csv shard-2.csv > merged.txt || fail "merge"
diff <(grep -E '^(sa|ea) ' whole.txt | awk '{$NF=""; print}') \
    <(grep -E '^(sa|ea) ' merged.txt | awk '{$NF=""; print}') || fail "merge difere do lote"
echo "ok: o exemplo compilou contra o pacote instalado e rodou com todas as saidas"

#!/usr/bin/env bash
# Runs the real program under valgrind memcheck on the shipped example instance:
# one scripted session that uses every menu option once (option 10 runs its
# full 20 s, slowed down by valgrind), then the failure paths that end the run
# early (missing instance file, tabu trace file that cannot be opened or
# written, unwritable standard output). Fails on any memcheck error or leak, on
# an unexpected exit status and on a session that did not reach every method.
#
#   bash scripts/memcheck.sh
#
# Uses build/default/mochila, configuring and building it when needed; set
# MOCHILA_BINARY to check another binary.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
if [ -n "${MOCHILA_BINARY:-}" ]; then
    binary="$MOCHILA_BINARY"
else
    binary="$root/build/default/mochila"
    if [ ! -f "$root/build/default/CMakeCache.txt" ]; then
        (cd "$root" && cmake --preset default >/dev/null)
    fi
    (cd "$root" && cmake --build --preset default --target mochila >/dev/null)
fi
if [ ! -x "$binary" ]; then
    echo "scripts/memcheck.sh: no binary at $binary" >&2
    exit 1
fi
command -v valgrind >/dev/null || {
    echo "scripts/memcheck.sh: valgrind is not installed" >&2
    exit 1
}

work="$(mktemp -d "${TMPDIR:-/tmp}/mochila-memcheck-XXXXXX")"
trap 'rm -rf "$work"' EXIT

leak_error=99
failed=0

# run NAME EXPECTED_STATUS STDOUT_TARGET INPUT [SETUP]: one session under
# memcheck in its own copy of the instance, after the shell command SETUP run in
# that directory; stdout is kept in $work/NAME.out unless sent elsewhere.
run() {
    local name="$1" expected="$2" stdout_target="$3" input="$4" setup="${5:-true}"
    local dir="$work/$name"
    mkdir -p "$dir"
    cp "$root/data/peso50.txt" "$root/data/beneficio50.txt" "$dir/"
    (cd "$dir" && eval "$setup")
    [ "$stdout_target" = "-" ] && stdout_target="$work/$name.out"
    local start status
    start=$(date +%s)
    set +e
    (cd "$dir" && printf '%b' "$input" |
        valgrind --tool=memcheck --leak-check=full --show-leak-kinds=all \
            --errors-for-leak-kinds=all --track-origins=yes --error-exitcode="$leak_error" \
            --log-file="$work/$name.valgrind" "$binary" >"$stdout_target" 2>"$work/$name.err")
    status=$?
    set -e
    local took=$(($(date +%s) - start))
    local errors heap
    errors="$(sed -n 's/.*ERROR SUMMARY: \([0-9]*\) errors.*/\1/p' "$work/$name.valgrind" | tail -1)"
    heap="$(sed -n 's/.*total heap usage: //p' "$work/$name.valgrind" | tail -1)"
    local verdict="ok"
    if [ "$status" -ne "$expected" ] || [ "${errors:-x}" != "0" ] ||
        ! grep -q 'All heap blocks were freed' "$work/$name.valgrind"; then
        verdict="FAILED (status $status, expected $expected)"
        failed=1
        sed 's/^/    /' "$work/$name.valgrind" | grep -v '^    ==[0-9]*== *$' | tail -40
    fi
    echo "$name: exit $status, ${errors:-?} memcheck errors, heap: ${heap:-?}, ${took}s - $verdict"
}

# Checks that the full session printed what each option prints.
expect_in_output() {
    local name="$1" text="$2"
    if ! grep -qF -- "$text" "$work/$name.out"; then
        echo "$name: the output lacks \"$text\" - FAILED"
        failed=1
    fi
}

# Every guarded option before a solution exists, then every option once: the
# three starts, both descents, 3 to 10 (the genetic algorithm pauses 19 times;
# the line end of its reply takes the first pause), and 0.
session='2\n1\n3\n4\n5\n6\n9\n10\n'
session+='1\n1\n1\n2\n1\n3\n2\n1\n2\n2\n3\n4\n5\n6\n7\n8\n'
session+='\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n'
session+='9\n10\n0\n'
echo "== memcheck: every option once (option 10 takes 20 s and more under valgrind)"
run every_option 0 - "$session"
for text in 'Solucao construida de forma gulosa:' 'Solucao construida de forma parcialmente gulosa:' \
    'Solucao aleatoria:' 'Melhor solucao encontrada pelo Metodo da descida 1 Optimal:' \
    'Melhor solucao encontrada pelo Metodo da descida 2 Optimal:' \
    'Melhor solucao encontrada pelo Metodo da Randomico de descida:' \
    'Saindo da Busca Tabu com fo_star' 'Melhor Solucao obtida pelo SA' \
    'funcao objetivo saindo do GRASP' 'Melhor solucao encontrada pelo Algoritmo Genetico:' \
    'Melhor solucao encontrada pelo VND:' 'Melhor solucao encontrada pelo VNS em 20 segundos:'; do
    expect_in_output every_option "$text"
done
if [ "$(tail -c 18 "$work/every_option.out")" != "         Escolha: " ]; then
    echo "every_option: the session did not end at the main menu - FAILED"
    failed=1
fi

echo "== memcheck: runs that end with a failure"
run missing_file 1 - '\n' 'rm peso50.txt'
run trace_file_is_a_directory 1 - '1\n1\n5\n' 'mkdir valordefoBT.out'
run trace_file_unwritable 1 - '1\n1\n5\n' 'ln -s /dev/full valordefoBT.out'
run output_unwritable 1 /dev/full '1\n1\n7\n0\n'
expect_in_output missing_file 'O Arquivo peso50.txt nao pode ser aberto.'
expect_in_output trace_file_is_a_directory 'O arquivo valordefoBT.out nao pode ser aberto'
expect_in_output trace_file_unwritable 'O arquivo valordefoBT.out nao pode ser aberto'
if ! grep -q 'saida padrao' "$work/output_unwritable.err"; then
    echo "output_unwritable: no message on standard error - FAILED"
    failed=1
fi

if [ "$failed" -ne 0 ]; then
    echo "memcheck: FAILED"
    exit 1
fi
echo "memcheck: no error and no leak"

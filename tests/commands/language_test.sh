#!/usr/bin/env bash
# The batch program in English and in Portuguese: its help, a refused option,
# a batch's tables and its page follow the locale, and the machine-read files
# (the CSV, its incomplete mark included, the --log folder with its IOH
# files) do not.
#
#   bash tests/commands/language_test.sh MOCHILA_EXPERIMENTOS
#
# English comes from en_US.UTF-8 when the machine has it (install-deps.sh
# makes it), else from LANGUAGE=en over C.UTF-8; Portuguese from pt_BR.UTF-8
# when the machine has it, and always from C and from no locale at all.
# Without any English locale the test is skipped (status 77).
set -euo pipefail
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

has_locale() {
    locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | sed 's/utf-8/utf8/' | grep -qx "$1"
}

# Each setting runs the program with nothing else of the caller's locale.
settings=(c none)
english=()
if has_locale en_us.utf8; then
    english=(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=en_US.UTF-8)
elif has_locale c.utf8; then
    echo "sem en_US.UTF-8: o ingles vem de LANGUAGE=en sobre C.UTF-8"
    english=(env -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 LANGUAGE=en)
else
    echo "SKIP: nenhuma localidade inglesa (en_US.UTF-8 ou C.UTF-8) nesta maquina"
    exit 77
fi
settings+=(en)
if has_locale pt_br.utf8; then
    settings+=(pt)
else
    echo "sem pt_BR.UTF-8: o portugues so e conferido em C e sem localidade"
fi

in_setting() {
    local setting="$1"
    shift
    case "$setting" in
        c) env -u LANG -u LC_MESSAGES -u LANGUAGE LC_ALL=C "$@" ;;
        none) env -u LANG -u LC_ALL -u LC_MESSAGES -u LANGUAGE "$@" ;;
        en) "${english[@]}" "$@" ;;
        pt) env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=pt_BR.UTF-8 "$@" ;;
    esac
}

failures=0
fail() {
    echo "FALHA: $*" >&2
    failures=$((failures + 1))
}

# What each setting prints, one file per command and setting.
"$program" generate --family weakly-correlated --items 30 --seed 3 --output fraca.txt
for s in "${settings[@]}"; do
    in_setting "$s" "$program" --help > "help.$s"
    in_setting "$s" "$program" generate --help > "generate.$s"
    in_setting "$s" "$program" run-one --help > "run-one.$s"
    in_setting "$s" "$program" merge --help > "merge.$s"
    status=0
    in_setting "$s" "$program" --runs 2 --bogus 2> "refused.$s" || status=$?
    [ "$status" -eq 2 ] || fail "--bogus em $s saiu com $status, nao 2"
    in_setting "$s" "$program" --instance fraca.txt --runs 3 --methods descida1,tabu,grasp \
        --budget-evaluations 2000 --threads 2 --stats --csv "runs.$s.csv" --log "log.$s" \
        --report "page.$s" > "batch.$s" 2> "batch-err.$s" ||
        fail "o lote em $s falhou: $(cat "batch-err.$s")"
    # A batch its deadline stops: the CSV ends on its mark.
    status=0
    in_setting "$s" "$program" --instance fraca.txt --methods vns --vns-time 0.1 --runs 100 \
        --threads 2 --max-seconds 0.3 --csv "cut.$s.csv" > "cut.$s" 2> "cut-err.$s" || status=$?
    [ "$status" -eq 3 ] || fail "o lote interrompido em $s saiu com $status, nao 3"
done

# Portuguese exactly as without a locale; English in English.
for name in help generate run-one merge refused; do
    for s in "${settings[@]}"; do
        if [ "$s" != en ] && ! cmp -s "$name.none" "$name.$s"; then
            fail "$name em $s difere de sem localidade"
        fi
    done
    if cmp -s "$name.none" "$name.en"; then
        fail "$name em ingles e igual ao portugues"
    fi
done
expect() {
    local file="$1" text="$2"
    grep -qF -- "$text" "$file" || fail "$file nao tem '$text'"
}
expect help.none "Uso: mochila-experimentos [opcoes]"
expect help.en "Usage: mochila-experimentos [options]"
expect help.en "  -h, --help          shows this text"
expect generate.en "Usage: mochila-experimentos generate [options]"
expect run-one.en "Usage: mochila-experimentos run-one [options]"
expect merge.en "Usage: mochila-experimentos merge [options] FILE.csv..."
expect refused.none "mochila-experimentos: opcao desconhecida: '--bogus'"
expect refused.en "mochila-experimentos: unknown option: '--bogus'"
expect refused.en "Use --help to see the options."
expect batch.none "Otimo da funcao objetivo: "
expect batch.en "Optimum of the objective function: "
expect page.none/index.html '<html lang="pt">'
expect page.en/index.html '<html lang="en">'
expect page.en/index.html "Results by method"
expect cut.none "lote incompleto: o limite de 0.3 s (--max-seconds) se esgotou com "
expect cut.en "incomplete batch: the limit of 0.3 s (--max-seconds) ran out with "
for s in "${settings[@]}"; do
    # Numbers keep their dot in every language.
    grep -qE '^[A-Za-z ]+: [0-9]+\.[0-9]{6} s$' "batch.$s" ||
        fail "o tempo do otimo em $s nao tem ponto decimal"
done

# The CSV and the IOH log are the same in every setting, but for the times
# that change from run to run (the seconds columns of the CSV and of the
# trajectories).
without_times() {
    python3 - "$1" <<'EOF'
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline="")))
timed = {i for i, name in enumerate(rows[0]) if name in ("seconds", "exact_seconds")}
for row in rows:
    print(",".join(v for i, v in enumerate(row) if i not in timed))
EOF
}
without_times runs.none.csv > runs.none.cut
for s in "${settings[@]}"; do
    if ! cmp -s <(head -1 runs.none.csv) <(head -1 "runs.$s.csv"); then
        fail "o cabecalho do CSV em $s difere"
    fi
    # The mark is the same words in every setting; the runs done before the
    # deadline vary from batch to batch.
    mark="$(tail -n 1 "cut.$s.csv" | sed -E 's/[0-9]+/N/g')"
    [ "$mark" = "# lote incompleto: o limite de N.N s (--max-seconds) se esgotou com N de N execucoes concluidas" ] ||
        fail "a marca do CSV interrompido em $s: $mark"
    without_times "runs.$s.csv" > "runs.$s.cut"
    cmp -s runs.none.cut "runs.$s.cut" || fail "o CSV em $s difere (fora os tempos)"
    if ! diff -r -q -x trajectories.csv log.none "log.$s" > /dev/null; then
        fail "o log (--log) em $s difere"
    fi
    if ! cmp -s <(without_times log.none/trajectories.csv) <(without_times "log.$s/trajectories.csv"); then
        fail "as trajetorias em $s diferem (fora os tempos)"
    fi
done

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "idiomas: ${settings[*]} conferidos"

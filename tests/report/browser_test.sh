#!/usr/bin/env bash
# Pages in headless Chromium, checked by scripts/report_browser.py (no console
# error, nothing loaded from elsewhere, every picture there with a size, a
# screenshot that is not blank).
#
#   bash tests/report/browser_test.sh example REPORT_EXAMPLE_PAGE PYTHON3
#   bash tests/report/browser_test.sh batch MOCHILA_EXPERIMENTOS PYTHON3
#
# example: the page from made-up numbers must pass; then the same page with a
# picture gone and a script from elsewhere must fail, so the checks are seen
# to bite. batch: the page of a real two-instance batch (--report) must pass
# with all ten of its pictures drawn.
set -euo pipefail
mode="$1"
program="$2"
python="$3"
checker="$(cd "$(dirname "$0")/../.." && pwd)/scripts/report_browser.py"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ "$mode" = batch ]; then
    cd "$work"
    "$program" generate --family weakly-correlated --items 40 --seed 5 --output fraca.txt
    "$program" generate --family strongly-correlated --items 60 --seed 6 --output forte.txt
    "$program" --instance fraca.txt --instance forte.txt --runs 5 --methods descida1,tabu,grasp,ag \
        --threads 2 --report pagina > saida.txt
    "$python" "$checker" pagina/index.html pagina.png --timeout 90 | tee exame.txt
    # Per instance the final gaps, convergence and ECDF; across them these and the CD diagram.
    if ! grep -q "^pagina/index.html: 10 figuras," exame.txt; then
        echo "a pagina do lote nao tem as 10 figuras esperadas" >&2
        exit 1
    fi
    if grep -q "Figura não desenhada" pagina/index.html; then
        echo "uma figura da pagina do lote nao foi desenhada:" >&2
        grep -o "Figura não desenhada[^<]*" pagina/index.html >&2
        exit 1
    fi
    exit 0
fi

"$program" "$work/page"
start=$(date +%s.%N)
"$python" "$checker" "$work/page/index.html" "$work/page.png" --timeout 90
end=$(date +%s.%N)
echo "pagina completa: $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }') s"

rm "$work/page/instancia1_gaps.svg"
sed -i 's|</head>|<script src="http://example.invalid/x.js"></script></head>|' "$work/page/index.html"
if "$python" "$checker" "$work/page/index.html" "$work/broken.png" --height 600 --timeout 90 \
        2> "$work/faults.txt"; then
    echo "a pagina com falhas passou no exame" >&2
    exit 1
fi
cat "$work/faults.txt"
for expected in "figura sem tamanho: Gap final por método" "a pagina carrega algo de fora dela" "erro no console"; do
    if ! grep -q "$expected" "$work/faults.txt"; then
        echo "falta a falha esperada: $expected" >&2
        exit 1
    fi
done

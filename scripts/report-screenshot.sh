#!/usr/bin/env bash
# A screenshot of an experiment's page, after the checks of
# scripts/report_browser.py (no console errors, every picture there, not
# blank). Needs python3 and Chromium (Debian: chromium).
#
#   bash scripts/report-screenshot.sh DIR OUT.png [HEIGHT]
#
# HEIGHT: pixels from the top of the page (default 0, the whole page); the
# page is 1280 pixels wide. To remake the example of docs/batch.md from made-up
# numbers: build, then
#   build/default/tests/report_example_page /tmp/pagina
#   bash scripts/report-screenshot.sh /tmp/pagina plots/report_example.png 1800
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
    echo "uso: bash scripts/report-screenshot.sh DIR OUT.png [ALTURA]" >&2
    exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
exec python3 "$root/scripts/report_browser.py" "$1/index.html" "$2" --height "${3:-0}"

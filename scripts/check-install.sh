#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks the tree: both programs in
# bin/ answering --version with the project's version, the plot scripts and
# the example instances under share/mochila/, and the installed batch program
# running on the installed instance, its page (--report) drawn with the
# installed scripts, and its English texts found under share/locale; and the Python
# module in the prefix's site-packages.
#
#   bash scripts/check-install.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"
prefix="$(mktemp -d "${TMPDIR:-/tmp}/mochila-install-XXXXXX")"
trap 'rm -rf "$prefix"' EXIT

fail() {
    echo "scripts/check-install.sh: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" > /dev/null
for program in mochila mochila-experimentos; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program was not installed"
    answer="$("$prefix/bin/$program" --version)"
    [ "$answer" = "$program $version" ] || fail "bin/$program --version says '$answer'"
done
for file in plots/runs.gp plots/tabu_trace.gp plots/make_pictures.sh plots/final_gaps.gp \
    plots/convergence.gp plots/ecdf.gp plots/cd_diagram.gp plots/method_styles.gp data/make_instance.py \
    data/peso50.txt data/beneficio50.txt data/plateau/peso50.txt data/plateau/beneficio50.txt; do
    [ -f "$prefix/share/mochila/$file" ] || fail "share/mochila/$file was not installed"
done
table="$(cd "$prefix/share/mochila/data" &&
    "$prefix/bin/mochila-experimentos" --runs 1 --methods descida1 --threads 1)"
case "$table" in
    *"Otimo da funcao objetivo: 367"*) ;;
    *) fail "the installed batch program on the installed instance printed: $table" ;;
esac
# The installed batch's page takes its scripts from the installed share/mochila/plots.
page="$prefix/pagina"
(cd "$prefix/share/mochila/data" &&
    "$prefix/bin/mochila-experimentos" --runs 1 --methods descida1,grasp --threads 1 \
        --report "$page" > /dev/null)
grep -q "<dd>share/mochila/plots da instalação do programa</dd>" "$page/index.html" ||
    fail "the installed batch's page did not take its scripts from share/mochila/plots"
# English from the installed catalogue; LANGUAGE over C.UTF-8 needs no locale made.
[ -f "$prefix/share/locale/en/LC_MESSAGES/mochila-experimentos.mo" ] ||
    fail "share/locale/en/LC_MESSAGES/mochila-experimentos.mo was not installed"
help="$(env -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 LANGUAGE=en "$prefix/bin/mochila-experimentos" --help)"
case "$help" in
    "Usage: mochila-experimentos [options]"*) ;;
    *) fail "the installed batch program's help is not in English under LANGUAGE=en" ;;
esac
# The Python module, where the build made one: under the prefix's
# site-packages, importable from there, running a method.
if compgen -G "$build/python/mochila/_mochila*.so" > /dev/null; then
    site="$(find "$prefix/lib" -path '*-packages/mochila/_mochila*.so' -printf '%h\n' | head -1)"
    [ -n "$site" ] || fail "the Python module was not installed"
    [ -f "$site/__init__.py" ] || fail "the Python package's __init__.py was not installed"
    python="$(sed -n 's/^Python3_EXECUTABLE:[A-Z]*=//p' "$build/CMakeCache.txt")"
    answer="$(cd "$prefix" && PYTHONPATH="$(dirname "$site")" "${python:-python3}" -c \
        "import mochila; print(mochila.__version__, mochila.run('descida1', mochila.generate('uncorrelated', n=20)).evaluations > 0)")"
    [ "$answer" = "$version True" ] || fail "the installed Python module said '$answer'"
fi
echo "installed and checked under a scratch prefix"

#!/usr/bin/env bash
# Installs the Debian packages that are missing, and nothing else: none at all
# (and no root needed) when everything is there already.
#
#   bash scripts/install-deps.sh build  what building the programs needs
#   bash scripts/install-deps.sh        what the build and the tests need
#   bash scripts/install-deps.sh ci     also what .ci/run uses: the benchmark,
#                                       the fuzzers and valgrind
#   bash scripts/install-deps.sh bench  also what bench/ uses: the benchmark,
#                                       strace and the peers of ga_peers.sh
#
# Runs apt-get update once, and only when something is missing; uses sudo when
# not root. Beyond the build, also makes the locales the language test runs
# the batch program in (en_US.UTF-8, pt_BR.UTF-8), when they are missing.
set -euo pipefail

# The Python module is built with the programs, for Debian's python3.
build_packages=(cmake g++ make gettext libcli11-dev libboost-math-dev pybind11-dev python3-dev python3-numpy)
# pip, setuptools, wheel and venv: pip install --no-build-isolation of the module.
packages=("${build_packages[@]}" libgtest-dev python3-scipy slurm-wlm parallel r-cran-irace gnuplot-nox
    chromium python3-pytest python3-matplotlib python3-pip python3-setuptools python3-wheel
    python3-venv locales)
locales=(en_US.UTF-8 pt_BR.UTF-8)
case "${1:-}" in
    "") ;;
    build)
        packages=("${build_packages[@]}")
        locales=()
        ;;
    ci) packages+=(libbenchmark-dev clang-14 libclang-rt-14-dev valgrind) ;;
    bench) packages+=(libbenchmark-dev strace libpagmo-dev python3-deap) ;;
    *)
        echo "scripts/install-deps.sh: unknown group '$1' (expected nothing, build, ci or bench)" >&2
        exit 2
        ;;
esac

missing=()
for p in "${packages[@]}"; do
    # A package that was removed but left its configuration is not installed.
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
# locale -a names en_US.UTF-8 "en_US.utf8".
missing_locales=()
for l in "${locales[@]}"; do
    if ! locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}"; then
        missing_locales+=("$l")
    fi
done
if [ "${#missing[@]}" -eq 0 ] && [ "${#missing_locales[@]}" -eq 0 ]; then
    exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "scripts/install-deps.sh: missing ${missing[*]} ${missing_locales[*]}; as root, run" >&2
        echo "    apt-get update && apt-get install -y ${missing[*]} locales" >&2
        echo "and add ${missing_locales[*]} to /etc/locale.gen, then run locale-gen" >&2
        exit 1
    fi
    as_root=(sudo)
fi
if [ "${#missing[@]}" -gt 0 ]; then
    echo "scripts/install-deps.sh: installing ${missing[*]}"
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
if [ "${#missing_locales[@]}" -gt 0 ]; then
    echo "scripts/install-deps.sh: making the locales ${missing_locales[*]}"
    for l in "${missing_locales[@]}"; do
        # Uncommented where Debian lists it commented out, added otherwise.
        if grep -q "^# *$l UTF-8\$" /etc/locale.gen 2>/dev/null; then
            "${as_root[@]}" sed -i "s/^# *$l UTF-8\$/$l UTF-8/" /etc/locale.gen
        else
            echo "$l UTF-8" | "${as_root[@]}" tee -a /etc/locale.gen > /dev/null
        fi
    done
    "${as_root[@]}" locale-gen
fi

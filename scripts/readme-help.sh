#!/usr/bin/env bash
# The README shows each program's --help as the program prints it, in the
# indented block that follows a line "<!-- help: PROGRAM -->". This keeps the
# two in step:
#
#   bash scripts/readme-help.sh --check [BUILD_DIR]    fails with a diff when a
#                                                      block differs from --help
#   bash scripts/readme-help.sh --update [BUILD_DIR]   rewrites the blocks
#
# BUILD_DIR holds the two programs (default build/default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode="${1:-}"
build="${2:-$root/build/default}"
if [ "$mode" != --check ] && [ "$mode" != --update ]; then
    echo "usage: bash scripts/readme-help.sh --check|--update [BUILD_DIR]" >&2
    exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for program in mochila mochila-experimentos; do
    if [ ! -x "$build/$program" ]; then
        echo "scripts/readme-help.sh: no program at $build/$program" >&2
        exit 1
    fi
    # The README shows the Portuguese help, whatever the caller's language.
    env -u LANGUAGE LC_ALL=C "$build/$program" --help > "$work/$program.help"
done

# Each marked block is replaced by the help, indented by four spaces; the old
# block runs over indented and blank lines up to the next text.
awk -v work="$work" '
    skipping && (/^    / || /^$/) { next }
    skipping { print ""; skipping = 0 }
    {
        print
        if (match($0, /^<!-- help: [a-z-]+ -->$/)) {
            program = substr($0, 12, length($0) - 15)
            file = work "/" program ".help"
            while ((getline line < file) > 0) {
                print (line == "" ? "" : "    " line)
            }
            close(file)
            skipping = 1
        }
    }
' "$root/README.md" > "$work/README.md"

if [ "$mode" = --update ]; then
    cp "$work/README.md" "$root/README.md"
elif ! diff -u "$root/README.md" "$work/README.md"; then
    echo "scripts/readme-help.sh: the README's help blocks differ from --help (above);" \
        "bash scripts/readme-help.sh --update rewrites them" >&2
    exit 1
fi

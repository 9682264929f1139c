#!/usr/bin/env bash
# The docs show each program's --help as the program prints it, in the
# indented block that follows a line "<!-- help: PROGRAM -->", in any page of
# the tree (README.md, docs/, cluster/, tuning/, ...). This keeps the two in
# step:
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

# Every page with a marked block; build folders hold no page of ours.
mapfile -t pages < <(cd "$root" && grep -rlE --include='*.md' --exclude-dir=.git --exclude-dir='build*' \
    '^<!-- help: [a-z-]+ -->$' . | sed 's|^\./||' | sort)
if [ "${#pages[@]}" -eq 0 ]; then
    echo "scripts/readme-help.sh: no page has a help block" >&2
    exit 1
fi

status=0
for page in "${pages[@]}"; do
    # Each marked block is replaced by the help, indented by four spaces; the
    # old block runs over indented and blank lines up to the next text.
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
    ' "$root/$page" > "$work/page.md"

    if [ "$mode" = --update ]; then
        cp "$work/page.md" "$root/$page"
    elif ! diff -u --label "$page" --label "$page (--help now)" "$root/$page" "$work/page.md"; then
        echo "scripts/readme-help.sh: the help blocks of $page differ from --help (above);" \
            "bash scripts/readme-help.sh --update rewrites them" >&2
        status=1
    fi
done
exit "$status"

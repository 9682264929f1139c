#!/usr/bin/env bash
# Runs the commands of the README and of the other pages given after it as
# written, so that they cannot drift from what the project does: every
# indented block that follows a line "<!-- run -->" (or "<!-- run: input
# REPLY... -->", whose replies, one a line, are its standard input; otherwise
# standard input is empty), in page order, all in one shell that starts at the
# root of a scratch copy of the tree, page after page in the order given (a
# later page may use what an earlier one built). A block that fails, or leaves
# the shell outside the root, stops the run with status 1. A block after
# "<!-- output -->" is what the run block before it prints (trailing spaces
# aside). Each page's commands start at the root, whatever folder it is in.
#
#   bash scripts/run-readme.sh [PAGE...]     (default: README.md)
#
# The copy leaves out build/ and .git, so the pages' build commands build
# from nothing; HOME is a scratch directory too, for the install command.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
pages=()
for page in "${@:-$root/README.md}"; do
    pages+=("$(realpath "$page")")
done

work="$(mktemp -d "${TMPDIR:-/tmp}/mochila-readme-XXXXXX")"
trap 'rm -rf "$work"' EXIT
copy="$work/mochila"
mkdir "$copy" "$work/home"
(cd "$root" && tar --exclude=./build --exclude=./.git -cf - .) | tar -xf - -C "$copy"

# The pages become one script: each block between braces, with its output
# kept (for an output block) and then shown.
awk -v work="$work" '
    function close_block() {
        if (kind == "run") {
            printf "} < %s > %s/out.%d\n", input, work, n
            printf "cat %s/out.%d\n", work, n
            printf "check_root %d %s\n", n, page
        } else if (kind == "output") {
            printf "EXPECTED\n"
            printf "check_output %d %s\n", n, page
        }
        kind = ""
    }
    FNR == 1 { close_block(); page = FILENAME; sub(".*/", "", page) }
    kind != "" && /^    / { print substr($0, 5); next }
    kind != "" && /^$/ { next }
    kind != "" { close_block() }
    /^<!-- run(: input [^>]*)? -->$/ {
        n++
        kind = "run"
        input = "/dev/null"
        if ($0 ~ /: input /) {
            replies = substr($0, 17, length($0) - 20)
            printf "printf %%s\\\\n %s > %s/in.%d\n", replies, work, n
            input = work "/in." n
        }
        printf "echo \"== %s block %d\"\ncurrent=%s/out.%d\n{\n", page, n, work, n
        next
    }
    /^<!-- output -->$/ {
        kind = "output"
        printf "cat > %s/expected.%d << '"'"'EXPECTED'"'"'\n", work, n
        next
    }
    END { close_block() }
' "${pages[@]}" > "$work/readme.sh"

for page in "${pages[@]}"; do
    if ! grep -q "^echo \"== $(basename "$page") block" "$work/readme.sh"; then
        echo "scripts/run-readme.sh: no <!-- run --> block in $page" >&2
        exit 1
    fi
done

{
    echo 'set -euo pipefail'
    printf 'copy=%q\nwork=%q\n' "$copy" "$work"
    echo 'cd "$copy"'
    echo 'export HOME="$work/home"'
    echo 'current=/dev/null'
    cat << 'PRELUDE'
# A block's output is shown once it is over; one that fails shows it here.
trap 'echo "-- output of the failing block:" >&2; cat "$current" >&2' ERR
check_root() {
    if [ "$PWD" != "$copy" ]; then
        echo "scripts/run-readme.sh: block $1 of $2 leaves the shell in $PWD" >&2
        exit 1
    fi
}
check_output() {
    if ! diff -u <(sed 's/ *$//' "$work/expected.$1") <(sed 's/ *$//' "$work/out.$1"); then
        echo "scripts/run-readme.sh: block $1 of $2 prints other than the page shows" >&2
        exit 1
    fi
}
PRELUDE
    cat "$work/readme.sh"
} > "$work/all.sh"

if ! bash "$work/all.sh"; then
    echo "scripts/run-readme.sh: a command of a page failed (above)" >&2
    exit 1
fi
echo "scripts/run-readme.sh: every block of ${pages[*]##*/} ran as written"

#!/usr/bin/env bash
# Tunes one method with irace over the training set and prints the best
# configuration as options of the batch (e.g. --methods sa --sa-cooling 0.95 ...).
#
#   tune.sh [--parameters FILE] [--instances DIR] [--max-experiments N] [--exec-dir DIR]
#           [--budget-evaluations E] [--budget-seconds T] [--restarts] [--start TYPE]
#           [IRACE OPTIONS...]
#
#   --parameters FILE      parameters-sa.txt (the scenario's) or parameters-tabu.txt
#   --instances DIR        the training set (instances/, made by make-training-set.sh)
#   --max-experiments N    runs of the target runner (the scenario's 2000)
#   --exec-dir DIR         irace's working folder, with irace.Rdata and best.txt (exec/)
#   --budget-evaluations E, --budget-seconds T, --restarts, --start TYPE
#                          the study's budget and start, as the batch takes them: every
#                          run irace makes runs under them, and the configuration
#                          printed ends with them
#   --check                only irace's check of the scenario, which also runs the target
#                          runner on two configurations; prints nothing on success
#
# The program is
# $MOCHILA_EXPERIMENTOS, else the default build; $MOCHILA_RUN_ONE_OPTIONS, if set,
# goes to every run before the study's options. The last line printed, also in
# DIR/best.txt, is the configuration.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
exec_dir=$here/exec
instances=$here/instances
irace_args=()
study=()
check=0
while [ $# -gt 0 ]; do
    case $1 in
        --parameters) irace_args+=(--parameter-file "$(readlink -f "${2:?}")"); shift 2 ;;
        --max-experiments) irace_args+=(--max-experiments "${2:?}"); shift 2 ;;
        --exec-dir) exec_dir=${2:?}; shift 2 ;;
        --instances) instances=${2:?}; shift 2 ;;
        --budget-evaluations|--budget-seconds|--start) study+=("$1" "${2:?}"); shift 2 ;;
        --restarts) study+=(--restarts); shift ;;
        --check) check=1; irace_args+=(--check); shift ;;
        *) irace_args+=("$1"); shift ;;
    esac
done
[ -n "$(ls -A "$instances" 2>/dev/null)" ] ||
    { echo "tune: $instances esta vazia ou nao existe: rode make-training-set.sh" >&2; exit 2; }
instances=$(cd "$instances" && pwd)
# Debian's r-cran-irace has the command outside PATH.
irace=$(command -v irace || echo /usr/lib/R/site-library/irace/bin/irace)
[ -x "$irace" ] || { echo "tune: irace nao encontrado (apt-get install -y r-cran-irace)" >&2; exit 2; }

mkdir -p "$exec_dir"
exec_dir=$(cd "$exec_dir" && pwd)
# The target runner gives them to every run-one (irace's runners inherit them),
# after what the caller already set there, such as an external command's declaration.
export MOCHILA_RUN_ONE_OPTIONS="${MOCHILA_RUN_ONE_OPTIONS:-}${MOCHILA_RUN_ONE_OPTIONS:+${study[*]:+ }}${study[*]}"
if ! "$irace" --scenario "$here/scenario.txt" --exec-dir "$exec_dir" \
    --train-instances-dir "$instances" "${irace_args[@]}" > "$exec_dir/irace.log" 2>&1; then
    tail -n 30 "$exec_dir/irace.log" >&2
    echo "tune: irace falhou (todo o registro em $exec_dir/irace.log)" >&2
    exit 1
fi
[ "$check" -eq 0 ] || exit 0
# The configuration holds only under the budget it was tuned with.
best=$(Rscript "$here/best-configuration.R" "$exec_dir/irace.Rdata")
printf '%s\n' "$best${study[*]:+ ${study[*]}}" > "$exec_dir/best.txt"
cat "$exec_dir/best.txt"

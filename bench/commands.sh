#!/usr/bin/env bash
# Whole-process timings of the command-line tool on the benchmark regattas: one class of 1,000
# boats over 15 races, 500 registration lines of 54 columns read into a regatta of 100 boats, and
# a new split of 400 boats in four groups over 12 races (with the overall class out of date, so
# that the split scores it first, and with the overall class scored and unchanged since).
# Each command runs RUNS times after one warm-up; the medians of wall time and CPU time (user +
# system) are printed in milliseconds.
#
#   bench/commands.sh [BUILD_DIR] [RUNS]     (defaults: build 11)
#
# Needs the targets kelvane-cli and kelvane_benchdata.
set -euo pipefail

build=${1:-build}
runs=${2:-11}
cli=$(realpath "$build/bin/kelvane-cli")
data=$(realpath "$build/bin/kelvane_benchdata")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$data" .
"$cli" import-csv Gross_V4.7.csv Gross.r47 >/dev/null 2>&1
"$cli" import-csv Meisterschaft_V4.7.csv Meister.r47 >/dev/null 2>&1
"$cli" import-csv Gruppen_V4.7.csv Gruppen.r47 >/dev/null 2>&1
mkdir -p out fresh scored
cp Meister.?47 Gruppen.?47 fresh/
# The usual state before a new split: the overall class scored after the last race.
"$cli" score Gruppen.r47 --class 5 >/dev/null 2>&1
cp Gruppen.?47 scored/
cp fresh/Gruppen.?47 .

# The registration import and the group split change their groups: every run starts from the
# same one.
restore() { cp fresh/Meister.?47 .; }
restoreGroups() { cp fresh/Gruppen.?47 .; }
restoreScoredGroups() { cp scored/Gruppen.?47 .; }
none() { :; }

# time_command NAME SETUP COMMAND...: prints NAME, median wall and median CPU in ms.
time_command() {
    local name=$1 setup=$2
    shift 2
    local walls=() cpus=()
    for ((n = 0; n <= runs; n++)); do
        $setup
        # Bash's own timing reads the child's resource use to the microsecond (the one of
        # /usr/bin/time counts CPU in 10 ms ticks, too coarse for commands of 10-30 ms).
        local TIMEFORMAT='%3R %3U %3S'
        { time "$@" >/dev/null 2>errors; } 2>timing || {
            echo "$name failed:" >&2
            cat errors >&2
            exit 1
        }
        ((n == 0)) && continue # the warm-up
        read -r wall user sys <timing
        walls+=("$(echo "$wall * 1000" | bc)")
        cpus+=("$(echo "($user + $sys) * 1000" | bc)")
    done
    median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {printf "%.0f", v[int((NR + 1) / 2)]}'; }
    printf '%-28s %8s %8s\n' "$name" "$(median "${walls[@]}")" "$(median "${cpus[@]}")"
}

printf '%-28s %8s %8s\n' "command (median of $runs)" "wall ms" "CPU ms"
time_command "info 1000x15" none "$cli" info Gross.r47
time_command "score 1000x15" none "$cli" score Gross.r47 --class 1
time_command "list 246 html 1000x15" none "$cli" --yes list Gross.r47 --type 246 --class 1 --format html --out out
time_command "import-registration 500" restore "$cli" import-registration Meister.r47 Meldungen.csv --map MeldeDaten.ini
time_command "info 100 boats" none "$cli" info Meister.r47
time_command "info 400 boats in groups" none "$cli" info Gruppen.r47
time_command "groups --new 400 boats" restoreGroups "$cli" groups Gruppen.r47 --new
time_command "groups --new 400, scored" restoreScoredGroups "$cli" groups Gruppen.r47 --new

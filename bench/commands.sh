#!/usr/bin/env bash
# Whole-process timings of the command-line tool on the benchmark regattas: one class of 1,000
# boats over 15 races, 500 registration lines of 54 columns read into a regatta of 100 boats, and
# a new split of 400 boats in four groups over 12 races (with the overall class out of date, so
# that the split scores it first, and with the overall class scored and unchanged since).
# Each command runs RUNS times after one warm-up; the medians of wall time and CPU time (user +
# system) are printed in milliseconds, and for the commands measured against `info` of their
# group (run right before each of their runs) the median ratio of their wall time to it.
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

# run_once NAME COMMAND...: runs the command once and sets wall and cpu (ms).
run_once() {
    local name=$1
    shift
    # Bash's own timing reads the child's resource use to the microsecond (the one of
    # /usr/bin/time counts CPU in 10 ms ticks, too coarse for commands of 10-30 ms).
    local TIMEFORMAT='%3R %3U %3S'
    { time "$@" >/dev/null 2>errors; } 2>timing || {
        echo "$name failed:" >&2
        cat errors >&2
        exit 1
    }
    local w u s
    read -r w u s <timing
    wall=$(echo "$w * 1000" | bc)
    cpu=$(echo "($u + $s) * 1000" | bc)
}

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {printf "%.0f", v[int((NR + 1) / 2)]}'; }
median2() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {printf "%.2f", v[int((NR + 1) / 2)]}'; }

# time_command NAME SETUP COMMAND...: prints NAME, median wall and median CPU in ms.
time_command() {
    local name=$1 setup=$2
    shift 2
    local walls=() cpus=()
    for ((n = 0; n <= runs; n++)); do
        $setup
        run_once "$name" "$@"
        ((n == 0)) && continue # the warm-up
        walls+=("$wall")
        cpus+=("$cpu")
    done
    printf '%-28s %8s %8s\n' "$name" "$(median "${walls[@]}")" "$(median "${cpus[@]}")"
}

# time_paired NAME SETUP GROUP COMMAND...: as time_command, each run right after an `info` of
# GROUP; also prints the median of the runs' ratios of wall time to that of `info`, which the
# machine's changing speed touches less than the times themselves.
time_paired() {
    local name=$1 setup=$2 group=$3
    shift 3
    local walls=() cpus=() ratios=()
    for ((n = 0; n <= runs; n++)); do
        $setup
        run_once "info" "$cli" info "$group"
        local infoWall=$wall
        run_once "$name" "$@"
        ((n == 0)) && continue # the warm-up
        walls+=("$wall")
        cpus+=("$cpu")
        ratios+=("$(echo "scale=3; $wall / $infoWall" | bc)")
    done
    printf '%-28s %8s %8s %8s\n' "$name" "$(median "${walls[@]}")" "$(median "${cpus[@]}")" "$(median2 "${ratios[@]}")"
}

printf '%-28s %8s %8s %8s\n' "command (median of $runs)" "wall ms" "CPU ms" "x info"
time_command "info 1000x15" none "$cli" info Gross.r47
time_paired "score 1000x15" none Gross.r47 "$cli" score Gross.r47 --class 1
time_paired "list 246 html 1000x15" none Gross.r47 "$cli" --yes list Gross.r47 --type 246 --class 1 --format html --out out
time_command "import-registration 500" restore "$cli" import-registration Meister.r47 Meldungen.csv --map MeldeDaten.ini
time_command "info 100 boats" none "$cli" info Meister.r47
time_command "info 400 boats in groups" none "$cli" info Gruppen.r47
time_paired "groups --new 400 boats" restoreGroups Gruppen.r47 "$cli" groups Gruppen.r47 --new
time_paired "groups --new 400, scored" restoreScoredGroups Gruppen.r47 "$cli" groups Gruppen.r47 --new

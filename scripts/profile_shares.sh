#!/usr/bin/env bash
# The shares of a battle's instructions by side: the reference engine's own
# code, the layer's, and the libraries'. Runs `battleai batch` of each
# scenario under callgrind on one thread and sums the self cost of every
# function by the namespace it is compiled in (inline code counts for the
# function it was inlined into):
#   engine     battleai::engine::...  (the tick loop, the host objects and
#                                      services answering the layer, the trace)
#   layer      any other battleai::... (decisions, searches, hurts, effects)
#   libraries  everything else (C and C++ libraries, xxHash, simdjson, fmt)
# Callgrind counts instructions, not time, and gives the same figures on a
# busy machine. Set-up (loading the configuration, booting) is in the
# figures; a batch of a few dozen seeds keeps it small.
#
#   scripts/profile_shares.sh [-p PROGRAM] [-s SEEDS] [-t TOP] SCENARIO...
#     -p  the battleai program (default build/apps/battleai)
#     -s  seeds per scenario, from seed 1 (default 40)
#     -t  also list the TOP most costly functions of each side (default 0)
#   Example: scripts/profile_shares.sh -t 10 examples/battles/5v5.json examples/battles/20v20.json
set -euo pipefail

program=build/apps/battleai
seeds=40
top=0
while getopts "p:s:t:" opt; do
  case "$opt" in
    p) program=$OPTARG ;;
    s) seeds=$OPTARG ;;
    t) top=$OPTARG ;;
    *) sed -n '2,19p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -eq 0 ]; then
  sed -n '2,19p' "$0" >&2
  exit 2
fi
command -v valgrind >/dev/null || { echo "profile_shares: valgrind is not installed" >&2; exit 1; }
[ -x "$program" ] || { echo "profile_shares: $program: no such program (build it, or give -p)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for scenario in "$@"; do
  out="$work/callgrind.out"
  valgrind --tool=callgrind --callgrind-out-file="$out" "$program" batch "$scenario" \
    --seeds "$seeds" --first-seed 1 --threads 1 >"$work/batch.txt" 2>"$work/valgrind.txt" || {
    echo "profile_shares: $program batch $scenario failed:" >&2
    cat "$work/valgrind.txt" >&2
    exit 1
  }
  ticks=$(sed -n 's/^ *duration *mean \([0-9.]*\) ticks.*/\1/p' "$work/batch.txt" | head -1)
  # One line per function, its self cost summed over the files its code
  # came from, classified and sorted; then the totals and the top entries.
  callgrind_annotate --auto=no --inclusive=no --threshold=100 "$out" |
    awk '
      /^ *[0-9,]+ +\(/ {
        n = $1; gsub(",", "", n)
        line = $0
        sub(/^ *[0-9,]+ +\([ 0-9.]+%\) +/, "", line)
        if (line ~ /PROGRAM TOTALS/) { print "total\t" n "\t-"; next }
        sub(/ \[[^]]*\]$/, "", line)      # the object file
        sub(/^[^:]*:/, "", line)          # the source file
        cost[line] += n
      }
      END {
        for (fn in cost) {
          if (fn ~ /^battleai::engine::/) side = "engine"
          else if (fn ~ /^battleai::/) side = "layer"
          else side = "libraries"
          print side "\t" cost[fn] "\t" fn
        }
      }' |
    sort -t "$(printf '\t')" -k2,2nr |
    awk -F '\t' -v scenario="$scenario" -v seeds="$seeds" -v top="$top" -v ticks="${ticks:-0}" '
      $1 == "total" { total = $2; next }
      {
        sum[$1] += $2
        if (count[$1] < top) { count[$1] += 1; cost[$1, count[$1]] = $2; name[$1, count[$1]] = $3 }
      }
      END {
        printf "%s: %d seeds, %.0f M instructions, %.2f M a battle", scenario, seeds, total / 1e6, total / seeds / 1e6
        if (ticks > 0) printf " of %.1f ticks, %.1f k a tick", ticks, total / seeds / ticks / 1e3
        printf "\n"
        split("engine layer libraries", sides, " ")
        for (i = 1; i <= 3; ++i) {
          s = sides[i]
          printf "  %-10s %6.1f%%  %8.2f M a battle", s, 100 * sum[s] / total, sum[s] / seeds / 1e6
          if (ticks > 0) printf "  %8.1f k a tick", sum[s] / seeds / ticks / 1e3
          printf "\n"
          for (k = 1; k <= count[s]; ++k)
            printf "      %5.2f%%  %s\n", 100 * cost[s, k] / total, substr(name[s, k], 1, 110)
        }
      }'
done

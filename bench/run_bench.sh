#!/usr/bin/env bash
# Times "tolm /D" on an area file of 65,535 records against cat of the same
# file, and compares the peak memory of runs on 65,535 and 100 records.
#
#   bench/run_bench.sh [BUILD_DIR]    (default: build; use an optimised build)
#
# Needs tolm and tools/adfwriter in BUILD_DIR. Exit status 1 when a goal is
# missed: the list run within 3 times the cat time, peak memory the same
# within 1 MB for both files. RUNS sets how many timed runs count (best of).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
tolm="$build/tolm"
adfwriter="$build/tools/adfwriter"
runs=${RUNS:-9}
for tool in "$tolm" "$adfwriter"; do
  [[ -x $tool ]] || { echo "missing $tool (build first)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_system() {  # directory, number of records
  mkdir -p "$1"
  {
    printf 'Benchmark system\r\nF\r\nnetmail\r\n'
    for n in $(seq 4 14); do printf '%s\r\n' "$n"; done
    printf '2:250/101\r\nBench BBS\r\nSysop\r\n1-555\r\nCM\r\n\r\n0\r\n'
  } >"$1/DBRIDGE.PRM"
  "$adfwriter" --random-areas "$2" 1 "$1/DBRIDGE.ADF"
}

# Microseconds, read without starting a process where bash can.
now_us() {
  if [[ -n ${EPOCHREALTIME:-} ]]; then
    local t=${EPOCHREALTIME/[.,]/}
    echo $((10#$t))
  else
    echo $(($(date +%s%N) / 1000))
  fi
}

# The fastest of $runs runs of a command, in microseconds.
best_us() {
  local best='' start end us
  for _ in $(seq "$runs"); do
    start=$(now_us)
    "$@" >/dev/null
    end=$(now_us)
    us=$((end - start))
    if [[ -z $best || $us -lt $best ]]; then best=$us; fi
  done
  echo "$best"
}

# Peak resident memory of one run, in KiB.
peak_kib() {
  if [[ -x /usr/bin/time ]]; then
    local line
    /usr/bin/time -v "$@" 2>&1 >/dev/null | while IFS= read -r line; do
      if [[ $line == *"Maximum resident set size"* ]]; then echo "${line##*: }"; fi
    done
  else
    python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=False)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$@"
  fi
}

make_system "$work/big" 65535
make_system "$work/small" 100
bytes=$(stat -c %s "$work/big/DBRIDGE.ADF")
cat "$work/big/DBRIDGE.ADF" >/dev/null  # both timings start from a warm cache

cat_us=$(best_us cat "$work/big/DBRIDGE.ADF")
list_us=$(cd "$work/big" && best_us "$tolm" /D)
list_bytes=$(stat -c %s "$work/big/Areas.Bbs")
big_kib=$(cd "$work/big" && peak_kib "$tolm" /D)
small_kib=$(cd "$work/small" && peak_kib "$tolm" /D)
ratio=$((list_us * 100 / (cat_us > 0 ? cat_us : 1)))

echo "area file:        65535 records, $bytes bytes; list $list_bytes bytes"
echo "cat to /dev/null: $((cat_us / 1000)).$(printf %03d $((cat_us % 1000))) ms (best of $runs)"
echo "tolm /D:          $((list_us / 1000)).$(printf %03d $((list_us % 1000))) ms (best of $runs)"
echo "ratio:            $((ratio / 100)).$(printf %02d $((ratio % 100))) (goal: at most 3)"
echo "peak memory:      $big_kib KiB (65535 records), $small_kib KiB (100 records)"

status=0
if ((ratio > 300)); then
  echo "MISSED: the list run took more than 3 times the cat time"
  status=1
fi
growth=$((big_kib - small_kib))
if ((growth > 1024 || growth < -1024)); then
  echo "MISSED: peak memory differs by $growth KiB"
  status=1
fi
if ((status == 0)); then echo "goals met"; fi
exit $status

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan and UBSan on) and runs each
# for FUZZ_SECONDS (default 60), all at once, starting from its seed corpus
# in fuzz/corpus/<target>. Exits non-zero when any target finds a crash; the
# input that caused it is kept in build-fuzz/fuzz-findings/<target>/.
#
# Inputs found along the way go to build-fuzz/fuzz-work/<target>/ and never
# into the repository; a crash input that is fixed belongs in the seed corpus
# by hand, as a regression case.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
build="${FUZZ_BUILD_DIR:-build-fuzz}"
cxx="${FUZZ_CXX:-$(command -v clang++ || command -v clang++-14 || true)}"
if [ -z "$cxx" ]; then
  echo "run_fuzzers: clang++ not found" >&2
  exit 2
fi

mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOLM_FUZZ=ON -DTOLM_SANITIZE=ON -DTOLM_TESTS=OFF >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log" >&2; exit 2; }
cmake --build "$build" --target fuzzers -j"$(nproc)"

# Per-target input limits: the area file needs room for a few records of
# 1779 bytes; everything else is a line or a short list of names.
max_len() {
  case "$1" in
    fuzz_area_list) echo 9000 ;;
    fuzz_parameter_file) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

targets=()
for exe in "$build"/fuzz/fuzz_*; do
  [ -x "$exe" ] && [ -f "$exe" ] && targets+=("$(basename "$exe")")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "run_fuzzers: no fuzz targets were built" >&2
  exit 2
fi

declare -A pids
for target in "${targets[@]}"; do
  seeds="fuzz/corpus/$target"
  work="$build/fuzz-work/$target"
  findings="$build/fuzz-findings/$target"
  mkdir -p "$work" "$findings"
  corpora=("$work")
  [ -d "$seeds" ] && corpora+=("$seeds")
  # -timeout turns a hang into a finding; -rss_limit_mb a runaway allocation.
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len="$(max_len "$target")" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "${corpora[@]}" >"$build/fuzz-work/$target.log" 2>&1 &
  pids[$target]=$!
done

failed=()
for target in "${targets[@]}"; do
  if wait "${pids[$target]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-work/$target.log" | grep -o '[0-9]*$' || true)
    echo "fuzz: $target ok (${runs:-?} runs in ${seconds}s)"
  else
    failed+=("$target")
    echo "fuzz: $target FOUND A CRASH; log follows" >&2
    grep -v -E '^#[0-9]+' "$build/fuzz-work/$target.log" | tail -n 60 >&2
    ls -l "$build/fuzz-findings/$target" >&2 || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: crashes in: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets ran ${seconds}s without a crash"

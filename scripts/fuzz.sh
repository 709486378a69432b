#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang into build-fuzz (or $QOR_FUZZ_BUILD_DIR) and
# runs each from a copy of its corpus fuzz/corpus/<target>: a fixed number of inputs from a fixed
# seed (about ten seconds each here), so that every run of the test command tries the same inputs
# and a new finding is a change in the code, not luck; $QOR_FUZZ_SECONDS (default 30) caps each.
# QOR_FUZZ_SEED=random explores afresh instead. Non-zero when a target crashes or reports; the
# input that did it is left as <build dir>/fuzz-runs/<target>/crash-* (keep it as a test's
# fixture and in the corpus).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${QOR_FUZZ_BUILD_DIR:-build-fuzz}"
seconds="${QOR_FUZZ_SECONDS:-30}"
seed="${QOR_FUZZ_SEED:-1}"
declare -A runs=([fuzz_amount]=400000 [fuzz_dates]=40000 [fuzz_expression]=30000 [fuzz_formula]=60000
                 [fuzz_jet]=35000 [fuzz_template]=5000)
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
CXX=clang++ cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOR_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target fuzz_targets

# Any report ends the run with the input that caused it.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
status=0
for corpus in fuzz/corpus/*/; do
  target="$(basename "$corpus")"
  work="$build_dir/fuzz-runs/$target"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/tmp"
  cp "$corpus"* "$work/corpus/"
  if TMPDIR="$PWD/$work/tmp" "$build_dir/fuzz/$target" -max_total_time="$seconds" \
      -runs="${runs[$target]:-20000}" $([ "$seed" = random ] || echo "-seed=$seed") -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$work/" "$work/corpus" >"$work/log" 2>&1; then
    echo "$target: $(grep -o 'Done [0-9]* runs' "$work/log" || echo done)"
  else
    echo "$target FAILED (input kept in $work/):"
    tail -n 40 "$work/log"
    status=1
  fi
done
exit "$status"

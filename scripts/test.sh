#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless, first on the embedded book,
# then on a throwaway PostgreSQL server; then the whole suite again on the embedded book, built
# with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan), where any report fails its
# test; then each fuzz target for a few seconds (scripts/fuzz.sh). Non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# Paper, dates and numbers follow the locale: tests that need another one set it themselves.
export LC_ALL=C.UTF-8
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
build_dir="${QOR_BUILD_DIR:-build}"

echo "== Tests on the embedded book (SQLite)"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"

echo "== Tests on a PostgreSQL server"
server="$(scripts/pg-test-server.sh start)"
eval "$server"
trap 'scripts/pg-test-server.sh stop "$QOR_PG_DIR"' EXIT
export QOR_TEST_SERVER_HOST QOR_TEST_SERVER_PORT QOR_TEST_SERVER_USER QOR_TEST_STANDBY
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
scripts/pg-test-server.sh stop "$QOR_PG_DIR"
trap - EXIT
unset QOR_TEST_SERVER_HOST QOR_TEST_SERVER_PORT QOR_TEST_SERVER_USER QOR_TEST_STANDBY

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer (embedded book)"
asan_dir="${QOR_ASAN_BUILD_DIR:-build-asan}"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$asan_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQOR_SANITIZE=ON -DQOR_BENCHMARKS=OFF \
  "${launcher[@]}" >/dev/null
cmake --build "$asan_dir" -j"$(nproc)"
# Every report ends its test program with a failure. Leaks are not looked for: Qt, fontconfig
# and the X libraries keep memory until a process ends, on purpose.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ctest --test-dir "$asan_dir" --output-on-failure -j"$(nproc)"
unset ASAN_OPTIONS UBSAN_OPTIONS

echo "== Fuzzing the parsers"
scripts/fuzz.sh

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless, first on the embedded book,
# then on a throwaway PostgreSQL server. Non-zero on any failure.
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
export QOR_TEST_SERVER_HOST QOR_TEST_SERVER_PORT QOR_TEST_SERVER_USER
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless. Non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# Paper, dates and numbers follow the locale: tests that need another one set it themselves.
export LC_ALL=C.UTF-8
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
ctest --test-dir "${QOR_BUILD_DIR:-build}" --output-on-failure -j"$(nproc)"

#!/usr/bin/env bash
# Installs what is missing, builds, creates a demo installation when none exists, and starts
# the program. The demo installation goes to $QOR_HOME (default ~/QorAccounts).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh
scripts/build.sh
program="$(pwd)/${QOR_BUILD_DIR:-build}/qoraccounts"
setting="${XDG_CONFIG_HOME:-$HOME/.config}/Qor/Qor.conf"
if [ ! -f "$setting" ]; then
  "$program" --install "${QOR_HOME:-$HOME/QorAccounts}" --demo --password "${QOR_DB_PASSWORD:-740268391}" -platform offscreen
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting on a virtual screen (xvfb-run)." >&2
  exec xvfb-run -a "$program" "$@"
fi
exec "$program" "$@"

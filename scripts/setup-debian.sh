#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the screenshots and the package's checks need
# (only those missing).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev libqt6sql6-sqlite libgl-dev libx11-dev
  fonts-noto-core fonts-dejavu-core
  xvfb xauth poppler-utils
  qt6-translations-l10n
  libbenchmark-dev
  clang libclang-rt-14-dev
  postgresql-15 libqt6sql6-psql
  desktop-file-utils appstream file
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

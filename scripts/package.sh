#!/usr/bin/env bash
# Builds the Debian package (cpack -G DEB) from build/ (or $QOR_BUILD_DIR), reusing what is built
# there, into $QOR_PACKAGE_DIR (default build/packages); prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${QOR_BUILD_DIR:-build}"
package_dir="${QOR_PACKAGE_DIR:-$build_dir/packages}"
scripts/build.sh >&2
mkdir -p "$package_dir"
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$(realpath "$package_dir")" >&2
# The package of this version: cpack names it <name>_<version>_<architecture>.deb.
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build_dir/CPackConfig.cmake")"
ls -1 "$(realpath "$package_dir")"/qoraccounts_"$version"_*.deb

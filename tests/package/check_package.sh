#!/usr/bin/env bash
# Builds the Debian package from a fresh build in a temporary folder, unpacks it, runs
# the program from it, checks that it depends on no font, and checks the package with
# lintian: no error and no warning.
set -euo pipefail
source=${1:?usage: check_package.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$source" -B "$work/build" -DZORIX_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/build" -j"$(nproc)" >/dev/null
(cd "$work/build" && cpack -G DEB >/dev/null)
package=$(ls "$work"/build/zorix_*.deb)
dpkg-deb -x "$package" "$work/root"
version=$("$work/root/usr/bin/zorix" --version | head -n 1)
[ "$version" = "zorix 4.07" ] || { echo "zorix --version from the package says: $version"; exit 1; }
# zorix-render's font is its own: the package needs no font and no font library.
depends=$(dpkg-deb -f "$package" Depends)
if grep -Eq 'fontconfig|freetype|fonts-' <<<"$depends"; then
  echo "the package depends on fonts: $depends"
  exit 1
fi
if ! command -v lintian >/dev/null; then
  echo "SKIPPED: lintian is not installed"
  exit 0
fi
lintian --fail-on error,warning "$package"

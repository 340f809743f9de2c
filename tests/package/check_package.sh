#!/usr/bin/env bash
# Builds the Debian package twice from fresh builds in two temporary folders and checks that:
# both packages are the same byte for byte; the programs carry Debian's hardening and no
# build folder; the package depends on no font; the unpacked zorix runs and looks for
# zorix-render where the package puts it; and lintian, pedantic and with its informational
# tags, reports nothing.
set -euo pipefail
source=${1:?usage: check_package.sh SOURCE_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "$*"
  exit 1
}

# The commit's time, as a reproducible build takes it.
SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct 2>/dev/null || echo 1798000000)
export SOURCE_DATE_EPOCH

build_package() { # folder
  { cmake -S "$source" -B "$1" -DZORIX_TESTS=OFF -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX=/usr &&
    cmake --build "$1" -j"$(nproc)" &&
    (cd "$1" && cpack -G DEB); } >"$work/log" 2>&1 || { cat "$work/log"; fail "the package did not build"; }
}
build_package "$work/build"
build_package "$work/again"
package=$(ls "$work"/build/zorix_*.deb)
cmp "$package" "$work"/again/zorix_*.deb ||
  fail "two builds of one source made different packages"

dpkg-deb -x "$package" "$work/root"
for field in Maintainer Homepage; do
  [ -n "$(dpkg-deb -f "$package" "$field")" ] || fail "the package has no $field field"
done

programs=("$work/root/usr/bin/zorix")
[ -e "$work/root/usr/bin/zorix-render" ] && programs+=("$work/root/usr/bin/zorix-render")
# Each check reads a whole listing first: grep -q stops reading, which pipefail would count.
for program in "${programs[@]}"; do
  name=$(basename "$program")
  header=$(readelf -h "$program")
  dynamic=$(readelf -d "$program")
  segments=$(readelf -lW "$program")
  sections=$(readelf -SW "$program")
  symbols=$(readelf --dyn-syms -W "$program")
  text=$(strings "$program")
  grep -q 'Type:[[:space:]]*DYN' <<<"$header" || fail "$name is not position-independent"
  grep -q 'BIND_NOW' <<<"$dynamic" || fail "$name is not linked with -z now"
  grep -q 'GNU_RELRO' <<<"$segments" || fail "$name has no read-only relocations"
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name has no stack protector"
  grep -qE '__[a-z_]+_chk\b' <<<"$symbols" || fail "$name calls no checked (fortified) function"
  ! grep -q '\.comment' <<<"$sections" || fail "$name keeps its .comment section"
  for folder in "$source" "$work"; do
    ! grep -qF "$folder" <<<"$text" || fail "$name holds the build's folder $folder"
  done
done

version=$("$work/root/usr/bin/zorix" --version)
[ "${version%%$'\n'*}" = "zorix 4.07" ] || fail "zorix --version from the package says: $version"
if [ "${#programs[@]}" -gt 1 ]; then
  text=$(strings "$work/root/usr/bin/zorix")
  grep -qx '/usr/bin/zorix-render' <<<"$text" || fail "zorix does not look for zorix-render in /usr/bin"
fi

# zorix-render's font is its own: the package needs no font and no font library.
depends=$(dpkg-deb -f "$package" Depends)
if grep -Eq 'fontconfig|freetype|fonts-' <<<"$depends"; then
  fail "the package depends on fonts: $depends"
fi

if ! command -v lintian >/dev/null; then
  echo "SKIPPED: lintian is not installed"
  exit 0
fi
# As root lintian warns on standard error that it runs as root; its findings are on the output.
status=0
said=$(lintian --pedantic --display-info "$package" 2>"$work/lintian.err") || status=$?
[ "$status" -eq 0 ] && [ -z "$said" ] ||
  fail "lintian --pedantic --display-info ($status): $said $(cat "$work/lintian.err")"

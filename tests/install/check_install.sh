#!/bin/sh
# Installs the build into a fresh prefix and compares what arrived with what
# a player's system needs: the programs, every image and level, the menu
# entry, icons, metadata, man pages and documents, and nothing else.
#
# usage: check_install.sh BUILD_DIR SOURCE_DIR VERSION HAS_MAP_TOOL(0|1) PICTURE...
# The pictures are those the game's code names (cmake/game_pictures.cmake).
set -eu
build=$1 source=$2 version=$3 has_map_tool=$4
shift 4
[ $# -gt 0 ] || { echo "check_install: no pictures given" >&2; exit 1; }

. "$(dirname "$0")/install_into.sh"

fail() { echo "check_install: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kolvane-install-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
prefix=$work/prefix
install_into "$build" "$prefix" "$work/install.log" ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }

data=share/kolvane
expected=$work/expected
{
  echo bin/kolvane
  echo libexec/kolvane/kolvane-dialog
  [ "$has_map_tool" = 1 ] && echo bin/kolvane-map
  # The images the game loads by name.
  for image in "$@"; do
    echo "$data/gfx/$image"
  done
  for level in "$source"/levels/*.map; do
    [ -e "$level" ] && echo "$data/levels/$(basename "$level")"
  done
  for icon in "$source"/data/icons/hicolor/*/apps/kolvane.png; do
    [ -e "$icon" ] && echo "share/icons/${icon#"$source/data/icons/"}"
  done
  echo share/applications/kolvane.desktop
  echo share/metainfo/kolvane.metainfo.xml
  echo share/man/man6/kolvane.6.gz
  echo share/man/man6/kolvane-map.6.gz
  echo share/doc/kolvane/LICENSE
  echo share/doc/kolvane/README.md
  echo share/doc/kolvane/copyright
} | sort >"$expected.list"
(cd "$prefix" && find . -type f -print | sed 's|^\./||' | sort) \
  >"$expected.found"
if ! diff -u "$expected.list" "$expected.found" >"$expected.diff"; then
  echo "installed files differ from the expected ones (- missing, + unexpected):" >&2
  sed -n '3,$p' "$expected.diff" | grep '^[-+]' >&2
  exit 1
fi

# Installed data is the source's, byte for byte.
for image in "$source"/gfx/*; do
  [ -f "$image" ] || continue
  cmp -s "$image" "$prefix/$data/gfx/$(basename "$image")" ||
    fail "gfx/$(basename "$image") differs from the installed copy"
done

ls "$prefix/$data/levels/"*.map >/dev/null 2>&1 || fail "no level installed"
ls "$prefix"/share/icons/hicolor/*/apps/kolvane.png >/dev/null 2>&1 ||
  fail "no icon installed (data/icons/hicolor/<N>x<N>/apps/kolvane.png)"
for icon in "$prefix"/share/icons/hicolor/*/apps/kolvane.png; do
  size=$(basename "$(dirname "$(dirname "$icon")")")
  file -b "$icon" | grep -q "^PNG image data, ${size%x*} x ${size#*x}," ||
    fail "${icon#"$prefix/"} is not a $size PNG: $(file -b "$icon")"
done

[ -x "$prefix/bin/kolvane" ] || fail "bin/kolvane is not executable"
[ -x "$prefix/libexec/kolvane/kolvane-dialog" ] || fail "the dialog helper is not executable"
grep -aq "KOLVANE $version" "$prefix/bin/kolvane" || fail "bin/kolvane has no version record $version"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$prefix/share/metainfo/kolvane.metainfo.xml" ||
  fail "the metainfo names no release $version with a date"
# Man pages compressed as Debian's policy says (gzip -9n): no file name or
# time in the gzip header (its bytes 4 to 7, the time, all zero), so two
# builds of a page are the same bytes.
for page in kolvane.6 kolvane-map.6; do
  packed=$prefix/share/man/man6/$page.gz
  gzip -t "$packed" 2>/dev/null || fail "man page $page.gz is not gzip data"
  gzip -dc "$packed" >"$work/$page"
  [ "$(od -An -tx1 -j3 -N5 "$packed" | tr -d ' ')" = 0000000000 ] ||
    fail "man page $page.gz carries a file name or a time (not gzip -n)"
  [ "$(od -An -tx1 -j8 -N1 "$packed" | tr -d ' ')" = 02 ] ||
    fail "man page $page.gz is not compressed with gzip -9"
  grep -q "^\.TH .* \"kolvane $version\"" "$work/$page" ||
    fail "man page $page does not carry version $version"
  ! grep -q '@[A-Z_]*@' "$work/$page" || fail "man page $page has unconfigured fields"
done
echo "check_install: $(wc -l <"$expected.list") files installed as expected"

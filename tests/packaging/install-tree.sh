#!/usr/bin/env bash
# `cmake --install` into a temporary prefix, then the tree moved elsewhere:
# it must still work there (RPATHs relative to $ORIGIN, a pkg-config file
# relative to itself). Checks the layout and the board library's SONAME,
# builds BoardClient.cpp against the moved tree through pkg-config and runs
# it, and runs the moved quorvel for a scripted session.
#   install-tree.sh BUILD_DIR CXX "EXTRA_CXX_FLAGS"
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR CXX EXTRA_FLAGS}
cxx=${2:?}
read -r -a extra_flags <<<"${3:-}"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-install.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/staged" >"$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install"; }
mv "$work/staged" "$work/moved"
root=$work/moved
libdir=$(dirname "$(find "$root" -name 'libdbdvbx.so.1' | head -n1)")
[[ -n "$libdir" && -d "$libdir" ]] || fail "no libdbdvbx.so.1 installed"

for file in bin/quorvel include/quorvel/board/DvbBoard.h include/quorvel/record/TunProgDataTag.h \
            include/quorvel/platform/base/CString.h include/quorvel/platform/base/WinTypes.h \
            share/applications/quorvel.desktop share/man/man1/quorvel.1.gz share/man/man5/quorvel-store.5.gz \
            share/icons/hicolor/16x16/apps/quorvel.png share/icons/hicolor/256x256/apps/quorvel.png; do
  [[ -e "$root/$file" ]] || fail "not installed: $file"
done
if [[ -e "$root/bin/quorvel-store" ]]; then
  [[ -e "$root/share/man/man1/quorvel-store.1.gz" ]] || fail "quorvel-store without its man page"
  grep -q '^complete -F .* quorvel-store$' "$root/share/bash-completion/completions/quorvel-store" \
    || fail "quorvel-store without its bash completion"
  grep -q '^#compdef quorvel-store$' "$root/share/zsh/vendor-completions/_quorvel-store" \
    || fail "quorvel-store without its zsh completion"
  "$root/bin/quorvel-store" --version | grep -q '^quorvel-store ' || fail "the installed quorvel-store --version"
  # Its collation module, loaded from beside the string library.
  [[ -e "$libdir/quorvel/libqvcollate.so" ]] || fail "the collation module is not in $libdir/quorvel"
  DBDVBX_STORE=$work/sorted.tsv "$root/bin/quorvel-store" sort --by name >/dev/null \
    || fail "the installed quorvel-store sort --by name"
fi
for private in libqvbase.so.1 libqvwindow.so libqvdesktop.so; do
  [[ -e "$libdir/quorvel/$private" ]] || fail "$private is not in $libdir/quorvel"
  [[ ! -e "$libdir/$private" ]] || fail "$private is public"
done
[[ -e "$libdir/pkgconfig/dbdvbx.pc" ]] || fail "no dbdvbx.pc"
ls "$root"/share/metainfo/*.metainfo.xml >/dev/null || fail "no metainfo"

grep -Fq 'Library soname: [libdbdvbx.so.1]' <<<"$(readelf -d "$libdir/libdbdvbx.so.1")" || fail "SONAME is not libdbdvbx.so.1"
grep -Fq 'Library soname: [libqvbase.so.1]' <<<"$(readelf -d "$libdir/quorvel/libqvbase.so.1")" || fail "SONAME is not libqvbase.so.1"
[[ $(readlink "$libdir/libdbdvbx.so.1") =~ ^libdbdvbx\.so\.1\.[0-9]+\.[0-9]+$ ]] || fail "libdbdvbx.so.1 is not a link to the versioned file"
# No RPATH may name a folder of the build or the staging prefix.
for elf in "$root/bin/quorvel" "$libdir/libdbdvbx.so.1" "$libdir"/quorvel/*.so*; do
  runpath=$(readelf -d "$elf" | sed -n 's/.*R\(UN\)\?PATH.*\[\(.*\)\]/\2/p')
  [[ -z "$runpath" || "$runpath" =~ ^(\$ORIGIN[^:]*)(:\$ORIGIN[^:]*)*$ ]] || fail "$elf: RUNPATH $runpath is not relative to \$ORIGIN"
done

# Another program, built against the moved tree by pkg-config alone (and an
# RPATH to the board library, which a prefix outside the system's library
# path needs).
export PKG_CONFIG_PATH=$libdir/pkgconfig
# shellcheck disable=SC2046  # pkg-config's words are split on purpose
"$cxx" -std=c++20 -Wall -Wextra "${extra_flags[@]}" -o "$work/board-client" "$here/BoardClient.cpp" -Wl,-rpath,"$libdir" \
  $(pkg-config --cflags --libs dbdvbx) || fail "BoardClient.cpp does not build against the installed tree"
DBDVBX_STORE=$work/client.tsv "$work/board-client" || fail "board-client failed"
grep -q $'^7\tKanal \xc3\x9c\\\\tsieben\t11836500\t' "$work/client.tsv" || fail "board-client's entry is not in its store"

# The moved editor: one scripted session, and its version.
"$root/bin/quorvel" --version | grep -q '^quorvel ' || fail "the installed quorvel --version"
bash "$here/scripted-session.sh" "$root/bin/quorvel" || fail "the installed quorvel's scripted session"
bash "$here/desktop-module.sh" "$root/bin/quorvel" || fail "the installed quorvel's desktop module"
echo "install tree: ok"

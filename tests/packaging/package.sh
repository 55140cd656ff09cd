#!/usr/bin/env bash
# The Debian package, made once and then checked.
#   package.sh build BUILD_DIR DEB_FOLDER   cpack -G DEB into DEB_FOLDER
#   package.sh lintian DEB_FOLDER           lintian finds no error
#   package.sh session DEB_FOLDER           unpacked into a fresh root, the
#                                           editor runs a whole scripted
#                                           session and quorvel-store answers
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

the_deb() {
  local debs=("$1"/quorvel_*_amd64.deb)
  [[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "no single quorvel_<version>_amd64.deb in $1"
  printf '%s\n' "${debs[0]}"
}

case ${1:-} in
build)
  build=${2:?} out=${3:?}
  rm -rf "$out"
  mkdir -p "$out"
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 \
    || { cat "$out/cpack.log" >&2; fail "cpack"; }
  deb=$(the_deb "$out")
  version=$(dpkg-deb -f "$deb" Version)
  [[ $(basename "$deb") == "quorvel_${version}_amd64.deb" ]] || fail "$(basename "$deb") does not carry version $version"
  # Found by dpkg-shlibdeps, never by hand: the C++ runtime, FLTK and ncurses.
  depends=$(dpkg-deb -f "$deb" Depends)
  names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
  for library in libc6 libstdc++6 libfltk1.3 libx11-6 libncursesw6; do
    grep -Fxq "$library" <<<"$names" || fail "Depends lacks $library: $depends"
  done
  echo "package: $(basename "$deb"), Depends: $depends"
  ;;
lintian)
  deb=$(the_deb "${2:?}")
  report=$(lintian --tag-display-limit 0 "$deb" 2>/dev/null) || true
  printf '%s\n' "$report"
  ! grep -q '^E: ' <<<"$report" || fail "lintian reports errors"
  echo "lintian: no errors"
  ;;
session)
  deb=$(the_deb "${2:?}")
  root=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-deb.XXXXXX")
  trap 'rm -rf -- "$root"' EXIT
  dpkg-deb -x "$deb" "$root"
  [[ -x "$root/usr/bin/quorvel" ]] || fail "no usr/bin/quorvel in the package"
  "$root/usr/bin/quorvel" --version | grep -q '^quorvel ' || fail "quorvel --version from the package"
  bash "$here/scripted-session.sh" "$root/usr/bin/quorvel" || fail "the packaged quorvel's session"
  if [[ -e "$root/usr/bin/quorvel-store" || "${3:-}" == with-store ]]; then
    "$root/usr/bin/quorvel-store" --version | grep -q '^quorvel-store ' || fail "quorvel-store --version from the package"
    DBDVBX_STORE=$root/sorted.tsv "$root/usr/bin/quorvel-store" sort --by name >/dev/null \
      || fail "quorvel-store sort --by name from the package (its collation module)"
  fi
  echo "unpacked package: ok"
  ;;
*)
  fail "usage: $0 build|lintian|session ..."
  ;;
esac

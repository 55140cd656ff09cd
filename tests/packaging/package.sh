#!/usr/bin/env bash
# The Debian packages (quorvel, libdbdvbx1, libdbdvbx-dev), made once and
# then checked.
#   package.sh build BUILD_DIR DEB_FOLDER  cpack -G DEB into DEB_FOLDER; each
#                                          package holds its own files and
#                                          control members, and depends on
#                                          what it should
#   package.sh lintian DEB_FOLDER          lintian -I --pedantic: no error, no
#                                          warning, only the notes that
#                                          docs/architecture.md explains
#   package.sh hardening DEB_FOLDER        every program and library built
#                                          with Debian's hardening flags
#   package.sh symbols DEB_FOLDER          libdbdvbx1's symbols file names
#                                          exactly what the library exports
#   package.sh session DEB_FOLDER CXX "EXTRA_CXX_FLAGS" [with-store]
#                                          installed by dpkg into a sandbox
#                                          root: the editor runs a scripted
#                                          session, quorvel-store answers, a
#                                          program builds against
#                                          libdbdvbx-dev; removed, no package
#                                          stays behind in state rc
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

packages=(quorvel libdbdvbx1 libdbdvbx-dev)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=usr/lib/$multiarch

# A check reads a command's whole output (grep -q <<<"$(...)") rather than a
# pipe into grep -q, which stops reading at the first match: under pipefail
# the writer's SIGPIPE would fail the check now and then.

# the_deb FOLDER PACKAGE: its one PACKAGE_<version>_amd64.deb.
the_deb() {
  local debs=("$1/$2"_*_amd64.deb)
  [[ ${#debs[@]} -eq 1 && -f "${debs[0]}" ]] || fail "no single $2_<version>_amd64.deb in $1"
  printf '%s\n' "${debs[0]}"
}

# Depends as one name a line, versions dropped.
depends_names() { dpkg-deb -f "$1" Depends | sed 's/ *([^)]*)//g; s/, */\n/g'; }

# Every file and link of a package, without the leading "./", folders left out.
contents() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }'; }

check_build() {
  local out=$1 version="" package deb
  for package in "${packages[@]}"; do
    deb=$(the_deb "$out" "$package")
    [[ $(dpkg-deb -f "$deb" Package) == "$package" ]] || fail "$(basename "$deb") is not package $package"
    local own
    own=$(dpkg-deb -f "$deb" Version)
    [[ -z "$version" || "$own" == "$version" ]] || fail "$package has version $own, not $version"
    version=$own
    [[ $(basename "$deb") == "${package}_${version}_amd64.deb" ]] || fail "$(basename "$deb") does not carry version $version"
    contents "$deb" >"$out/$package.contents"
    grep -Fxq "usr/share/doc/$package/copyright" "$out/$package.contents" || fail "$package has no copyright file"
    # ldconfig runs by the trigger; nothing else needs a maintainer script,
    # and a postrm would keep the removed package in state rc.
    local members
    members=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')
    case $package in
    libdbdvbx1) [[ "$members" == "control md5sums shlibs symbols triggers " ]] || fail "libdbdvbx1's control members: $members" ;;
    *) [[ "$members" == "control md5sums " ]] || fail "$package's control members: $members" ;;
    esac
  done

  local quorvel lib dev
  quorvel=$(the_deb "$out" quorvel) lib=$(the_deb "$out" libdbdvbx1) dev=$(the_deb "$out" libdbdvbx-dev)
  # Found by dpkg-shlibdeps, never by hand: the C++ runtime, FLTK and
  # ncurses; the board library of this very version.
  for library in libc6 libstdc++6 libfltk1.3 libx11-6 libncursesw6 libdbdvbx1; do
    depends_names "$quorvel" | grep -Fxq "$library" || fail "quorvel's Depends lacks $library: $(dpkg-deb -f "$quorvel" Depends)"
  done
  for deb in "$quorvel" "$dev"; do
    dpkg-deb -f "$deb" Depends | grep -Eq "(^|, )libdbdvbx1 \(= $version\)(,|$)" \
      || fail "$(basename "$deb") does not depend on libdbdvbx1 (= $version): $(dpkg-deb -f "$deb" Depends)"
  done
  for library in libc6 libstdc++6; do
    depends_names "$lib" | grep -Fxq "$library" || fail "libdbdvbx1's Depends lacks $library: $(dpkg-deb -f "$lib" Depends)"
  done
  ! depends_names "$lib" | grep -Eq '^(quorvel|libfltk|libx11)' || fail "libdbdvbx1 depends on the editor's side: $(dpkg-deb -f "$lib" Depends)"
  [[ $(dpkg-deb -f "$lib" Section) == libs && $(dpkg-deb -f "$dev" Section) == libdevel ]] || fail "the libraries' sections"
  [[ $(dpkg-deb -f "$lib" Source) == quorvel && $(dpkg-deb -f "$dev" Source) == quorvel ]] || fail "the libraries' Source is not quorvel"

  # Each file in its package: the library by its SONAME with the string
  # library it links; the links, headers and pkg-config file for building;
  # everything else with the programs.
  local libraries
  libraries=$(grep -v '^usr/share/doc/' "$out/libdbdvbx1.contents" | sort | tr '\n' ' ')
  [[ "$libraries" =~ ^$libdir/libdbdvbx\.so\.1\ $libdir/libdbdvbx\.so\.1\.[0-9]+\.[0-9]+\ $libdir/quorvel/libqvbase\.so\.1\ $ ]] \
    || fail "libdbdvbx1 holds: $libraries"
  for file in "$libdir/libdbdvbx.so" "$libdir/quorvel/libqvbase.so" "$libdir/pkgconfig/dbdvbx.pc" \
              usr/include/quorvel/board/DvbBoard.h usr/include/quorvel/record/TunProgDataTag.h; do
    grep -Fxq "$file" "$out/libdbdvbx-dev.contents" || fail "libdbdvbx-dev lacks $file"
  done
  ! grep -Ev "^(usr/include/quorvel/|$libdir/(libdbdvbx\.so|quorvel/libqvbase\.so|pkgconfig/dbdvbx\.pc)$|usr/share/doc/libdbdvbx-dev/)" \
    "$out/libdbdvbx-dev.contents" || fail "libdbdvbx-dev holds the files above"
  for file in usr/bin/quorvel usr/share/man/man1/quorvel.1.gz usr/share/applications/quorvel.desktop; do
    grep -Fxq "$file" "$out/quorvel.contents" || fail "quorvel lacks $file"
  done
  ! grep -E "^(usr/include/|$libdir/[^/]*$|$libdir/pkgconfig/|$libdir/quorvel/libqvbase)" "$out/quorvel.contents" \
    || fail "quorvel holds the library's files above"

  # The shlibs file asks for the version of the newest symbol.
  local newest shlibs
  newest=$(dpkg-deb -I "$lib" symbols | awk '/^ / { print $2 }' | sort -V | tail -n1)
  shlibs=$(dpkg-deb -I "$lib" shlibs)
  [[ "$shlibs" == "libdbdvbx 1 libdbdvbx1 (>= $newest)" ]] || fail "libdbdvbx1's shlibs: $shlibs (newest symbol: $newest)"
  [[ $(dpkg-deb -I "$lib" triggers) == "activate-noawait ldconfig" ]] || fail "libdbdvbx1's triggers: $(dpkg-deb -I "$lib" triggers)"
  echo "packages: ${packages[*]} $version; quorvel Depends: $(dpkg-deb -f "$quorvel" Depends)"
}

# A dpkg database in ROOT that knows the system libraries the packages
# depend on as installed (their files are not needed), nothing more.
make_sandbox() {
  local root=$1 out=$2 name package
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
  touch "$root/var/lib/dpkg/available" "$root/var/lib/dpkg/status"
  for name in $(for package in "${packages[@]}"; do depends_names "$(the_deb "$out" "$package")"; done | sort -u); do
    [[ " ${packages[*]} " == *" $name "* ]] && continue
    dpkg-query -s "$name" >>"$root/var/lib/dpkg/status" || fail "$name is not installed here"
    echo >>"$root/var/lib/dpkg/status"
    touch "$root/var/lib/dpkg/info/$(dpkg-query -W -f='${binary:Package}' "$name").list"
  done
}

check_session() {
  local out=$1 cxx=$2 with_store=${4:-}
  local extra_flags=()
  read -r -a extra_flags <<<"${3:-}"
  local work
  work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-deb.XXXXXX")
  # shellcheck disable=SC2064  # the folder is known now
  trap "rm -rf -- '$work'" EXIT
  local root=$work/root
  make_sandbox "$root" "$out"
  local as_root=()
  [[ $(id -u) -eq 0 ]] || as_root=(fakeroot)
  local debs=()
  for package in "${packages[@]}"; do debs+=("$(the_deb "$out" "$package")"); done
  "${as_root[@]}" dpkg --root="$root" --log=/dev/null -i "${debs[@]}" >"$work/dpkg.log" 2>&1 \
    || { cat "$work/dpkg.log" >&2; fail "dpkg -i into the sandbox"; }
  local states
  states=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${db:Status-Abbrev}${Package}\n' "${packages[@]}" | sort | tr '\n' ' ')
  [[ "$states" == "ii libdbdvbx-dev ii libdbdvbx1 ii quorvel " ]] || fail "installed states: $states"

  [[ -x "$root/usr/bin/quorvel" ]] || fail "no usr/bin/quorvel installed"
  grep -q '^quorvel ' <<<"$("$root/usr/bin/quorvel" --version)" || fail "quorvel --version from the package"
  bash "$here/scripted-session.sh" "$root/usr/bin/quorvel" || fail "the packaged quorvel's session"
  bash "$here/desktop-module.sh" "$root/usr/bin/quorvel" || fail "the packaged quorvel's desktop module"
  if [[ -e "$root/usr/bin/quorvel-store" || "$with_store" == with-store ]]; then
    grep -q '^quorvel-store ' <<<"$("$root/usr/bin/quorvel-store" --version)" || fail "quorvel-store --version from the package"
    DBDVBX_STORE=$work/sorted.tsv "$root/usr/bin/quorvel-store" sort --by name >/dev/null \
      || fail "quorvel-store sort --by name from the package (its collation module)"
  fi
  # Another program, built with libdbdvbx-dev's pkg-config file alone.
  # shellcheck disable=SC2046  # pkg-config's words are split on purpose
  "$cxx" -std=c++20 "${extra_flags[@]}" -o "$work/board-client" "$here/BoardClient.cpp" -Wl,-rpath,"$root/$libdir" \
    $(PKG_CONFIG_PATH=$root/$libdir/pkgconfig pkg-config --cflags --libs dbdvbx) \
    || fail "BoardClient.cpp does not build against libdbdvbx-dev"
  DBDVBX_STORE=$work/client.tsv "$work/board-client" || fail "board-client against the packaged library failed"

  "${as_root[@]}" dpkg --root="$root" --log=/dev/null -r "${packages[@]}" >"$work/dpkg.log" 2>&1 \
    || { cat "$work/dpkg.log" >&2; fail "dpkg -r in the sandbox"; }
  states=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${db:Status-Abbrev}${Package}\n' "${packages[@]}" 2>/dev/null || true)
  [[ -z "$states" ]] || fail "after dpkg -r: $states"
  if [[ -d "$root/usr" ]]; then
    fail "left after dpkg -r: $(find "$root/usr" -mindepth 1 | head -n5)"
  fi
  echo "installed by dpkg, used, removed: ok"
}

case ${1:-} in
build)
  build=${2:?} out=${3:?}
  rm -rf "$out"
  mkdir -p "$out"
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 \
    || { cat "$out/cpack.log" >&2; fail "cpack"; }
  check_build "$out"
  ;;
lintian)
  out=${2:?}
  debs=()
  for package in "${packages[@]}"; do debs+=("$(the_deb "$out" "$package")"); done
  report=$(lintian -I --pedantic --tag-display-limit 0 "${debs[@]}" 2>/dev/null) || true
  printf '%s\n' "$report"
  ! grep -Eq '^(E|W): ' <<<"$report" || fail "lintian reports errors or warnings"
  # The notes that remain, each explained in docs/architecture.md
  # ("Installing and packaging").
  explained='hardening-no-fortify-functions'
  unexplained=$(grep -E '^(I|P|X|O): ' <<<"$report" | grep -Ev "^[IP]: [^ ]+: ($explained) " || true)
  [[ -z "$unexplained" ]] || fail "lintian notes not explained in docs/architecture.md: $unexplained"
  echo "lintian: no errors, no warnings"
  ;;
hardening)
  out=${2:?}
  work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-hardening.XXXXXX")
  trap 'rm -rf -- "$work"' EXIT
  for package in "${packages[@]}"; do dpkg-deb -x "$(the_deb "$out" "$package")" "$work"; done
  count=0 protected=0 fortified=0
  while IFS= read -r -d '' elf; do
    [[ $(od -An -N4 -tx1 "$elf" | tr -d ' ') == 7f454c46 ]] || continue
    count=$((count + 1))
    grep -q GNU_RELRO <<<"$(readelf -lW "$elf")" || fail "$elf: no RELRO"
    grep -Eq 'FLAGS.*BIND_NOW' <<<"$(readelf -d "$elf")" || fail "$elf: not bound at start (-z now)"
    symbols=$(objdump -T "$elf")
    if grep -q '__stack_chk_fail' <<<"$symbols"; then protected=$((protected + 1)); fi
    if grep -v __stack_chk_fail <<<"$symbols" | grep -Eq '__[a-z]+_chk'; then fortified=$((fortified + 1)); fi
  done < <(find "$work/usr" -type f -print0)
  # A file without a local array has nothing to protect, and one whose
  # every call is checked at compile time calls no *_chk; the editor has
  # and calls both.
  editor=$(objdump -T "$work/usr/bin/quorvel")
  grep -q '__stack_chk_fail' <<<"$editor" || fail "usr/bin/quorvel: no stack protector"
  grep -v __stack_chk_fail <<<"$editor" | grep -Eq '__[a-z]+_chk' || fail "usr/bin/quorvel: no fortified call"
  echo "hardening: $count ELF files with RELRO and BIND_NOW, $protected with the stack protector, $fortified with fortified calls"
  ;;
symbols)
  out=${2:?}
  lib=$(the_deb "$out" libdbdvbx1)
  work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-symbols.XXXXXX")
  trap 'rm -rf -- "$work"' EXIT
  dpkg-deb -x "$lib" "$work/root"
  dpkg-deb -e "$lib" "$work/control"
  mkdir -p "$work/debian"
  touch "$work/debian/control"
  library=$(find "$work/root/$libdir" -maxdepth 1 -type f -name 'libdbdvbx.so.1.*')
  # -c4: any symbol added or gone is an error.
  (cd "$work" && dpkg-gensymbols -plibdbdvbx1 -v"$(dpkg-deb -f "$lib" Version)" -Proot -Icontrol/symbols \
    -O"$work/generated" -c4 -e"$library") || fail "libdbdvbx1's symbols file does not match the library's exports"
  echo "symbols: $(grep -c '^ ' "$work/control/symbols") symbols, as exported"
  ;;
session)
  check_session "${2:?}" "${3:?}" "${4:-}" "${5:-}"
  ;;
*)
  fail "usage: $0 build|lintian|symbols|session ..."
  ;;
esac

#!/usr/bin/env bash
# scripts/check-layers on small trees of its own: a table of layers, one
# source file with one include a case, and what the check must say.
#   check-layers.sh CHECK_LAYERS
set -euo pipefail
check=${1:?usage: $0 PATH_TO_CHECK_LAYERS}
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-layers.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# base <- mid <- top -> hidden (private) ; user -> top ; tests: any
write_table() {
  mkdir -p "$1/docs"
  cat >"$1/docs/architecture.md" <<'DOC'
# Layers

## Layers and folders

| Folder | Target | What it holds | Links |
|---|---|---|---|
| `base/` | `b` | the bottom | — |
| `mid/` | `m` | above base | base |
| `top/` | `t` | above mid, with a layer of its own | mid, hidden (private) |
| `hidden/` | `h` | only top's | mid |
| `user/` | `u` | uses top | top (a remark, with a comma) |
| `tests/` | | | any |

## Next section

| Folder | Links |
|---|---|
| `user/` | hidden |
DOC
  for layer in base mid top hidden user; do
    mkdir -p "$1/$layer"
    : >"$1/$layer/Header.h"
  done
}

# source file        include                     status  finding
cases=(
  "mid/A.cpp         base/Header.h               0"
  "base/A.cpp        mid/Header.h                1       base/A.cpp:1: includes \"mid/Header.h\" of mid/, which base/ may not use"
  "user/A.cpp        base/Header.h               0"
  "top/A.cpp         hidden/Header.h             0"
  "user/A.cpp        hidden/Header.h             1       user/A.cpp:1: includes \"hidden/Header.h\" of hidden/, which user/ may not use"
  "top/deeper/A.cpp  base/Header.h               0"
  "hidden/A.h        top/Header.h                1       hidden/A.h:1: includes \"top/Header.h\" of top/, which hidden/ may not use"
  "tests/A.cpp       hidden/Header.h             0"
  "mid/A.cpp         Header.h                    0"
  "mid/A.cpp         <vector>                    0"
  "mid/A.cpp         <top/Header.h>              1       mid/A.cpp:1: includes \"top/Header.h\" of top/"
  "mid/A.cpp         missing/Header.h            1       mid/A.cpp:1: includes \"missing/Header.h\", which is no file of the tree"
  "other/A.cpp       base/Header.h               1       other/A.cpp: its folder has no row"
)
for row in "${cases[@]}"; do
  read -r source include expected finding <<<"$row"
  tree=$work/tree
  rm -rf "$tree"
  write_table "$tree"
  mkdir -p "$tree/$(dirname "$source")"
  if [[ $include == \<* ]]; then
    printf '#include %s\n' "$include" >"$tree/$source"
  else
    printf '#include "%s"\n' "$include" >"$tree/$source"
  fi
  status=0
  "$check" "$tree" 2>"$work/err" || status=$?
  [[ $status -eq $expected ]] || fail "$source including $include: status $status, want $expected: $(cat "$work/err")"
  if [[ -n $finding ]]; then
    grep -Fq -- "$finding" "$work/err" || fail "$source including $include: no \"$finding\" in: $(cat "$work/err")"
    [[ $(wc -l <"$work/err") -eq 1 ]] || fail "$source including $include: more than one finding: $(cat "$work/err")"
  fi
done

# A table that names a layer it does not have cannot be checked against.
rm -rf "$tree"
write_table "$tree"
sed -i 's/| base |$/| bottom |/' "$tree/docs/architecture.md"
status=0
"$check" "$tree" 2>"$work/err" || status=$?
[[ $status -eq 2 ]] || fail "an unknown link: status $status, want 2"
grep -Fq 'mid links "bottom", which is no layer of the table' "$work/err" || fail "an unknown link: $(cat "$work/err")"
echo "check-layers: ${#cases[@]} cases and the unknown link: ok"

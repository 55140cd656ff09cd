#!/usr/bin/env bash
# Each man page reads as its scdoc source means it: man renders it without a
# warning, every line of the source's literal blocks comes out as written
# (scdoc takes a backslash as an escape even there, so "\n" in a block loses
# its backslash), and no markup is left over in the text ("_HH_" where scdoc
# did not take the underscores).
#   man-rendering.sh SCD_FOLDER PAGE...
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ $# -gt 1 ]] || fail "usage: $0 SCD_FOLDER PAGE..."
sources=$1
shift

# Renders a page as plain ASCII text, wide enough that no line is folded.
render() {
  LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -E ascii -l "$1" 2>"$work/warnings" | col -bx
}

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-man.XXXXXX")
trap 'rm -rf -- "$work"' EXIT

for page in "$@"; do
  name=$(basename "$page")
  source="$sources/$name.scd"
  [[ -s "$source" ]] || fail "no source $source for $page"
  text=$(render "$page") || fail "man failed on $page"
  [[ ! -s "$work/warnings" ]] || fail "man warns on $page: $(cat "$work/warnings")"

  # The literal blocks' lines as the reader is to see them: "\\" is one
  # backslash; a lone one would be dropped by scdoc.
  while IFS= read -r line; do
    wanted=$(sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' -e 's/\\\\/\x01/g' <<<"$line")
    [[ -z "$wanted" ]] && continue
    [[ $wanted != *\\* ]] || fail "$name: a lone backslash, which scdoc drops, in the example line '$line'"
    wanted=${wanted//$'\x01'/\\}
    grep -Fq -- "$wanted" <<<"$text" || fail "$name: the example line '$wanted' does not survive rendering"
  done < <(awk '/^```/ { inside = !inside; next } inside' "$source")

  # Underscores that scdoc left as text around a word.
  if leftover=$(grep -En '(^|[^A-Z0-9_])_[A-Za-z]+_([^A-Za-z0-9_]|$)' <<<"$text"); then
    fail "$name: markup left over: $leftover"
  fi
done

# The lines a reader copies from quorvel(1): the scripted example and the
# hexadecimal escape.
for page in "$@"; do
  [[ $(basename "$page") == quorvel.1 ]] || continue
  text=$(render "$page")
  for wanted in "printf 'click 1184\\nclick 1186\\n" "| QUORVEL_UI=headless quorvel" '\xHH' '\t, \n, \r, \\, \"'; do
    grep -Fq -- "$wanted" <<<"$text" || fail "quorvel.1 does not show '$wanted'"
  done
done
echo "man pages as written: ok ($#)"

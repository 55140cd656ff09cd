#!/usr/bin/env bash
# Each roff page made by the build formats without a single groff warning
# (-ww: every warning) and has the sections a man page needs.
#   man-pages.sh PAGE...
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ $# -gt 0 ]] || fail "no pages"
for page in "$@"; do
  [[ -s "$page" ]] || fail "no page $page"
  warnings=$(groff -ww -z -man -Tutf8 "$page" 2>&1) || fail "groff failed on $page: $warnings"
  [[ -z "$warnings" ]] || fail "groff warns on $page: $warnings"
  manual=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man failed on $page"
  [[ -z "$manual" ]] || fail "man warns on $page: $manual"
  for section in NAME SYNOPSIS DESCRIPTION 'SEE ALSO'; do
    grep -q "^\.SH \"\?$section\"\?" "$page" || fail "$page has no $section section"
  done
done
echo "man pages: ok ($#)"

#!/usr/bin/env bash
# Open, load an empty list, save it, close, OK: the store appears with its
# header row only, and the range label shows an empty list.
source "$(dirname "$0")/lib.sh"

run_quorvel <<'SCRIPT'
click 1184
click 1186
state
click 1187
click 1188
click 1
SCRIPT

expect_status 0
expect_line 'control 1001 static enabled "1 ... 0"'
expect_line 'ended 1'
expect_no_line_starting 'message '
[[ ! -s "$work/err" ]] || fail "standard error is not empty"
[[ -f "$DBDVBX_STORE" ]] || fail "the store was not written"
cmp -s "$DBDVBX_STORE" <(printf '%s\n' "$header") || fail "the store is not the header row alone: $(cat -A "$DBDVBX_STORE")"

#!/usr/bin/env bash
# A board call that fails shows its message box, which the scripted mode
# prints and answers with OK: a malformed store refuses to load.
source "$(dirname "$0")/lib.sh"

printf 'this is not a program list\n' >"$DBDVBX_STORE"
cp "$DBDVBX_STORE" "$work/before.tsv"

run_quorvel <<'SCRIPT'
click 1184
click 1186
state
click 1188
click 1
SCRIPT

expect_status 0
expect_line 'message warning "quorvel" "Error on DVB_LoadDBProgData"'
[[ $(grep -c '^message ' "$work/out") -eq 1 ]] || fail "not exactly one message box"
# Nothing was loaded: Save Prog's stays disabled and the label empty.
expect_line 'control 1187 button disabled "Save Prog'"'"'s"'
expect_line 'control 1001 static enabled ""'
expect_line 'ended 1'
cmp -s "$work/before.tsv" "$DBDVBX_STORE" || fail "the store changed"

#!/usr/bin/env bash
# One whole scripted session under valgrind's memcheck: open, load a store of
# two entries, fetch, edit and save an entry, insert one, a refused value, a
# failed fetch, save the list, reload, close, OK. Memcheck must report no
# error and no leak, and the session must do what it does without valgrind.
source "$(dirname "$0")/lib.sh"

{
  printf '%s\n' "$header"
  entry 1 'Das Erste' 11836 1 0 28106 1101 1 28106 2 34 27500 0 0 1 101 102 100 104 0 0 0 0 0
  entry 2 ZDF 11953 1 0 28006 1079 1 28006 2 34 27500 1 0 1 110 120 100 130 0 0 0 0 0
} >"$DBDVBX_STORE"

status=0
timeout 300 valgrind --quiet --leak-check=full --show-leak-kinds=definite,indirect,possible \
  --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99 --log-file="$work/valgrind" \
  "$quorvel" >"$work/out" 2>"$work/err" <<'SCRIPT' || status=$?
click 1184
click 1186
type 1082 2
click 1130
type 1099 ZDF HD
click 1163
click 1121
type 1082 9
type 1099 Neu
key Insert
type 1172 256
click 1121
type 1172 2
type 1082 77
click 1130
click 1187
click 1186
state
click 1188
click 1
SCRIPT

if [[ -s "$work/valgrind" ]]; then
  cat "$work/valgrind" >&2
  fail "valgrind reported errors or leaks"
fi
expect_status 0
expect_line 'ended 1'
expect_line 'control 1001 static enabled "1 ... 9"'
expect_line 'message warning "quorvel" "Error on DVB_GetDBProgData: 5"'
grep -q $'^2\tZDF HD\t' "$DBDVBX_STORE" || fail "the edited entry was not saved"
grep -q $'^9\tNeu\t' "$DBDVBX_STORE" || fail "the inserted entry was not saved"

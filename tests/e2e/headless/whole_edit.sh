#!/usr/bin/env bash
# A whole edit of a list of three: fetch channel 2, change its name and
# video PID, store it, save, close, OK. Exactly that one line changes.
source "$(dirname "$0")/lib.sh"

{
  printf '%s\n' "$header"
  entry 1 'Das Erste' 11836500 5 0 28106 1101 1 28106 0 3 27500000 0 1 1 101 102 100 104 0 0 0 0 0
  entry 2 'Zwei\tHD' 11953000 5 7 28011 1079 1 28011 0 3 27500000 1 0 1 110 120 100 130 140 150 1 4294967295 9
  entry 3 'Drei' 12109500 6 0 61300 1051 1 61300 9 2 27500000 0 1 2 511 512 100 0 0 0 0 0 0
} >"$DBDVBX_STORE"
cp "$DBDVBX_STORE" "$work/before.tsv"

run_quorvel <<'SCRIPT'
click 1184
click 1186
state
type 1082 2
click 1130
state
type 1099 Zwei Neu €
type 1175 4321
click 1121
click 1187
click 1188
click 1
SCRIPT

expect_status 0
expect_line 'control 1001 static enabled "1 ... 3"'
expect_line 'control 1099 edit enabled "Zwei\tHD"'  # the fetched record, before the edit
expect_line 'ended 1'
expect_no_line_starting 'message '

changed=$(entry 2 'Zwei Neu €' 11953000 5 7 28011 1079 1 28011 0 3 27500000 1 0 1 4321 120 100 130 140 150 1 4294967295 9)
expected_diff=$(printf '3c3\n< %s\n---\n> %s' "$(sed -n 3p "$work/before.tsv")" "$changed")
actual_diff=$(diff "$work/before.tsv" "$DBDVBX_STORE" || true)
[[ "$actual_diff" == "$expected_diff" ]] || fail "the store changed otherwise than in line 3:
$actual_diff"

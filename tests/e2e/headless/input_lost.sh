#!/usr/bin/env bash
# Input that ends, or cannot be understood, while the board is open and the
# list changed in memory: exit status 2 and the store as it was.
source "$(dirname "$0")/lib.sh"

{
  printf '%s\n' "$header"
  entry 1 'Eins' 11836500 5 0 28106 1101 1 28106 0 3 27500000 0 1 1 101 102 100 104 0 0 0 0 0
} >"$DBDVBX_STORE"
cp "$DBDVBX_STORE" "$work/before.tsv"

edits=$'click 1184\nclick 1186\ntype 1082 1\nclick 1130\ntype 1099 Changed\nclick 1121\n'

# The input ends.
run_quorvel <<<"$edits"
expect_status 2
expect_no_line_starting 'ended '
cmp -s "$work/before.tsv" "$DBDVBX_STORE" || fail "the store changed"

# A line that cannot be understood ends the input there; Save Prog's never runs.
run_quorvel <<<"${edits}frobnicate"$'\nclick 1187\nclick 1188\nclick 1\n'
expect_status 2
expect_one_error_line "script line 7: unknown action 'frobnicate'"
expect_no_line_starting 'ended '
cmp -s "$work/before.tsv" "$DBDVBX_STORE" || fail "the store changed"

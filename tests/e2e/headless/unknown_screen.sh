#!/usr/bin/env bash
# QUORVEL_UI names no screen: one line on standard error naming it, exit
# status 1, and the script on standard input is never read.
source "$(dirname "$0")/lib.sh"

status=0
QUORVEL_UI=bogus timeout 20 "$quorvel" >"$work/out" 2>"$work/err" <<<$'click 1184\nclick 1186\nclick 1187\n' || status=$?

expect_status 1
expect_one_error_line "bogus"
grep -Fq "headless" "$work/err" || fail "the known screens are not named"
[[ ! -s "$work/out" ]] || fail "standard output is not empty"
[[ ! -e "$DBDVBX_STORE" ]] || fail "a store was written"

#!/usr/bin/env bash
# No screen to draw on: QUORVEL_UI unset, no X display, standard input and
# output not a terminal. One line on standard error, exit status 1.
source "$(dirname "$0")/lib.sh"

status=0
env -u QUORVEL_UI -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$quorvel" \
  </dev/null >"$work/out" 2>"$work/err" || status=$?

expect_status 1
expect_one_error_line "quorvel: "
[[ ! -s "$work/out" ]] || fail "standard output is not empty"
[[ ! -e "$DBDVBX_STORE" ]] || fail "a store was written"

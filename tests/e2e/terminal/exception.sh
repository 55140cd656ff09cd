#!/usr/bin/env bash
# An exception that leaves a command uncaught ends the process, but only
# after the terminal has been given back.
#   exception.sh PROBE
# shellcheck source=tests/e2e/terminal/tmux-driver.sh
source "$(dirname "$0")/tmux-driver.sh"

probe=$1
qv_begin
qv_start 80 40 "$probe" TERM=tmux-256color LANG=C.UTF-8 -- throw
qv_wait_text '>Open Board<'
qv_keys Enter
qv_wait_exit
[[ "$QV_STATUS" != 0 ]] || qv_fail "exit status 0 after an uncaught exception"
qv_expect_terminal_restored
qv_wait_text 'a command failed'
echo "PASS uncaught exception: status $QV_STATUS"

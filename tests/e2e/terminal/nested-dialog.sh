#!/usr/bin/env bash
# A dialog opened from a command of another runs its own loop over it and
# returns to it: the second dialog drawn in place of the first, the first
# drawn again once the second ended, the terminal kept meanwhile and given
# back only after the first ended.
#   nested-dialog.sh PROBE
# shellcheck source=tests/e2e/terminal/tmux-driver.sh
source "$(dirname "$0")/tmux-driver.sh"

probe=$1
qv_begin
qv_start 80 40 "$probe" TERM=tmux-256color LANG=C.UTF-8 -- nested
qv_wait_text '[first dialog'
qv_keys Enter
qv_wait_text '[second dialog'
qv_hides '[first dialog' || qv_fail "the first dialog shows through the second"
qv_keys Enter
qv_wait_text '[first dialog'
qv_hides '[second dialog' || qv_fail "the second dialog is still drawn"
[[ "$(qv_pane '#{alternate_on}')" == 1 ]] || qv_fail "the terminal was given back when the second dialog ended"
qv_wait_text '>OK<'
qv_keys Enter
qv_wait_exit
[[ "$QV_STATUS" == 0 ]] || qv_fail "exit status $QV_STATUS, want 0 (both loops ended)"
qv_expect_terminal_restored
echo "PASS nested dialog"

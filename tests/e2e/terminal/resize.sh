#!/usr/bin/env bash
# A terminal too small for the dialog gets a notice of the size it needs;
# growing it brings the dialog back, with or without a message box open.
# Keys pressed while it is too small do nothing.
#   resize.sh QUORVEL
# shellcheck source=tests/e2e/terminal/tmux-driver.sh
source "$(dirname "$0")/tmux-driver.sh"

quorvel=$1
qv_begin
store="$QV_DIR/programs.tsv"
qv_store_fixture "$store"

# The notice may wrap: read the screen as one line of words.
notice_shows() {
  qv_screen | tr '\n' ' ' | tr -s ' ' | grep -qF -- "$1"
}
wait_notice() {
  qv_until notice_shows "$1" || qv_fail "waited ${QV_TIMEOUT}s for the notice \"$1\""
}

qv_start 60 20 "$quorvel" TERM=tmux-256color LANG=C.UTF-8 DBDVBX_STORE="$store" QUORVEL_UI=terminal
wait_notice 'Quorvel v1.0 needs a terminal of at least 76 x 37; this one is 60 x 20.'
qv_hides 'Open Board' || qv_fail "the dialog drawn into a terminal too small for it"

# Enter would press the focused Open Board: not while nobody can see it.
qv_keys Enter
qv_resize 80 40
qv_wait_text '>Open Board<'
qv_shows "(Load Prog's)" || qv_fail "a key pressed while the terminal was too small took effect"

# A message box open while the terminal shrinks and grows again.
qv_keys Enter
qv_wait_text ">Load Prog's<"
qv_keys Enter Tab
qv_type 9
qv_keys Tab Enter
qv_wait_text 'Error on DVB_GetDBProgData: 5'
qv_resize 70 30
wait_notice 'needs a terminal of at least 76 x 37; this one is 70 x 30.'
qv_resize 80 40
qv_wait_text 'Error on DVB_GetDBProgData: 5'
qv_shows '>OK<' || qv_fail "the message box came back without its button"
qv_keys Enter
qv_wait_gone 'Error on DVB_GetDBProgData'

qv_close_and_leave BTab BTab BTab
[[ "$QV_STATUS" == 0 ]] || qv_fail "exit status $QV_STATUS after OK, want 0"
qv_expect_terminal_restored
echo "PASS resize"

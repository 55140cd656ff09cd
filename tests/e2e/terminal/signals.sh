#!/usr/bin/env bash
# Ctrl+C and SIGINT are a close request, which the editor ignores: the
# program goes on. SIGTERM, SIGHUP and SIGQUIT end it with the terminal
# given back and a non-zero status, also while a message box is open.
#   signals.sh QUORVEL
# shellcheck source=tests/e2e/terminal/tmux-driver.sh
source "$(dirname "$0")/tmux-driver.sh"

quorvel=$1

start_editor() {
  qv_begin
  qv_store_fixture "$QV_DIR/programs.tsv"
  qv_start 80 40 "$quorvel" TERM=tmux-256color LANG=C.UTF-8 DBDVBX_STORE="$QV_DIR/programs.tsv" QUORVEL_UI=terminal
  qv_wait_text '>Open Board<'
}

open_message_box() {
  qv_keys Enter
  qv_wait_text ">Load Prog's<"
  qv_keys Enter Tab
  qv_type 9
  qv_keys Tab Enter
  qv_wait_text 'Error on DVB_GetDBProgData: 5'
}

# Ctrl+C from the keyboard and SIGINT from outside.
start_editor
pid=$(qv_pid)
qv_keys C-c
kill -INT "$pid"
qv_keys Enter
qv_wait_text ">Load Prog's<"
kill -0 "$pid" 2>/dev/null || qv_fail "the program died of Ctrl+C or SIGINT"
qv_exited && qv_fail "the program ended on Ctrl+C or SIGINT"
qv_cleanup
echo "PASS Ctrl+C and SIGINT"

# signal   where
cases=(
  "TERM     dialog"
  "HUP      box"
  "QUIT     box"
  "TERM     box"
)
for row in "${cases[@]}"; do
  read -r signal where <<<"$row"
  start_editor
  if [[ $where == box ]]; then
    open_message_box
  fi
  kill -"$signal" "$(qv_pid)"
  qv_wait_exit
  [[ "$QV_STATUS" != 0 ]] || qv_fail "SIG$signal ($where): exit status 0, want non-zero"
  qv_expect_terminal_restored
  qv_cleanup
  echo "PASS SIG$signal at the $where: status $QV_STATUS"
done

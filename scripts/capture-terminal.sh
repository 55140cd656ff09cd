#!/usr/bin/env bash
# Captures the terminal UI as text: the editor in an 80 x 40 tmux pane on a
# small sample store, board open, list loaded and channel 2 fetched into the
# form. Writes docs/terminal-capture.txt (or the file named by the second
# argument). Build first (scripts/run or cmake); needs tmux.
#   scripts/capture-terminal.sh [QUORVEL [OUTPUT]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quorvel=${1:-$root/build/main/quorvel}
output=${2:-$root/docs/terminal-capture.txt}
[[ -x "$quorvel" ]] || { echo "capture-terminal: $quorvel not found; build first" >&2; exit 1; }

# shellcheck source=tests/e2e/terminal/tmux-driver.sh
source "$root/tests/e2e/terminal/tmux-driver.sh"
qv_begin
qv_store_fixture "$QV_DIR/programs.tsv"
qv_start 80 40 "$quorvel" TERM=tmux-256color LANG=C.UTF-8 DBDVBX_STORE="$QV_DIR/programs.tsv" QUORVEL_UI=terminal

qv_wait_text '>Open Board<'
qv_keys Enter
qv_wait_text ">Load Prog's<"
qv_keys Enter
qv_wait_text '1 ... 5'
qv_keys Tab
qv_type 2
qv_keys Tab Enter
qv_wait_text '[ZDF '
qv_screen > "$output"

# Leave as a user would: Close Board, then OK.
qv_close_and_leave BTab BTab BTab
echo "capture-terminal: wrote $output"

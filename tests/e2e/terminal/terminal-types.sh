#!/usr/bin/env bash
# The terminal UI under each terminal type and locale it must work with: the
# caption as title only where the terminal can have its own title back
# afterwards, and that title back after exit (nothing stray elsewhere),
# colour where there is colour and attributes alone where there is none, a
# name beyond ASCII drawn in its real width, or as '?' in a locale that
# cannot show it, yet kept byte for byte; Insert (the accelerator that
# stores the form as a new entry) recognised; and the terminal given back
# after OK.
#   terminal-types.sh QUORVEL
# shellcheck source=tests/e2e/terminal/tmux-driver.sh
source "$(dirname "$0")/tmux-driver.sh"

quorvel=$1

# TERM            locale    title   colours  name as drawn
cases=(
  "xterm-256color C.UTF-8   caption colour   [Café 日本 "
  "tmux-256color  C.UTF-8   caption colour   [Café 日本 "
  "screen         C.UTF-8   none    colour   [Café 日本 "
  "linux          C.UTF-8   none    colour   [Café 日本 "
  "vt100          C.UTF-8   none    mono     [Café 日本 "
  "tmux-256color  C         caption colour   [Caf? ?? "
)

run_case() {
  local term=$1 locale=$2 title=$3 colours=$4 drawn=$5
  qv_begin
  local store="$QV_DIR/programs.tsv"
  qv_store_fixture "$store"
  printf '7\tCafé 日本\t12188000\t5\t0\t7\t1\t1\t7\t0\t3\t27500000\t1\t0\t1\t70\t71\t72\t73\t0\t0\t0\t0\t0\n' >> "$store"
  cp "$store" "$QV_DIR/original.tsv"

  qv_start 80 40 "$quorvel" TERM="$term" LC_ALL="$locale" DBDVBX_STORE="$store" QUORVEL_UI=terminal
  qv_wait_text '>Open Board<'

  local pane_title
  pane_title=$(qv_pane '#{pane_title}')
  case $title in
    caption) [[ "$pane_title" == "Quorvel v1.0" ]] || qv_fail "$term: title \"$pane_title\", want the caption" ;;
    none) [[ "$pane_title" == "$QV_TITLE_BEFORE" ]] || qv_fail "$term: title \"$pane_title\" set where it cannot be restored" ;;
  esac
  [[ -z "$(qv_screen | head -n 1 | tr -d ' ')" ]] || qv_fail "$term: stray output above the dialog"

  local fields
  fields=$(qv_screen_attrs | grep -a 'Channel:')
  case $colours in
    colour) grep -qF $'\e[46m' <<<"$fields" || qv_fail "$term: the fields are not coloured" ;;
    mono)
      grep -qF $'[\e[4m0' <<<"$fields" || qv_fail "$term: the fields are not underlined"
      ! qv_screen_attrs | grep -qaE $'\e\\[(3|4)[0-7]m' || qv_fail "$term: colours on a terminal without colour"
      ;;
  esac

  qv_keys Enter
  qv_wait_text ">Load Prog's<"
  qv_keys Enter Tab
  qv_type 7
  qv_keys Tab Enter
  qv_wait_text "$drawn"

  # The form as channel 8 by Insert, then Save Prog's: Shift+Tab from Load
  # to the channel, then past Load Prog's, the disabled Open Board and OK and
  # Close Board.
  qv_keys BTab
  qv_type 8
  qv_keys IC BTab BTab BTab
  qv_wait_text ">Save Prog's<"
  qv_keys Enter
  local expected="$QV_DIR/expected.tsv"
  { cat "$QV_DIR/original.tsv"; grep '^7	' "$QV_DIR/original.tsv" | sed 's/^7/8/'; } > "$expected"
  qv_until cmp -s "$store" "$expected" || {
    diff "$expected" "$store" >&2 || true
    qv_fail "$term: the store does not hold channel 8 as a copy of 7"
  }

  qv_close_and_leave Tab
  [[ "$QV_STATUS" == 0 ]] || qv_fail "$term: exit status $QV_STATUS after OK, want 0"
  qv_expect_terminal_restored
  qv_cleanup
  echo "PASS $term $locale"
}

for row in "${cases[@]}"; do
  read -r term locale title colours drawn <<<"$row"
  drawn=${row#*"$colours"}
  drawn=${drawn#"${drawn%%[![:space:]]*}"}
  run_case "$term" "$locale" "$title" "$colours" "$drawn"
done

#!/usr/bin/env bash
# A message box with a long text: framed, its caption in the top border, the
# text wrapped inside the frame (at blanks, a word too long for a line cut
# inside it, at the newline always) without losing or repeating a letter;
# Space presses OK. In a pane as wide as the box's widest form and in one
# narrower than that.
#   message-box.sh PROBE
# shellcheck source=tests/e2e/terminal/tmux-driver.sh
source "$(dirname "$0")/tmux-driver.sh"

probe=$1
text='The first paragraph is long enough to need wrapping at the width of the box, and it holds one_word_far_longer_than_any_line_of_the_box_could_hold_so_it_has_to_be_cut_inside before it ends.
A second paragraph.'

# The box's text rows: what stands between its side lines, blank rows and
# the button row left out.
box_text() {
  qv_screen | sed -n 's/^ *│ \(.*\) │ *$/\1/p' | sed 's/ *$//' | grep -v -e '^$' -e '>OK<'
}

for cols in 80 44; do
  qv_begin
  qv_start "$cols" 30 "$probe" TERM=tmux-256color LANG=C.UTF-8 -- box
  qv_wait_text '>OK<'
  qv_shows '─ Probe ─' || qv_fail "no caption in the box's border"
  width=$(qv_screen | grep '^ *┌' | sed 's/ *$//; s/^ *//' | wc -m)
  ((width - 1 <= cols)) || qv_fail "box $((width - 1)) cells wide in a $cols-cell pane"
  [[ "$(box_text | tail -n 1)" == 'A second paragraph.' ]] || qv_fail "the newline did not start a line"
  # Every letter once and in order: compare with blanks and breaks taken out.
  [[ "$(box_text | tr -d ' \n')" == "$(tr -d ' \n' <<<"$text")" ]] ||
    qv_fail "the wrapped text lost or repeated letters"
  qv_keys Space
  qv_wait_exit
  [[ "$QV_STATUS" == 0 ]] || qv_fail "exit status $QV_STATUS after OK, want 0"
  qv_expect_terminal_restored
  qv_cleanup
  echo "PASS message box in $cols columns"
done

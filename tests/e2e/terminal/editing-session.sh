#!/usr/bin/env bash
# A whole editing session in the terminal UI, as a person would go through
# it: Open Board, Load Prog's, fetch channel 2, a failing fetch, change the
# name (long, not ASCII), the 22 kHz flag and a PID, Save, Save Prog's, Close
# Board, OK. Checks the screen at each step, then the store and the exit
# status. Where the terminal type reports the mouse, some steps are taken
# by mouse.
#   editing-session.sh QUORVEL [TERM]
# shellcheck source=tests/e2e/terminal/tmux-driver.sh
source "$(dirname "$0")/tmux-driver.sh"

quorvel=$1
term=${2:-tmux-256color}
mouse=no
if [[ -n "$(tput -T "$term" kmous 2>/dev/null)" ]]; then
  mouse=yes
fi
qv_begin
store="$QV_DIR/programs.tsv"
qv_store_fixture "$store"
cp "$store" "$QV_DIR/original.tsv"

qv_start 80 40 "$quorvel" TERM="$term" LANG=C.UTF-8 DBDVBX_STORE="$store" QUORVEL_UI=terminal

# Closed: the focus on Open Board, everything but Open Board and OK disabled,
# drawn in parentheses (and dim where the terminal can); the caption in the
# frame.
qv_wait_text '>Open Board<'
qv_shows 'Quorvel v1.0' || qv_fail "no caption in the frame"
for disabled in "(Load Prog's)" "(Save Prog's)" "(Close Board)" "(Load)" "(Save)"; do
  qv_shows "$disabled" || qv_fail "$disabled not drawn as disabled"
  if tput -T "$term" dim > /dev/null 2>&1; then
    qv_screen_attrs | grep -qF $'\e[2m'"$disabled" || qv_fail "$disabled not dimmed"
  fi
done
qv_shows '<OK>' || qv_fail "OK not drawn as an enabled button"
qv_shows '22 kHz:          [ ]' || qv_fail "check box not right of its text"
qv_shows 'Channel list editor for DVB cards' || qv_fail "no credit line"

# A press on the disabled Load Prog's does nothing: had it gone through, the
# closed board's error would show once Open Board has been pressed after it.
if [[ $mouse == yes ]]; then
  read -r col row < <(qv_find "(Load Prog's)")
  qv_click $((col + 3)) "$row" "$term"
fi
qv_keys Enter
qv_wait_text ">Load Prog's<"
qv_hides 'Error on' || qv_fail "a press on a disabled button went through"
qv_shows '(Open Board)' || qv_fail "Open Board still enabled with the board open"
qv_shows '(OK)' || qv_fail "OK still enabled with the board open"
qv_keys Enter
qv_wait_text '1 ... 5'

# Fetch channel 2: Tab selects the channel's text, typing replaces it.
qv_keys Tab
qv_type 2
qv_keys Tab Enter
qv_wait_text '[ZDF '
qv_shows '[11953000   ]' || qv_fail "frequency of channel 2 not shown"
qv_shows '22 kHz:          [x]' || qv_fail "22 kHz of channel 2 not checked"
# A blank between the longest labels and their fields, and the check marks in
# the column of the edits above them.
qv_shows 'FEC outer/inner: [3 ' || qv_fail "no blank after FEC outer/inner:"
qv_shows 'Subtitling-PID: [0 ' || qv_fail "no blank after Subtitling-PID:"
read -r mark_col _ < <(qv_find '[x]')
read -r edit_col _ < <(qv_find '[11953000')
((mark_col == edit_col)) || qv_fail "the check mark is in column $mark_col, the edits in $edit_col"

# A channel that does not exist: the board's error in a message box over the
# dialog, with the warning sign's marker, which Enter dismisses, leaving the
# form as it was.
qv_keys BTab
qv_type 3
qv_keys Tab Enter
qv_wait_text 'Error on DVB_GetDBProgData: 5'
qv_shows '/!\ Error on DVB_GetDBProgData: 5' || qv_fail "the error box shows no warning sign"
qv_shows '>OK<' || qv_fail "message box without its OK button"
qv_keys Enter
qv_wait_gone 'Error on DVB_GetDBProgData'
qv_shows '[ZDF ' || qv_fail "the failed fetch changed the form"
qv_keys BTab
qv_type 2
qv_keys Tab

# The name: longer than its field and not ASCII. The field scrolls to keep
# the caret in view; Home brings the start back.
name='Zweites Deutsches Fernsehen – Mainz, Lerchenberg: Ü日本 ünd mehr Text'
qv_keys Tab
qv_type "$name"
qv_wait_text 'ünd mehr Text ]'
qv_hides '[Zweites' || qv_fail "the name field did not scroll"
qv_keys Home
qv_wait_text '[Zweites Deutsches Fernsehen'
read -r field_col field_row < <(qv_find '[Zweites')
qv_wait_cursor $((field_col + 1)) "$field_row" "the caret after Home"
# End: the caret in the last of the field's 51 cells, right after the text
# (which only holds if 日 and 本 took two cells each).
qv_keys End
qv_wait_text 'ünd mehr Text ]'
qv_wait_cursor $((field_col + 51)) "$field_row" "the caret after End"

# 22 kHz off, and Video-PID 110 -> 150 with the caret put before the middle
# digit: by mouse presses on the box and the digit, or by keys from the name
# (10 tab stops on to the box, Space, 4 more to Video-PID, Home, Right).
# Then Delete and typing edit there.
read -r box_col box_row < <(qv_find '22 kHz:          [x]')
read -r pid_col pid_row < <(qv_find '[110 ')
if [[ $mouse == yes ]]; then
  qv_click $((box_col + 18)) "$box_row" "$term"
  qv_wait_text '22 kHz:          [ ]'
  qv_click $((pid_col + 2)) "$pid_row" "$term"
else
  qv_keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Space
  qv_wait_text '22 kHz:          [ ]'
  qv_keys Tab Tab Tab Tab Home Right
fi
qv_wait_cursor $((pid_col + 2)) "$pid_row" "the caret in Video-PID"
qv_keys DC
qv_type 5
qv_wait_text '[150 '

# Save (9 tab stops on, after Reserved 2), then Save Prog's.
qv_keys Tab Tab Tab Tab Tab Tab Tab Tab Tab
qv_wait_text '>Save<'
qv_keys Enter Tab
qv_wait_text ">Save Prog's<"
qv_keys Enter

# Exactly channel 2 changed, by its name, its 22 kHz flag and its Video-PID.
expected="$QV_DIR/expected.tsv"
awk -F '\t' -v OFS='\t' -v name="$name" 'NR > 1 && $1 == 2 { $2 = name; $13 = 0; $16 = 150 } { print }' \
  "$QV_DIR/original.tsv" > "$expected"
qv_until cmp -s "$store" "$expected" || {
  diff "$expected" "$store" >&2 || true
  qv_fail "the store does not hold exactly the edited entry"
}

qv_close_and_leave Tab
[[ "$QV_STATUS" == 0 ]] || qv_fail "exit status $QV_STATUS after OK, want 0"
qv_expect_terminal_restored
cmp -s "$store" "$expected" || qv_fail "the store changed after Save Prog's"
echo "PASS editing session ($term)"

#!/usr/bin/env bash
# End-to-end test of the desktop window: the editor under Xvfb, driven with
# xdotool as a person would, against temporary store files.
#   desktop-session.sh QUORVEL_EXECUTABLE [--wm openbox]
# With --wm openbox the same scenarios run under openbox (its stock
# configuration), and the window manager's side is checked as well: what it
# allows, that its close requests are refused, that a message box stays above
# the dialog with the focus.
# Exit status 0 when every scenario passed, 77 (skipped) when Xvfb is not
# installed, 1 otherwise (also for a bad argument).
set -euo pipefail

exe=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
wm=
if [[ $# -ge 2 ]]; then
  [[ $# -eq 3 && $2 == --wm && $3 == openbox ]] || { echo "usage: $0 QUORVEL_EXECUTABLE [--wm openbox]" >&2; exit 1; }
  wm=openbox
fi

if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed (apt-get install xvfb)"
  exit 77
fi
for tool in xdotool xprop xwininfo ${wm:+openbox wmctrl}; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (apt-get install xdotool x11-utils openbox wmctrl)" >&2; exit 1; }
done

work=$(mktemp -d)
# shellcheck source-path=SCRIPTDIR
source "$here/xsession.sh"
trap qv_end_session EXIT

# FLTK's font library keeps caches for the life of the process.
export LSAN_OPTIONS="suppressions=$here/fltk-leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The message box caption is the application title: the executable's name.
title=$(basename "$exe")
title=${title%.*}
dialog_name='^Quorvel v1\.0$'
box_name="^${title}\$"

header=$'Channel\tName\tFrequency\tStandard\tExtraInfo\tProgNr\tTSID\tNWID\tServiceID\tModulation\tFEC\tSymbolrate\t22kHz\tVerticalPos\tProgType\tVideoPID\tAudioPID\tPMTPID\tTxtPID\tSubtitlingPID\tDataPID\tIPFilter\tReserved1\tReserved2'
entry1=$'1\tDas Erste\t11836000\t5\t0\t28106\t1101\t1\t28106\t0\t3\t27500000\t1\t0\t1\t101\t102\t100\t104\t0\t0\t0\t0\t0'
entry2=$'2\tZDF\t11953000\t5\t0\t28006\t1079\t1\t28006\t0\t3\t27500000\t0\t1\t1\t110\t120\t100\t130\t0\t0\t0\t0\t0'
entry3=$'3\t3sat\t11953000\t5\t0\t28007\t1079\t1\t28007\t0\t3\t27500000\t0\t1\t1\t210\t220\t200\t230\t0\t0\t0\t0\t0'
# Entry 2 after the session: new name, Video-PID 6110, Audio-PID 121, 22 kHz on.
edited2=$'2\tZDF HD\t11953000\t5\t0\t28006\t1079\t1\t28006\t0\t3\t27500000\t1\t1\t1\t6110\t121\t100\t130\t0\t0\t0\t0\t0'

write_store() {
  printf '%s\n' "$header" "$@" >"$work/programs.tsv"
}

# No message box shows up within half a second.
expect_no_box() {
  sleep 0.5
  [[ -z "$(qv_windows "$box_name" || true)" ]] || qv_fail "unexpected message box: $1"
}

# The window the editor shows first: caption, window class (the application
# title), both icon sizes for the window manager, fixed size, centred on the
# 1280 x 1024 screen.
check_dialog_window() {
  local dialog=$1
  local properties
  properties=$(xprop -id "$dialog" WM_NAME WM_CLASS _NET_WM_ICON WM_NORMAL_HINTS)
  grep -q 'WM_NAME(STRING) = "Quorvel v1.0"' <<<"$properties" || qv_fail "caption: $properties"
  grep -q 'WM_CLASS(STRING) = "quorvel"' <<<"$properties" || qv_fail "window class: $(grep WM_CLASS <<<"$properties")"
  grep -q 'Icon (32 x 32)' <<<"$properties" || qv_fail "no 32 x 32 window icon"
  grep -q 'Icon (16 x 16)' <<<"$properties" || qv_fail "no 16 x 16 window icon"
  local x y w h
  read -r x y w h < <(qv_geometry "$dialog")
  if ! grep -q "program specified minimum size: $w by $h" <<<"$properties" ||
    ! grep -q "program specified maximum size: $w by $h" <<<"$properties"; then
    qv_fail "the window is resizable"
  fi
  (( (x + w / 2 - 640) ** 2 <= 4 && (y + h / 2 - 512) ** 2 <= 4 )) || qv_fail "not centred: $x $y $w $h"
  check_frame_hints "$dialog" "0x3, 0x24, 0x1a, 0x0, 0x0"
}

# The hints every window carries, with or without a window manager: Motif
# functions move and close (0x24); decorations border, title and window menu
# (0x1a), so no minimise or maximise box; a dialog's window type. $2 is the
# expected _MOTIF_WM_HINTS (a message box adds its modal input mode).
check_frame_hints() {
  local window=$1 motif=$2
  local properties
  properties=$(xprop -id "$window" _MOTIF_WM_HINTS _NET_WM_WINDOW_TYPE)
  grep -qF "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = $motif" <<<"$properties" || qv_fail "Motif hints: $properties"
  grep -qF '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG' <<<"$properties" || qv_fail "window type: $properties"
  [[ -z $wm ]] && return 0
  # What the window manager grants: moving and closing, never resizing or
  # maximising. (openbox keeps minimising for every window, whatever the
  # hints say.)
  local actions
  actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
  grep -q '_NET_WM_ACTION_CLOSE' <<<"$actions" && grep -q '_NET_WM_ACTION_MOVE' <<<"$actions" ||
    qv_fail "allowed actions lack close or move: $actions"
  if grep -Eq '_NET_WM_ACTION_(RESIZE|MAXIMIZE_HORZ|MAXIMIZE_VERT)' <<<"$actions"; then
    qv_fail "the window manager allows resizing or maximising: $actions"
  fi
}

# Every close request of the window manager leaves the dialog open and the
# editor running: wmctrl's (_NET_CLOSE_WINDOW), Alt+F4 (openbox's binding)
# and Close in the window menu (Alt+Space, then Up from the top reaches Close,
# the last entry).
check_close_requests() {
  local dialog=$1
  wmctrl -i -c "$dialog"
  qv_key alt+F4
  qv_key alt+space
  sleep 0.3
  qv_key Up Return
  sleep 0.5
  kill -0 "$qv_pid" 2>/dev/null || qv_fail "a close request ended the editor"
  [[ "$(qv_window "$dialog_name")" == "$dialog" ]] || qv_fail "a close request closed the dialog"
  qv_wait_for "the keyboard back on the dialog" qv_has_focus "$dialog"
}

# A request to maximise the dialog (_NET_WM_STATE through wmctrl) leaves its
# size as it is.
check_maximise_refused() {
  local dialog=$1
  local before after
  before=$(qv_geometry "$dialog")
  wmctrl -i -r "$dialog" -b add,maximized_vert,maximized_horz
  sleep 0.5
  after=$(qv_geometry "$dialog")
  [[ "${before#* * }" == "${after#* * }" ]] || qv_fail "the dialog was maximised: $before -> $after"
  xprop -id "$dialog" _NET_WM_STATE | grep -q MAXIMIZED && qv_fail "the dialog is in a maximised state"
  return 0
}

# A message box over the dialog: transient for it and modal, and under the
# window manager on top of the stack with the focus, also after the dialog
# was asked to come to the front.
check_box_over_dialog() {
  local box=$1 dialog=$2
  check_frame_hints "$box" "0x7, 0x24, 0x1a, 0x1, 0x0"
  local properties
  properties=$(xprop -id "$box" WM_TRANSIENT_FOR _NET_WM_STATE)
  [[ "$(grep -o '0x[0-9a-f]*' <<<"$properties" | head -n 1 | xargs printf '%d')" == "$dialog" ]] ||
    qv_fail "the box is not transient for the dialog: $properties"
  grep -q '_NET_WM_STATE_MODAL' <<<"$properties" || qv_fail "the box is not modal: $properties"
  [[ -z $wm ]] && return 0
  local attempt
  for attempt in first activated; do
    [[ $attempt == activated ]] && { wmctrl -i -a "$dialog"; sleep 0.3; }
    qv_wait_for "the box to take the focus ($attempt)" qv_has_focus "$box"
    [[ "$(qv_active_window)" == "$box" ]] || qv_fail "the box is not the active window ($attempt)"
    local stacking
    stacking=$(qv_stacking)
    [[ "$(tail -n 1 <<<"$stacking")" == "$box" ]] || qv_fail "the box is not on top ($attempt): $stacking"
    grep -qx "$dialog" <<<"$stacking" || qv_fail "the dialog is not managed: $stacking"
  done
}

scenario_session() {
  echo "--- session: open, load, fetch channel 2, edit, save, close"
  write_store "$entry1" "$entry2" "$entry3"
  qv_start_editor "$work/programs.tsv"
  local dialog
  dialog=$(qv_window "$dialog_name")
  check_dialog_window "$dialog"
  qv_focus "$dialog"

  # Only Open Board and OK are enabled: a click on Load Prog's does nothing
  # (it would report that no board is open).
  qv_click "$dialog" loadprogs
  expect_no_box "a disabled button reacted to a click"
  # Escape and Alt+F4 send Cancel, which the editor ignores.
  qv_key Escape alt+F4
  sleep 0.3
  qv_window "$dialog_name" >/dev/null
  if [[ -n $wm ]]; then
    check_close_requests "$dialog"
    check_maximise_refused "$dialog"
  fi

  # The focus starts on Open Board and follows the buttons.
  qv_key Return          # Open Board, then the focus is on Load Prog's
  qv_key KP_Enter        # Load Prog's
  qv_key Tab             # into Channel, its text selected
  qv_type 2
  qv_click "$dialog" load
  qv_key Tab             # Load -> Name, its text "ZDF" selected
  qv_key End
  qv_type " HD"
  # Through the clipboard: cut "110", type 6, paste it back behind.
  qv_click "$dialog" videopid
  qv_key ctrl+a ctrl+x
  qv_type 6
  qv_key ctrl+v
  qv_click "$dialog" 22khz

  # A value out of range: the prompt, then the focus is back in the refused
  # field with its text selected, so typing replaces it.
  qv_click "$dialog" audiopid
  qv_key ctrl+a
  qv_type 70000
  qv_click "$dialog" save
  local box
  box=$(qv_window "$box_name")
  qv_key Return
  qv_wait_for "the prompt to close" qv_window_gone "$box_name"
  qv_type 121

  qv_click "$dialog" save
  qv_click "$dialog" saveprogs
  expect_no_box "saving failed"
  qv_click "$dialog" closeboard
  qv_key Return          # the focus is on OK after Close Board
  qv_expect_exit 0

  printf '%s\n' "$header" "$entry1" "$edited2" "$entry3" >"$work/expected.tsv"
  diff -u "$work/expected.tsv" "$work/programs.tsv" || qv_fail "the store does not hold the edited entry 2 alone"
}

scenario_accelerator() {
  echo "--- Insert appends the form as a new entry, also from inside an edit"
  write_store "$entry1" "$entry2"
  qv_start_editor "$work/programs.tsv"
  local dialog
  dialog=$(qv_window "$dialog_name")
  qv_focus "$dialog"
  qv_key Return Return Tab   # Open Board, Load Prog's, into Channel
  qv_type 2
  qv_click "$dialog" load
  qv_click "$dialog" channel
  qv_key ctrl+a
  qv_type 4
  qv_key Insert
  qv_click "$dialog" saveprogs
  qv_click "$dialog" closeboard
  qv_click "$dialog" ok
  qv_expect_exit 0
  printf '%s\n' "$header" "$entry1" "$entry2" "4${entry2#2}" >"$work/expected.tsv"
  diff -u "$work/expected.tsv" "$work/programs.tsv" || qv_fail "Insert did not append entry 4"
}

scenario_failing_call() {
  echo "--- failing call: a malformed store, the box is modal"
  write_store "$entry1" $'2\tbroken'
  cp "$work/programs.tsv" "$work/malformed.tsv"
  qv_start_editor "$work/programs.tsv"
  local dialog
  dialog=$(qv_window "$dialog_name")
  qv_focus "$dialog"
  qv_key Return          # Open Board
  qv_key Return          # Load Prog's fails: "Error on DVB_LoadDBProgData"

  local dismiss
  for dismiss in Return space Escape click; do
    local box
    box=$(qv_window "$box_name")
    check_box_over_dialog "$box" "$dialog"
    local bx by bw bh dx dy dw dh
    read -r bx by bw bh < <(qv_geometry "$box")
    read -r dx dy dw dh < <(qv_geometry "$dialog")
    (( (bx + bw / 2 - dx - dw / 2) ** 2 <= 4 && (by + bh / 2 - dy - dh / 2) ** 2 <= 4 )) ||
      qv_fail "the box is not centred on the dialog"
    if [[ $dismiss == Return ]]; then
      # The warning sign: a yellow triangle of a few hundred pixels in the
      # left half of the box.
      local yellow
      yellow=$(import -window "$box" png:- | convert - -crop "$((bw / 2))x${bh}+0+0" -fuzz 8% \
        -fill black +opaque '#F8C800' -fill white -opaque '#F8C800' -format '%[fx:round(mean*w*h)]' info:)
      (( yellow > 150 )) || qv_fail "the error box shows no warning sign ($yellow yellow pixels)"
    fi
    # The dialog takes no input meanwhile: Close Board would enable OK and
    # move the focus there.
    qv_click "$dialog" closeboard
    qv_key Tab
    qv_window "$box_name" >/dev/null
    if [[ $dismiss == click ]]; then
      # The box's one button fills its middle, below the text.
      xdotool mousemove --window "$box" $((bw / 2)) $((bh - bh / 5)) click 1
    else
      qv_key "$dismiss"
    fi
    qv_wait_for "the box to close ($dismiss)" qv_window_gone "$box_name"
    # The focus is still on Load Prog's: Return tries again and fails again.
    [[ $dismiss == click ]] || qv_key Return
  done

  qv_click "$dialog" closeboard
  qv_click "$dialog" ok
  qv_expect_exit 0
  cmp -s "$work/malformed.tsv" "$work/programs.tsv" || qv_fail "the store changed"
}

# The window manager's frame around window $1 holds all of it: openbox
# animates a restore by growing the frame, and a click meanwhile may land
# outside it.
qv_frame_holds() {
  local parent fw fh w h
  parent=$(xwininfo -children -id "$1" | awk '/Parent window id:/ { print $4 }')
  read -r _ _ fw fh < <(qv_geometry "$parent")
  read -r _ _ w h < <(qv_geometry "$1")
  ((fw >= w && fh >= h))
}

qv_iconic() {
  xprop -id "$1" WM_STATE | grep -q 'window state: Iconic' && xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN
}

scenario_minimise() {
  echo "--- minimised by the window manager: stays so until restored, then takes input"
  write_store "$entry1"
  qv_start_editor "$work/programs.tsv"
  local dialog
  dialog=$(qv_window "$dialog_name")
  qv_focus "$dialog"
  xdotool windowminimize "$dialog"
  qv_wait_for "the dialog to be minimised" qv_iconic "$dialog"
  # Still minimised a while later: nothing the dialog does on its own (its
  # refresh after every event) may bring it back.
  local look
  for look in $(seq 15); do
    sleep 0.1
    qv_iconic "$dialog" || qv_fail "the minimised dialog came back by itself (after ${look}00 ms)"
  done
  kill -0 "$qv_pid" 2>/dev/null || qv_fail "minimising ended the editor"
  wmctrl -i -a "$dialog"
  qv_wait_for "the dialog to be restored" qv_window "$dialog_name"
  qv_wait_for "the frame to be restored" qv_frame_holds "$dialog"
  qv_iconic "$dialog" && qv_fail "the dialog is still minimised after activation"
  qv_wait_for "the keyboard on the restored dialog" qv_has_focus "$dialog"
  # Keys and clicks reach it: Open Board, Load Prog's, Close Board, then OK.
  qv_key Return Return
  qv_click "$dialog" closeboard
  qv_key Return
  qv_expect_exit 0
}

scenario_display_lost() {
  echo "--- the X server goes away: the editor ends with status 2, no crash"
  write_store "$entry1"
  qv_start_editor "$work/programs.tsv"
  qv_window "$dialog_name" >/dev/null
  qv_stop_display
  qv_expect_exit 2
  grep -q 'lost the connection to the X display' "$work/editor.err" || qv_fail "no word on the lost display"
  if grep -Eq 'Sanitizer|runtime error|Segmentation' "$work/editor.err"; then
    cat "$work/editor.err" >&2
    qv_fail "the editor did not end cleanly"
  fi
}

start_screen() {
  qv_start_display
  [[ -z $wm ]] || qv_start_wm
}

start_screen
scenario_session
scenario_accelerator
scenario_failing_call
[[ -z $wm ]] || scenario_minimise
qv_stop_display
start_screen
scenario_display_lost
echo "PASS${wm:+ (under $wm)}"

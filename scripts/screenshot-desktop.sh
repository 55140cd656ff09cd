#!/usr/bin/env bash
# Takes docs/screenshot-desktop.png: the desktop window in state Loaded with
# channel 2 fetched, under Xvfb, against a temporary store; and
# docs/screenshot-desktop-wm.png: the same window inside its frame under
# openbox (stock configuration).
#   scripts/screenshot-desktop.sh [QUORVEL_EXECUTABLE] [OUTPUT_PNG [OUTPUT_WM_PNG]]
# Needs a build (scripts/test or cmake --build build/test) and the packages
# xvfb, xdotool, x11-utils, imagemagick and openbox.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

exe=${1:-}
if [[ -z "$exe" ]]; then
  for candidate in "$root"/build/test/main/quorvel "$root"/build/main/quorvel "$root"/build/sanitize/main/quorvel; do
    if [[ -x "$candidate" ]]; then
      exe=$candidate
      break
    fi
  done
fi
[[ -n "$exe" && -x "$exe" ]] || { echo "no quorvel executable: build first, or name it" >&2; exit 1; }
exe=$(realpath "$exe")
output=$(realpath -m "${2:-$root/docs/screenshot-desktop.png}")
output_wm=$(realpath -m "${3:-$root/docs/screenshot-desktop-wm.png}")
for tool in Xvfb xdotool xwininfo xprop import openbox; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install xvfb xdotool x11-utils imagemagick openbox)" >&2; exit 1; }
done

work=$(mktemp -d)
# shellcheck source-path=SCRIPTDIR/..
source "$root/tests/e2e/desktop/xsession.sh"
trap qv_end_session EXIT

{
  printf 'Channel\tName\tFrequency\tStandard\tExtraInfo\tProgNr\tTSID\tNWID\tServiceID\tModulation\tFEC\tSymbolrate\t22kHz\tVerticalPos\tProgType\tVideoPID\tAudioPID\tPMTPID\tTxtPID\tSubtitlingPID\tDataPID\tIPFilter\tReserved1\tReserved2\n'
  printf '1\tDas Erste HD\t11494000\t6\t0\t10301\t1019\t1\t10301\t9\t2\t22000000\t0\t0\t25\t5101\t5102\t5100\t5104\t5105\t0\t0\t0\t0\n'
  printf '2\tZDF HD\t11362000\t6\t0\t11110\t1011\t1\t11110\t9\t2\t22000000\t0\t0\t25\t6110\t6120\t6100\t6130\t6131\t0\t0\t0\t0\n'
  printf '3\t3sat HD\t11347000\t6\t0\t11150\t1010\t1\t11150\t9\t2\t22000000\t0\t1\t25\t6510\t6520\t6500\t6530\t0\t0\t0\t0\t0\n'
} >"$work/programs.tsv"

# Starts the editor and brings it to state Loaded with channel 2 fetched;
# prints the dialog's window id.
show_fetched_entry() {
  qv_start_editor "$work/programs.tsv"
  local dialog
  dialog=$(qv_window '^Quorvel v1\.0$')
  qv_focus "$dialog"
  qv_key Return          # Open Board
  qv_key Return          # Load Prog's
  qv_key Tab             # Channel
  qv_type 2
  qv_key Tab Return      # Load
  qv_key Tab             # the focus into Name, as after a fetch by keyboard
  # Let the last keys be drawn before the picture is taken.
  sleep 0.5
  echo "$dialog"
}

mkdir -p "$(dirname "$output")" "$(dirname "$output_wm")"

qv_start_display
dialog=$(show_fetched_entry)
import -window "$dialog" "$output"
echo "wrote $output"
qv_stop_editor
qv_stop_display

# Inside the frame: the client area grown by the frame's extents (left,
# right, top, bottom) that the window manager publishes.
qv_start_display
qv_start_wm
dialog=$(show_fetched_entry)
read -r x y w h < <(qv_geometry "$dialog")
extents=$(xprop -id "$dialog" _NET_FRAME_EXTENTS | grep -o '[0-9][0-9]*' | tr '\n' ' ')
read -r left right top bottom <<<"$extents"
import -window root -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" +repage "$output_wm"
echo "wrote $output_wm"

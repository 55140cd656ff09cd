#!/usr/bin/env bash
# The desktop window on screens of different resolutions, under Xvfb: its
# size follows QUORVEL_SCALE, else the Xft.dpi resource, else the screen's
# physical size. At 192 dpi the window is twice its 96-dpi size (to a pixel)
# and so is its text: the line at the bottom of the dialog, as drawn in the
# picture, grows by the same factor as the window, and so does the bevel
# around an edit. The pictures stay in OUTPUT_FOLDER to be looked at.
#   display-scale.sh QUORVEL_EXECUTABLE OUTPUT_FOLDER
# Exit status 0 when every case passed, 77 (skipped) when Xvfb is not
# installed, 1 otherwise.
set -euo pipefail

exe=$(realpath "$1")
output=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed (apt-get install xvfb)"
  exit 77
fi
for tool in xdotool xwininfo xrdb import compare convert; do
  command -v "$tool" >/dev/null ||
    { echo "FAIL: $tool is missing (apt-get install xdotool x11-utils x11-xserver-utils imagemagick)" >&2; exit 1; }
done

work=$(mktemp -d)
# shellcheck source-path=SCRIPTDIR
source "$here/xsession.sh"
trap qv_end_session EXIT
export LSAN_OPTIONS="suppressions=$here/fltk-leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
mkdir -p "$output"

printf 'Channel\tName\tFrequency\tStandard\tExtraInfo\tProgNr\tTSID\tNWID\tServiceID\tModulation\tFEC\tSymbolrate\t22kHz\tVerticalPos\tProgType\tVideoPID\tAudioPID\tPMTPID\tTxtPID\tSubtitlingPID\tDataPID\tIPFilter\tReserved1\tReserved2\n' >"$work/programs.tsv"

# Shows the window on a fresh screen; sets width and height to its size and
# leaves its picture in $output/NAME.png. Standard error must stay empty, or
# match the extended regex $want_err when that is set.
#   measure NAME XVFB_DPI XFT_DPI QUORVEL_SCALE   (- for none)
measure() {
  local name=$1 dpi=$2 xft=$3 scale=$4
  qv_start_display "$dpi"
  if [[ "$xft" != - ]]; then
    echo "Xft.dpi: $xft" | xrdb -merge
  fi
  if [[ "$scale" != - ]]; then
    export QUORVEL_SCALE=$scale
  fi
  qv_start_editor "$work/programs.tsv"
  unset QUORVEL_SCALE
  local window
  window=$(qv_window '^Quorvel v1\.0$')
  sleep 0.3  # the first frame drawn
  import -window "$window" "$output/$name.png"
  read -r left top width height < <(qv_geometry "$window")
  # The width of the ink in the picture's bottom strip, below the buttons:
  # the static text "Channel list editor for DVB cards".
  local top=$((height * 92 / 100))
  text_w=$(convert "$output/$name.png" -crop "${width}x$((height - top))+0+$top" +repage -fuzz 20% -format '%@' info:)
  text_w=${text_w%%x*}
  # The bevel above the empty Name edit (68 30 219 14 in dialog units): its
  # dark rows in a one-pixel column through the edit's middle, from a little
  # above the edit's top to its middle.
  local column=$(((68 * 2 + 219) * width / (2 * qv_dialog_units_w)))
  local from=$((30 * height / qv_dialog_units_h - 6)) to=$(((30 + 7) * height / qv_dialog_units_h))
  bevel=$(convert "$output/$name.png" -crop "1x$((to - from))+$column+$from" +repage -colorspace gray \
    -threshold 60% -negate -format '%[fx:round(mean*h)]' info:)
  qv_stop_editor
  qv_stop_display
  if [[ -n "${want_err:-}" ]]; then
    grep -Eq "$want_err" "$work/editor.err" || { cat "$work/editor.err" >&2; qv_fail "$name: no /$want_err/ on standard error"; }
    (($(wc -l <"$work/editor.err") == 1)) || { cat "$work/editor.err" >&2; qv_fail "$name: more than the one line"; }
  elif [[ -s "$work/editor.err" ]]; then
    cat "$work/editor.err" >&2
    qv_fail "$name: the editor wrote to standard error"
  fi
}

# The window within one pixel of FACTOR times the 96-dpi size, the text
# within 8 % (each size of the font has its own hinting).
expect_size() {
  local name=$1 factor=$2
  local want_w want_h
  want_w=$(awk -v w="$base_w" -v f="$factor" 'BEGIN { printf "%d", w * f + 0.5 }')
  want_h=$(awk -v h="$base_h" -v f="$factor" 'BEGIN { printf "%d", h * f + 0.5 }')
  if ((width < want_w - 1 || width > want_w + 1 || height < want_h - 1 || height > want_h + 1)); then
    qv_fail "$name: window ${width}x${height}, want ${want_w}x${want_h} ($factor times ${base_w}x${base_h})"
  fi
  awk -v t="$text_w" -v b="$base_text_w" -v f="$factor" 'BEGIN { r = t / (b * f); exit !(r > 0.92 && r < 1.08) }' ||
    qv_fail "$name: the text is $text_w pixels wide, want about $factor times $base_text_w"
  # The two 1-pixel rings of the bevel grow with the rest.
  local want_bevel
  want_bevel=$(awk -v f="$factor" 'BEGIN { printf "%d", 2 * f + 0.5 }')
  ((bevel == want_bevel)) || qv_fail "$name: the edit's bevel is $bevel pixels thick, want $want_bevel"
  echo "PASS $name: ${width}x${height}, text $text_w px wide, bevel $bevel px"
}

# A QUORVEL_SCALE from outside must not decide the cases below.
unset QUORVEL_SCALE
measure dpi-96 96 - -
base_w=$width base_h=$height base_text_w=$text_w
# The designed size: the template's 294 x 279 dialog units at 96 dpi.
((base_w > 400 && base_w < 640 && base_h > 380 && base_h < 600)) || qv_fail "96 dpi: window ${base_w}x${base_h}"
((base_text_w > 100 && base_text_w < base_w)) || qv_fail "96 dpi: no text at the bottom (ink $base_text_w px wide)"
((bevel == 2)) || qv_fail "96 dpi: the edit's bevel is $bevel pixels thick, want 2"
echo "PASS dpi-96: ${base_w}x${base_h}, text $base_text_w px wide, bevel $bevel px"

# name           Xvfb dpi  Xft.dpi  QUORVEL_SCALE  factor
cases=(
  "dpi-100        100       -        -              1"
  "dpi-192        192       -        -              2"
  "xft-dpi-192    96        192      -              2"
  "xft-dpi-144    192       144      -              1.5"
  "scale-1.25     192       192      1.25           1.25"
  "scale-1        192       -        1              1"
)
for row in "${cases[@]}"; do
  read -r name dpi xft scale factor <<<"$row"
  measure "$name" "$dpi" "$xft" "$scale"
  expect_size "$name" "$factor"
done

# A factor at which the window would not fit the 1280 x 1024 screen is
# lowered, in quarters, until it does, and the editor says so once.
# name           Xvfb dpi  Xft.dpi  QUORVEL_SCALE  factor  on standard error
cases=(
  "scale-3        96        -        3              2       at QUORVEL_SCALE=3 the window does not fit the screen \\(1280 x 1024 free\\); using scale 2$"
  "xft-dpi-288    96        288      -              2       at the display's scale 3 the window does not fit the screen"
)
for row in "${cases[@]}"; do
  read -r name dpi xft scale factor want_err <<<"$row"
  measure "$name" "$dpi" "$xft" "$scale"
  want_err=
  expect_size "$name" "$factor"
  ((left >= 0 && top >= 0 && left + width <= 1280 && top + height <= 1024)) ||
    qv_fail "$name: the window is not on the screen: ${width}x${height} at $left,$top"
done

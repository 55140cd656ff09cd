#!/usr/bin/env bash
# A display that does not open: the editor, asked for the desktop, writes one
# line that says why (no DISPLAY, a name that is no display, no server there,
# a server that refuses the connection in its own words, a screen it does not
# have) and ends with status 1. The server is an Xvfb that wants a cookie.
#   display-refused.sh QUORVEL_EXECUTABLE
# Exit status 0 when every case passed, 77 (skipped) when Xvfb is not
# installed, 1 otherwise.
set -euo pipefail

exe=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)

if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed (apt-get install xvfb)"
  exit 77
fi
for tool in xauth mcookie xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (apt-get install xauth xdotool)" >&2; exit 1; }
done

work=$(mktemp -d)
# shellcheck source-path=SCRIPTDIR
source "$here/xsession.sh"
trap qv_end_session EXIT
export LSAN_OPTIONS="suppressions=$here/fltk-leaks.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
printf 'Channel\tName\tFrequency\tStandard\tExtraInfo\tProgNr\tTSID\tNWID\tServiceID\tModulation\tFEC\tSymbolrate\t22kHz\tVerticalPos\tProgType\tVideoPID\tAudioPID\tPMTPID\tTxtPID\tSubtitlingPID\tDataPID\tIPFilter\tReserved1\tReserved2\n' >"$work/programs.tsv"

# The server reads every cookie in its file, whatever display it names; the
# client looks its display's up.
cookie=$(mcookie)
xauth -q -f "$work/server.auth" add :0 . "$cookie"
: >"$work/report"
Xvfb -displayfd 5 -auth "$work/server.auth" -screen 0 640x480x24 -nolisten tcp -noreset 5>"$work/report" 2>"$work/xvfb.log" &
qv_xvfb_pid=$!
qv_wait_for "Xvfb to report its display" test -s "$work/report"
number=$(tr -d '[:space:]' <"$work/report")
xauth -q -f "$work/good.auth" add ":$number" . "$cookie"
xauth -q -f "$work/wrong.auth" add ":$number" . "$(mcookie)"

prefix='quorvel: the desktop screen could not be started: cannot open'
# DISPLAY (- for unset)   XAUTHORITY            standard error after the prefix
cases=(
  "-                      $work/good.auth       an X display: DISPLAY is not set"
  "no-such-host:x         $work/good.auth       the X display \"no-such-host:x\": that is not an X display name"
  ":9753                  $work/good.auth       the X display \":9753\": no X server answers there"
  ":$number               /dev/null             the X display \":$number\": the X server refused the connection (Authorization required, but no authorization protocol specified)"
  ":$number               $work/wrong.auth      the X display \":$number\": the X server refused the connection (Invalid MIT-MAGIC-COOKIE-1 key)"
  ":$number.2             $work/good.auth       the X display \":$number.2\": the X server has no screen 2"
)
failed=0
for row in "${cases[@]}"; do
  read -r display authority want <<<"$row"
  status=0
  if [[ $display == - ]]; then
    env -u DISPLAY QUORVEL_UI=desktop XAUTHORITY="$authority" DBDVBX_STORE="$work/programs.tsv" timeout 20 "$exe" \
      </dev/null >"$work/out" 2>"$work/err" || status=$?
  else
    QUORVEL_UI=desktop DISPLAY=$display XAUTHORITY="$authority" DBDVBX_STORE="$work/programs.tsv" timeout 20 "$exe" \
      </dev/null >"$work/out" 2>"$work/err" || status=$?
  fi
  if [[ $status -ne 1 || "$(cat "$work/err")" != "$prefix $want" ]]; then
    echo "FAIL: DISPLAY=$display XAUTHORITY=$authority: status $status, standard error:" >&2
    cat "$work/err" >&2
    failed=1
  else
    echo "PASS DISPLAY=$display: $want"
  fi
done

# The right cookie opens the window: the cases above were refused for their
# own reason.
export DISPLAY=":$number" XAUTHORITY="$work/good.auth"
qv_start_editor "$work/programs.tsv"
qv_window '^Quorvel v1\.0$' >/dev/null || failed=1
[[ -s "$work/editor.err" ]] && { cat "$work/editor.err" >&2; qv_fail "the editor wrote to standard error"; }
exit "$failed"

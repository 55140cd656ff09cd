#!/usr/bin/env bash
# A scripted run loads no X11 or FLTK library, not even with a display in
# DISPLAY: the desktop is a module that only a desktop run loads. The
# loader's own log (LD_DEBUG=libs) names every object the process loads,
# dlopen's included.
source "$(dirname "$0")/lib.sh"

status=0
DISPLAY=:0 LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/loader" timeout 20 "$quorvel" \
  >"$work/out" 2>"$work/err" <<<$'state\nclick 1\n' || status=$?
expect_status 0
expect_line 'ended 1'

# Every library looked for, and every object initialised.
loaded=$(sed -n -e 's/^ *[0-9]*:[[:space:]]*find library=\([^ ]*\) .*/\1/p' \
  -e 's/^ *[0-9]*:[[:space:]]*calling init: \(.*\)/\1/p' "$work"/loader.* | sort -u)
grep -q 'libqvwindow\.so' <<<"$loaded" || fail "the loader's log names no libqvwindow.so: $loaded"
if grep -E 'libX11|libfltk|libqvdesktop' <<<"$loaded"; then
  fail "a scripted run loaded the libraries above"
fi

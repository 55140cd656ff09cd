#!/usr/bin/env bash
# An installed quorvel finds its desktop module: asked for the desktop on a
# display that does not open, it says so (the module's own words) instead of
# failing to load the module. Needs no X server.
#   desktop-module.sh QUORVEL
set -euo pipefail
quorvel=${1:?usage: $0 QUORVEL}

status=0
err=$(QUORVEL_UI=desktop DISPLAY=:9753 "$quorvel" </dev/null 2>&1 >/dev/null) || status=$?
if [[ $status -ne 1 || "$err" != 'quorvel: the desktop screen could not be started: cannot open the X display ":9753": no X server answers there' ]]; then
  echo "FAIL: status $status, standard error: $err" >&2
  exit 1
fi

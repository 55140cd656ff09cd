#!/usr/bin/env bash
# A whole scripted session of the quorvel at $1 against a temporary store:
# open, load a list of two, fetch channel 2, rename it, store, save, close,
# OK. The store must hold the new name afterwards.
set -euo pipefail

quorvel=${1:?usage: $0 PATH_TO_QUORVEL}
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-session.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/out" "$work/err" >&2 2>/dev/null || true; exit 1; }

header=$'Channel\tName\tFrequency\tStandard\tExtraInfo\tProgNr\tTSID\tNWID\tServiceID\tModulation\tFEC\tSymbolrate\t22kHz\tVerticalPos\tProgType\tVideoPID\tAudioPID\tPMTPID\tTxtPID\tSubtitlingPID\tDataPID\tIPFilter\tReserved1\tReserved2'
{
  printf '%s\n' "$header"
  printf '1\tEins\t11836\t1\t0\t28106\t1101\t1\t28106\t2\t34\t27500\t0\t0\t1\t101\t102\t100\t104\t0\t0\t0\t0\t0\n'
  printf '2\tZwei\t11953\t1\t0\t28006\t1079\t1\t28006\t2\t34\t27500\t1\t0\t1\t110\t120\t100\t130\t0\t0\t0\t0\t0\n'
} >"$work/programs.tsv"

status=0
printf '%s\n' 'click 1184' 'click 1186' 'type 1082 2' 'click 1130' 'type 1099 Zwei neu' 'click 1121' \
  'click 1187' 'click 1188' 'click 1' \
  | env -u DISPLAY QUORVEL_UI=headless DBDVBX_STORE="$work/programs.tsv" timeout 20 "$quorvel" \
      >"$work/out" 2>"$work/err" || status=$?
[[ $status -eq 0 ]] || fail "exit status $status"
grep -Fxq 'ended 1' "$work/out" || fail "the dialog did not end through OK"
! grep -q '^message' "$work/out" || fail "a message box: $(grep -m1 '^message' "$work/out")"
grep -q $'^2\tZwei neu\t11953\t' "$work/programs.tsv" || fail "the store does not hold the new name"
echo "scripted session: ok"

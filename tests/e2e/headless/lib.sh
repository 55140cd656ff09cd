# Sourced by every scenario. $1 is the quorvel executable. Gives each
# scenario a temporary folder ($work) holding its store, removed on exit, and
# runs quorvel in the scripted mode with a time limit.

set -euo pipefail

quorvel=${1:?usage: $0 PATH_TO_QUORVEL}
[[ -x "$quorvel" ]] || { echo "not an executable: $quorvel" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-e2e.XXXXXX")
trap 'rm -rf -- "$work"' EXIT

export DBDVBX_STORE="$work/programs.tsv"
export QUORVEL_UI=headless

readonly header=$'Channel\tName\tFrequency\tStandard\tExtraInfo\tProgNr\tTSID\tNWID\tServiceID\tModulation\tFEC\tSymbolrate\t22kHz\tVerticalPos\tProgType\tVideoPID\tAudioPID\tPMTPID\tTxtPID\tSubtitlingPID\tDataPID\tIPFilter\tReserved1\tReserved2'

# One store line from its 24 fields.
entry() {
  local IFS=$'\t'
  printf '%s\n' "$*"
}

# Runs quorvel with the script on standard input; output in $work/out and
# $work/err, exit status in $status.
run_quorvel() {
  status=0
  timeout 20 "$quorvel" >"$work/out" 2>"$work/err" || status=$?
}

fail() {
  echo "FAIL: $*" >&2
  echo "--- exit status: ${status:-none}" >&2
  echo "--- standard output:" >&2
  cat "$work/out" >&2 2>/dev/null || true
  echo "--- standard error:" >&2
  cat "$work/err" >&2 2>/dev/null || true
  exit 1
}

expect_status() {
  [[ "$status" -eq "$1" ]] || fail "exit status $status, expected $1"
}

# The output holds this exact line.
expect_line() {
  grep -Fxq -- "$1" "$work/out" || fail "no output line: $1"
}

# The output has no line starting with this.
expect_no_line_starting() {
  ! grep -q -- "^$1" "$work/out" || fail "unexpected output line: $(grep -m1 -- "^$1" "$work/out")"
}

# Standard error is exactly one line, and holds the text.
expect_one_error_line() {
  [[ $(wc -l <"$work/err") -eq 1 ]] || fail "standard error is not one line"
  grep -Fq -- "$1" "$work/err" || fail "standard error does not mention: $1"
}

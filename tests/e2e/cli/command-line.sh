#!/usr/bin/env bash
# quorvel's command line: --help and --version on standard output with exit
# status 0; any other argument one usage line on standard error, status 2,
# and no screen started.
set -euo pipefail

quorvel=${1:?usage: $0 PATH_TO_QUORVEL}
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-cli.XXXXXX")
trap 'rm -rf -- "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- standard output:" >&2; cat "$work/out" >&2
  echo "--- standard error:" >&2; cat "$work/err" >&2
  exit 1
}

# Runs quorvel with the arguments, with no screen to start and an empty
# store path, so that starting the editor by mistake shows as status 1.
run() {
  status=0
  env -u DISPLAY QUORVEL_UI=headless DBDVBX_STORE="$work/store.tsv" \
    timeout 10 "$quorvel" "$@" </dev/null >"$work/out" 2>"$work/err" || status=$?
}

for option in --help -h; do
  run "$option"
  [[ $status -eq 0 ]] || fail "$option: exit status $status"
  [[ ! -s "$work/err" ]] || fail "$option wrote to standard error"
  for needed in 'usage: quorvel' QUORVEL_UI DBDVBX_STORE '~/.local/share/quorvel/programs.tsv' \
                'XDG_DATA_HOME' 'quorvel(1)' 'quorvel-store(5)' '--version' \
                'quorvel-store import' 'quorvel-store export -o' '/dev/dvb' '/var/lib/vdr'; do
    grep -Fq -- "$needed" "$work/out" || fail "$option does not mention $needed"
  done
done

run --version
[[ $status -eq 0 ]] || fail "--version: exit status $status"
[[ $(cat "$work/out") =~ ^quorvel\ [0-9]+\.[0-9]+ ]] || fail "--version does not print 'quorvel VERSION'"
[[ $(wc -l <"$work/out") -eq 1 && ! -s "$work/err" ]] || fail "--version is not one line on standard output"

# Bad arguments: each gives one line naming it, then the usage.
while IFS='|' read -r arguments named; do
  # shellcheck disable=SC2086  # the arguments are split on purpose
  run $arguments
  [[ $status -eq 2 ]] || fail "'$arguments': exit status $status, expected 2"
  [[ ! -s "$work/out" ]] || fail "'$arguments' wrote to standard output"
  [[ $(wc -l <"$work/err") -eq 1 ]] || fail "'$arguments': standard error is not one line"
  grep -Fq -- "'$named'" "$work/err" || fail "'$arguments': the message does not name $named"
  grep -Fq -- 'usage: quorvel [--help | --version]' "$work/err" || fail "'$arguments': no usage"
done <<'CASES'
--frobnicate|--frobnicate
-x|-x
--help --version|--version
--version extra|extra
store.tsv|store.tsv
--HELP|--HELP
CASES
[[ ! -e "$work/store.tsv" && ! -e "$work/store.tsv.lock" ]] || fail "a bad argument opened the board"
echo "command line: ok"

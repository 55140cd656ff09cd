#!/usr/bin/env bash
# quorvel-store's bash completion as bash runs it: the script that
# `quorvel-store --completion bash` prints is sourced, COMP_WORDS and
# COMP_CWORD are set as bash sets them for a command line, and the function
# that `complete` registered must leave the expected words in COMPREPLY.
# The zsh script must at least parse.
set -euo pipefail

store_tool=$(realpath -- "${1:?usage: $0 PATH_TO_QUORVEL_STORE}")
work=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-completion.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$store_tool" --completion bash >"$work/quorvel-store.bash" || fail "--completion bash failed"
# shellcheck source=/dev/null
source "$work/quorvel-store.bash"
registered=$(complete -p quorvel-store) || fail "the script registers no completion for quorvel-store"
function=$(sed -n 's/.*-F \([^ ]*\) .*/\1/p' <<<"$registered")
[[ -n "$function" ]] || fail "no completion function in: $registered"

# A store of three channels with gaps, and a file to complete.
export DBDVBX_STORE="$work/store/programs.tsv"
printf '%s\n' 'Das Erste HD:11494:HC23M5O35P0S1:S19.2E:22000:5101:5102:5104:0:10301:1:1019:0' \
  'ZDF HD:11362:HC23M5O35P0S1:S19.2E:22000:6110:6120:6130:0:11110:1:1011:0' \
  ':@12' 'arte HD:11362:HC23M5O35P0S1:S19.2E:22000:6210:6220:6230:0:11120:1:1011:0' >"$work/scan.conf"
"$store_tool" import "$work/scan.conf" >/dev/null || fail "the store could not be made"
: >"$work/other.conf"
# Relative names are completed in an empty folder.
mkdir "$work/here"
cd "$work/here"

# Completes the words (the last one being the one under the cursor) and
# prints COMPREPLY sorted, one a line.
complete_line() {
  COMP_WORDS=("$store_tool" "$@")
  COMP_CWORD=$#
  COMP_LINE="${COMP_WORDS[*]}"
  COMPREPLY=()
  "$function" quorvel-store "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort
}

# expect "WORDS..." "EXPECTED WORDS..." (both space-separated; '' for none)
expect() {
  local line=$1 wanted=$2 got
  # shellcheck disable=SC2086  # the words are split on purpose
  got=$(complete_line $line "${3-}" | tr '\n' ' ' | sed 's/ *$//')
  wanted=$(tr ' ' '\n' <<<"$wanted" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ *$//')
  [[ "$got" == "$wanted" ]] || fail "'quorvel-store $line ${3-}': got '$got', expected '$wanted'"
}

# Subcommands, as --help lists them.
subcommands=$("$store_tool" --help | awk '/^Subcommands:/ { on = 1; next } on && /^$/ { exit } on { print $1 }')
[[ $(wc -w <<<"$subcommands") -eq 13 ]] || fail "--help lists $(wc -w <<<"$subcommands") subcommands: $subcommands"
expect "" "$subcommands help -h --help -V --version"
expect "" "delete diff duplicates" d
expect "help" "show sort" s

# Options, and the values of those that take one.
expect "import" "--format --replace --renumber-from --dry-run --help" --
expect "export" "--format" --f
expect "sort" "--by" --b
expect "sort --by" "name frequency service system"
expect "sort --by" "service system" s
expect "export --format" "vdr dvbv5 zap"
expect "check --format" "dvbv5" d
expect "export --format =" "zap" z
expect "import --renumber-from" ""
expect "renumber --from" ""

# Channel numbers from the store for show, delete and move; backups for restore.
expect "show" "1 2 12"
expect "show" "1 12" 1
expect "show 2" ""
expect "delete 1" "1 2 12"
expect "move --shift 12" "1 2 12"
expect "move 12 1" ""
"$store_tool" delete 2 >/dev/null || fail "delete failed"
expect "show" "1 12"
expect "restore" "1"
# No store to read: nothing, and nothing on standard error.
DBDVBX_STORE="$work/none/programs.tsv" expect "show" "" 2>"$work/err"
[[ ! -s "$work/err" ]] || fail "completion wrote to standard error: $(cat "$work/err")"

# File names for FILE operands and FILE values, and the lists of diff.
expect "import" "$work/scan.conf" "$work/sc"
expect "check" "$work/other.conf" "$work/o"
expect "export -o" "$work/other.conf" "$work/ot"
expect "import $work/scan.conf" ""
expect "diff" "store" st
expect "diff" "backup" b
# backup:N by the numbers that backups prints; bash breaks the word at ':'.
expect "diff" "backup:1" backup:
expect "diff backup" "1" :
expect "diff backup :" "1" 1
expect "diff backup : 1" "store backup"
expect "diff backup : 1 store" ""
expect "import --format vdr" "$work/scan.conf" "$work/sc"

if command -v shellcheck >/dev/null; then
  shellcheck -s bash "$work/quorvel-store.bash" || fail "shellcheck finds faults in the bash script"
fi
if command -v zsh >/dev/null; then
  "$store_tool" --completion zsh >"$work/_quorvel-store" || fail "--completion zsh failed"
  zsh -n "$work/_quorvel-store" || fail "the zsh script does not parse"
  grep -Fq '#compdef quorvel-store' "$work/_quorvel-store" || fail "the zsh script has no #compdef line"
fi

# Any other shell is a usage error.
status=0
"$store_tool" --completion fish >/dev/null 2>"$work/err" || status=$?
[[ $status -eq 2 ]] || fail "--completion fish: exit status $status, expected 2"
echo "completion: ok"

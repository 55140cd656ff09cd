# shellcheck shell=bash
# Drives one program in a tmux pane of a private tmux server, as a person at
# a terminal would: keys in (send-keys), screen out (capture-pane).
# Source it, then:
#   qv_begin                         private server socket and work folder ($QV_DIR)
#   qv_store_fixture FILE            a small valid store with channels 1, 2 and 5
#   qv_start COLS ROWS PROGRAM [VAR=VALUE...] [-- ARG...]
#                                    runs PROGRAM in a COLS x ROWS pane, with the
#                                    variables in its environment
#   qv_keys KEY...                   tmux key names: Enter Tab BTab Escape C-c ...
#   qv_type TEXT                     literal text
#   qv_screen / qv_screen_attrs      the pane's text, plain or with attributes
#   qv_wait_text TEXT / qv_wait_gone TEXT
#                                    bounded waits (QV_TIMEOUT seconds, default 10)
#   qv_wait_exit                     waits for the program to end; sets QV_STATUS
#   qv_wait_cursor COL ROW [WHAT]    bounded wait for the cursor at a cell
#   qv_find TEXT                     prints "COL ROW" of TEXT on the screen
#   qv_click COL ROW TERM            a mouse press and release at a cell
#   qv_pane FORMAT                   a tmux format of the pane (#{cursor_x} ...)
#   qv_fail MESSAGE                  prints the message and the screen, exits 1
# The server is killed and the work folder removed on exit.

set -euo pipefail

# The tests' own locale, and tmux's: UTF-8. The program gets its locale
# from qv_start's variables.
export LC_ALL=C.UTF-8
QV_TIMEOUT=${QV_TIMEOUT:-10}
QV_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The pane's title when the program starts (qv_start's wrapper sets it).
QV_TITLE_BEFORE='title before quorvel'

qv_cleanup() {
  if [[ -n "${QV_SOCKET:-}" ]]; then
    tmux -S "$QV_SOCKET" kill-server 2>/dev/null || true
  fi
  if [[ -n "${QV_DIR:-}" && -d "$QV_DIR" ]]; then
    rm -rf "$QV_DIR"
  fi
}

qv_begin() {
  QV_DIR=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-e2e.XXXXXX")
  QV_SOCKET="$QV_DIR/tmux.sock"
  trap qv_cleanup EXIT
}

qv_fail() {
  echo "FAIL: $*" >&2
  if [[ -S "${QV_SOCKET:-}" ]]; then
    echo "--- screen ---" >&2
    tmux -S "$QV_SOCKET" capture-pane -p -t qv >&2 2>/dev/null || true
  fi
  exit 1
}

qv_store_fixture() {
  local header='Channel	Name	Frequency	Standard	ExtraInfo	ProgNr	TSID	NWID	ServiceID	Modulation	FEC	Symbolrate	22kHz	VerticalPos	ProgType	VideoPID	AudioPID	PMTPID	TxtPID	SubtitlingPID	DataPID	IPFilter	Reserved1	Reserved2'
  {
    printf '%s\n' "$header"
    printf '1\tDas Erste\t11836000\t5\t0\t28106\t1101\t1\t28106\t0\t3\t27500000\t1\t0\t1\t101\t102\t100\t104\t0\t0\t0\t0\t0\n'
    printf '2\tZDF\t11953000\t5\t0\t28006\t1079\t1\t28006\t0\t3\t27500000\t1\t0\t1\t110\t120\t100\t130\t0\t0\t0\t0\t0\n'
    printf '5\tarte\t10744000\t5\t0\t28724\t1051\t1\t28724\t0\t5\t22000000\t0\t0\t1\t401\t402\t400\t404\t0\t0\t0\t0\t0\n'
  } > "$1"
}

# The pane runs a small wrapper: it notes the terminal modes and the
# program's process id, runs the program, then notes its exit status and the
# modes again, and stays open so that the pane's state can still be read.
qv_start() {
  local cols=$1 rows=$2 program=$3
  shift 3
  # Sanitizer builds: the library leaks listed in lsan.supp are not ours. To
  # tell, the stacks must reach back through libraries built without frame
  # pointers, hence the slow unwinder.
  local variables=(
    "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
    "LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$QV_HERE/lsan.supp"
  )
  local arguments=()
  while (($#)) && [[ "$1" != -- ]]; do
    variables+=("$1")
    shift
  done
  if (($#)); then
    shift
    arguments=("$@")
  fi
  cat > "$QV_DIR/wrapper.sh" <<'WRAPPER'
dir=$1
shift
stty -g > "$dir/stty.before"
# The title the terminal had before: the one it must have again afterwards.
printf '\033]2;title before quorvel\033\\'
sh -c 'pidfile=$1; shift; echo $$ > "$pidfile"; exec "$@"' sh "$dir/pid" "$@"
status=$?
stty -g > "$dir/stty.after"
echo "$status" > "$dir/status.part"
mv "$dir/status.part" "$dir/status"
exec cat > /dev/null
WRAPPER
  rm -f "$QV_DIR/status" "$QV_DIR/pid"
  local command
  command=$(printf '%q ' env "${variables[@]}" sh "$QV_DIR/wrapper.sh" "$QV_DIR" "$program" "${arguments[@]}")
  tmux -S "$QV_SOCKET" -f /dev/null new-session -d -s qv -x "$cols" -y "$rows" "$command"
}

qv_keys() {
  tmux -S "$QV_SOCKET" send-keys -t qv "$@"
}

qv_type() {
  tmux -S "$QV_SOCKET" send-keys -t qv -l "$1"
}

qv_screen() {
  tmux -S "$QV_SOCKET" capture-pane -p -t qv
}

qv_screen_attrs() {
  tmux -S "$QV_SOCKET" capture-pane -p -e -t qv
}

qv_pane() {
  tmux -S "$QV_SOCKET" display-message -p -t qv "$1"
}

qv_resize() {
  tmux -S "$QV_SOCKET" resize-window -t qv -x "$1" -y "$2"
}

# Polls every 50 ms until the condition holds or QV_TIMEOUT runs out.
qv_until() {
  local deadline=$((SECONDS + QV_TIMEOUT))
  while ! "$@"; do
    if ((SECONDS >= deadline)); then
      return 1
    fi
    sleep 0.05
  done
}

qv_shows() {
  qv_screen | grep -qF -- "$1"
}

qv_hides() {
  ! qv_screen | grep -qF -- "$1"
}

qv_wait_text() {
  qv_until qv_shows "$1" || qv_fail "waited ${QV_TIMEOUT}s for \"$1\""
}

qv_wait_gone() {
  qv_until qv_hides "$1" || qv_fail "waited ${QV_TIMEOUT}s for \"$1\" to go"
}

qv_cursor_at() {
  [[ "$(qv_pane '#{cursor_x},#{cursor_y}')" == "$1,$2" ]]
}

# Waits for the cursor to stand at pane cell COL ROW (0-based).
qv_wait_cursor() {
  qv_until qv_cursor_at "$1" "$2" ||
    qv_fail "${3:-the cursor} is at $(qv_pane '#{cursor_x},#{cursor_y}'), not at $1,$2"
}

qv_exited() {
  [[ -f "$QV_DIR/status" ]]
}

qv_wait_exit() {
  qv_until qv_exited || qv_fail "the program did not end within ${QV_TIMEOUT}s"
  QV_STATUS=$(cat "$QV_DIR/status")
  export QV_STATUS
}

# Leaves as a user would: the keys given move the focus to Close Board, which
# Enter presses; the focus then rests on OK, which Enter presses too.
qv_close_and_leave() {
  qv_keys "$@"
  qv_wait_text '>Close Board<'
  qv_keys Enter
  qv_wait_text '>OK<'
  qv_keys Enter
  qv_wait_exit
}

qv_pid() {
  qv_until test -s "$QV_DIR/pid" || qv_fail "the program did not start"
  cat "$QV_DIR/pid"
}

# After the program ended: the terminal is as it was before it started, its
# title included.
qv_expect_terminal_restored() {
  cmp -s "$QV_DIR/stty.before" "$QV_DIR/stty.after" || qv_fail "terminal modes not restored"
  local state
  state=$(qv_pane '#{alternate_on} #{cursor_flag} #{mouse_any_flag} #{keypad_cursor_flag}')
  [[ "$state" == "0 1 0 0" ]] ||
    qv_fail "pane not restored (alternate screen, cursor shown, mouse, keypad: $state; want 0 1 0 0)"
  local title
  title=$(qv_pane '#{pane_title}')
  [[ "$title" == "$QV_TITLE_BEFORE" ]] || qv_fail "title \"$title\" after the program, want \"$QV_TITLE_BEFORE\""
}

# A left-button press and release at a pane cell (0-based), encoded the way
# the terminal type the program runs under reports the mouse: SGR
# (kmous=\E[<) or the classic X10 bytes (kmous=\E[M).
qv_click() {
  local col=$1 row=$2 term=$3
  if [[ "$(tput -T "$term" kmous 2>/dev/null)" == $'\e[<' ]]; then
    qv_type $'\e'"[<0;$((col + 1));$((row + 1))M"
    qv_type $'\e'"[<0;$((col + 1));$((row + 1))m"
  else
    qv_keys -H 1b 5b 4d 20 "$(printf '%x' $((33 + col)))" "$(printf '%x' $((33 + row)))"
    qv_keys -H 1b 5b 4d 23 "$(printf '%x' $((33 + col)))" "$(printf '%x' $((33 + row)))"
  fi
}

# The pane cell (0-based "COL ROW") where TEXT first shows on the screen.
# Counts characters, not bytes (the frame's lines are multi-byte; hence the
# tests' UTF-8 locale): the screens these tests read hold no double-width
# text left of where they search.
qv_find() {
  local line row=0 prefix
  while IFS= read -r line; do
    if [[ "$line" == *"$1"* ]]; then
      prefix=${line%%"$1"*}
      echo "${#prefix} $row"
      return 0
    fi
    row=$((row + 1))
  done < <(qv_screen)
  return 1
}

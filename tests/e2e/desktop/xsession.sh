# shellcheck shell=bash disable=SC2154  # work and exe come from the script that sources this
# Helpers for driving the desktop window under Xvfb with xdotool; sourced by
# the end-to-end test and by scripts/screenshot-desktop.sh.
#
# The caller sets: work (a private temporary folder) and exe (the quorvel
# executable). Functions fail (return 1) with a message on standard error.

# Control rectangles of dialog template 102, in dialog units: x y cx cy.
declare -gA qv_control=(
  [openboard]="7 237 50 14"   [loadprogs]="61 237 50 14"  [saveprogs]="115 237 50 14"
  [closeboard]="169 237 50 14" [ok]="237 237 50 14"
  [channel]="68 7 57 14"      [load]="184 7 50 14"        [save]="237 7 50 14"
  [name]="68 30 219 14"       [videopid]="230 81 57 14"   [audiopid]="230 97 57 14"
  [22khz]="7 193 69 14"       [verticalpos]="7 209 69 14"
)
qv_dialog_units_w=294
qv_dialog_units_h=279
qv_timeout=${QV_TIMEOUT:-20}

qv_fail() {
  echo "FAIL: $*" >&2
  return 1
}

# qv_wait_for DESCRIPTION COMMAND...: polls COMMAND until it succeeds, at most
# $qv_timeout seconds.
qv_wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + qv_timeout))
  until "$@" >/dev/null 2>&1; do
    if ((SECONDS >= deadline)); then
      qv_fail "timed out waiting for $what"
      return 1
    fi
    sleep 0.05
  done
}

# Starts Xvfb on a free display number (Xvfb picks it and reports it when it
# is ready) and exports DISPLAY. Sets qv_xvfb_pid. qv_start_display DPI
# gives the screen that resolution (its physical size); Xvfb's own is 100.
qv_start_display() {
  local report="$work/display.$RANDOM"
  local resolution=()
  [[ -n "${1:-}" ]] && resolution=(-dpi "$1")
  : >"$report"
  Xvfb -displayfd 5 "${resolution[@]}" -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$report" 2>"$work/xvfb.log" &
  qv_xvfb_pid=$!
  qv_wait_for "Xvfb to report its display" test -s "$report" || return 1
  DISPLAY=":$(tr -d '[:space:]' <"$report")"
  export DISPLAY
}

# Starts openbox on $DISPLAY with its stock configuration and a private home,
# and waits until it manages windows. Sets qv_wm_pid.
qv_start_wm() {
  mkdir -p "$work/wm-home"
  HOME="$work/wm-home" XDG_CONFIG_HOME="$work/wm-home/.config" XDG_CACHE_HOME="$work/wm-home/.cache" \
    openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$work/openbox.log" 2>&1 &
  qv_wm_pid=$!
  qv_wait_for "openbox to manage the screen" qv_wm_running
}

qv_wm_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

qv_stop_wm() {
  if [[ -n "${qv_wm_pid:-}" ]]; then
    kill "$qv_wm_pid" 2>/dev/null || true
    wait "$qv_wm_pid" 2>/dev/null || true
    qv_wm_pid=
  fi
}

qv_stop_display() {
  qv_stop_wm
  if [[ -n "${qv_xvfb_pid:-}" ]]; then
    kill "$qv_xvfb_pid" 2>/dev/null || true
    wait "$qv_xvfb_pid" 2>/dev/null || true
    qv_xvfb_pid=
  fi
}

# Starts the editor on the desktop against the store file $1. Sets qv_pid.
qv_start_editor() {
  QUORVEL_UI=desktop DBDVBX_STORE="$1" "$exe" >"$work/editor.out" 2>"$work/editor.err" &
  qv_pid=$!
}

# Waits for the editor to end and checks its exit status.
qv_expect_exit() {
  local expected=$1
  local deadline=$((SECONDS + qv_timeout))
  while kill -0 "$qv_pid" 2>/dev/null; do
    if ((SECONDS >= deadline)); then
      qv_fail "the editor did not end"
      return 1
    fi
    sleep 0.05
  done
  local status=0
  wait "$qv_pid" || status=$?
  qv_pid=
  if [[ $status -ne $expected ]]; then
    cat "$work/editor.err" >&2
    qv_fail "exit status $status, expected $expected"
    return 1
  fi
}

qv_stop_editor() {
  if [[ -n "${qv_pid:-}" ]]; then
    kill "$qv_pid" 2>/dev/null || true
    wait "$qv_pid" 2>/dev/null || true
    qv_pid=
  fi
}

# Stops the editor and the display (its window manager too) and removes
# $work: what every caller traps on EXIT.
qv_end_session() {
  qv_stop_editor
  qv_stop_display
  rm -rf "$work"
}

# The ids of visible windows whose name matches the extended regex $1.
qv_windows() {
  xdotool search --onlyvisible --name "$1" 2>/dev/null
}

# Waits for exactly one visible window named by regex $1 and prints its id.
qv_window() {
  local deadline=$((SECONDS + qv_timeout))
  local ids
  while :; do
    ids=$(qv_windows "$1" || true)
    if [[ -n "$ids" && $(wc -l <<<"$ids") -eq 1 ]]; then
      echo "$ids"
      return 0
    fi
    if [[ -n "${qv_pid:-}" ]] && ! kill -0 "$qv_pid" 2>/dev/null; then
      cat "$work/editor.err" >&2
      qv_fail "the editor ended while waiting for a window named /$1/"
      return 1
    fi
    if ((SECONDS >= deadline)); then
      qv_fail "timed out waiting for one window named /$1/ (found: ${ids:-none})"
      return 1
    fi
    sleep 0.05
  done
}

qv_window_gone() {
  [[ -z "$(qv_windows "$1" || true)" ]]
}

# Prints "x y width height" of window $1 (x, y on the screen).
qv_geometry() {
  xwininfo -id "$1" | awk '
    /Absolute upper-left X/ { x = $NF }
    /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF }
    /Height:/ { h = $NF }
    END { print x, y, w, h }'
}

# qv_click WINDOW CONTROL: a left click in the middle of a control, placed
# through the window's size (its pixels per dialog unit).
qv_click() {
  local window=$1 control=$2
  local x y cx cy ww wh
  read -r x y cx cy <<<"${qv_control[$control]}"
  read -r _ _ ww wh < <(qv_geometry "$window")
  local px=$(((2 * x + cx) * ww / (2 * qv_dialog_units_w)))
  local py=$(((2 * y + cy) * wh / (2 * qv_dialog_units_h)))
  xdotool mousemove --window "$window" "$px" "$py" click 1
}

qv_has_focus() {
  [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]
}

# The window manager's active window and its stacking order (bottom first),
# as decimal window ids.
qv_active_window() {
  xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*' | head -n 1 | xargs printf '%d\n'
}

qv_stacking() {
  xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | xargs -r printf '%d\n'
}

# Gives window $1 the keyboard, as clicking its frame would.
qv_focus() {
  xdotool windowfocus "$1" 2>/dev/null || true
  qv_wait_for "the keyboard on window $1" qv_has_focus "$1"
}

# Keys and text go to the window that has the keyboard.
qv_key() {
  xdotool key --delay 20 "$@"
}

qv_type() {
  xdotool type --delay 20 "$1"
}

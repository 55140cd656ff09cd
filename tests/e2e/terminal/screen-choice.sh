#!/usr/bin/env bash
# QUORVEL_UI unset in a terminal: the terminal UI, and no X11 or FLTK
# library mapped while it runs. Without DISPLAY the desktop module is never
# loaded; with a display that does not open, or a module that cannot be
# loaded, it was asked and is gone again.
#   screen-choice.sh QUORVEL
# shellcheck source=tests/e2e/terminal/tmux-driver.sh
source "$(dirname "$0")/tmux-driver.sh"

quorvel=$1

# case               variables beside QUORVEL_UI= (empty counts as unset)
cases=(
  "no display|DISPLAY="
  "no X server|DISPLAY=:9753"
  "a broken module|DISPLAY=:9753 LD_LIBRARY_PATH=@broken@"
)

for row in "${cases[@]}"; do
  name=${row%%|*}
  qv_begin
  mkdir "$QV_DIR/broken"
  printf 'not a shared object\n' >"$QV_DIR/broken/libqvdesktop.so"
  qv_store_fixture "$QV_DIR/programs.tsv"
  read -r -a variables <<<"${row#*|}"
  variables=("${variables[@]//@broken@/$QV_DIR/broken}")
  qv_start 80 40 "$quorvel" TERM=tmux-256color LANG=C.UTF-8 DBDVBX_STORE="$QV_DIR/programs.tsv" QUORVEL_UI= \
    "${variables[@]}"
  qv_wait_text '>Open Board<'
  pid=$(qv_pid)
  mapped=$(awk '$6 ~ /\.so/ { print $6 }' "/proc/$pid/maps" | sort -u)
  grep -q 'libncursesw' <<<"$mapped" || qv_fail "$name: no ncurses among the mapped libraries: $mapped"
  if grep -E 'libX11|libfltk|libqvdesktop' <<<"$mapped"; then
    qv_fail "$name: the libraries above are mapped in the terminal UI"
  fi
  kill -TERM "$pid"
  qv_wait_exit
  qv_cleanup
  echo "PASS $name"
done

#!/usr/bin/env bash
# The desktop module (libqvdesktop.so) and the screen choice. Asked for by
# name, a module that cannot be loaded is one line naming the loader's
# reason, and exit status 1; when the choice only asks whether a display
# opens, such a module counts as no display. With the module in place, a
# display that cannot be opened is said as such.
source "$(dirname "$0")/lib.sh"

# No X server listens on this display.
absent=:9753
# Found before the real module, as LD_LIBRARY_PATH comes before the RUNPATH.
mkdir "$work/broken"
printf 'not a shared object\n' >"$work/broken/libqvdesktop.so"

status=0
QUORVEL_UI=desktop DISPLAY=$absent LD_LIBRARY_PATH=$work/broken timeout 20 "$quorvel" \
  </dev/null >"$work/out" 2>"$work/err" || status=$?
expect_status 1
expect_one_error_line "quorvel: the desktop screen could not be started: cannot load libqvdesktop.so: "
grep -Fq "$work/broken/libqvdesktop.so" "$work/err" || fail "the loader's reason is not named"

# Not asked for: the choice goes on, here to no screen at all.
status=0
env -u QUORVEL_UI DISPLAY=$absent LD_LIBRARY_PATH=$work/broken timeout 20 "$quorvel" \
  </dev/null >"$work/out" 2>"$work/err" || status=$?
expect_status 1
expect_one_error_line "quorvel: no screen to draw on"

# The real module, and no display.
status=0
QUORVEL_UI=desktop DISPLAY=$absent timeout 20 "$quorvel" </dev/null >"$work/out" 2>"$work/err" || status=$?
expect_status 1
expect_one_error_line "quorvel: the desktop screen could not be started: cannot open the X display \"$absent\""
[[ ! -s "$work/out" ]] || fail "standard output is not empty"
[[ ! -e "$DBDVBX_STORE" ]] || fail "a store was written"

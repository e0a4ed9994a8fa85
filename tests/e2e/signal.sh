#!/usr/bin/env bash
# A close request from the system (SIGTERM) ends the show at once: no exit sound, the
# pointer back, the process gone with status 0.
source "$(dirname "$0")/lib.sh"
e2e_setup
write_setting '2\r\n'
make_sounds

for sig in TERM INT; do
  xdotool mousemove 0 0
  capture_start
  start_saver P /s
  W=
  check "SIG$sig: the show starts" wait_window W "$P" 20
  check "SIG$sig: the pointer is hidden" pointer_is hidden
  kill -$sig "$P"
  check "SIG$sig: the window goes" gone_within "$W" 10
  check "SIG$sig: the process ends, status 0" ends_with_status "$P" 15 0
  check "SIG$sig: the pointer is visible" pointer_is visible
  capture_stop
  check "SIG$sig: no sound at all" silent
done
e2e_finish

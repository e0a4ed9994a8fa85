#!/usr/bin/env bash
# The show's opening sound and the exit sound as heard on the sound server: "Pirel01.wav" at
# the start only while sound is on, "Pirel05.wav" at the end either way, and the program's
# own chime in place of an exit sound that is missing.
source "$(dirname "$0")/lib.sh"
e2e_setup

# run_show: starts the show, lets it run for two seconds, ends it with a key.
run_show() {
  xdotool mousemove 0 0
  capture_start
  start_saver P /s
  W=
  check "$1: the show starts" wait_window W "$P" 20
  sleep 2
  xdotool key a
  check "$1: the program ends, status 0" ends_with_status "$P" 15 0
  capture_stop
}

make_sounds
# No settings file at the first read of the run: sound on.
run_show "no settings file"
check "no settings file: the opening sound plays" heard Pirel01.wav
check "no settings file: the exit sound plays" heard Pirel05.wav
opening_before_exit() {
  local open exit
  open=$(first_heard_ms Pirel01.wav)
  exit=$(first_heard_ms Pirel05.wav)
  [[ -n "$open" && -n "$exit" ]] && ((open < exit))
}
check "no settings file: the opening sound comes first" opening_before_exit
check "no settings file: nothing else plays" heard_only Pirel01.wav Pirel05.wav

write_setting '1\r\n'
run_show "sound on"
check "sound on: the opening sound plays" heard Pirel01.wav
check "sound on: the exit sound plays" heard Pirel05.wav

write_setting '2\r\n'
run_show "sound off"
check "sound off: no opening sound" not_heard Pirel01.wav
check "sound off: the exit sound plays" heard Pirel05.wav

rm -f Pirel05.wav
run_show "sound off, exit sound missing"
check "exit sound missing: the program's chime plays instead" heard_chime
check "exit sound missing: no test sound plays" heard_only chime
e2e_finish

#!/usr/bin/env bash
# What ends the show and what does not, with the sound setting off: a character key, a
# button pressed over the black background, or the second changed pointer position end it,
# and each ending plays the exit sound "Pirel05.wav" although sound is off; Shift, an arrow
# key, and clicks and moves over the visible first picture do not.
source "$(dirname "$0")/lib.sh"
e2e_setup
write_setting '2\r\n'
make_sounds

# A show started with the pointer resting in the top left corner, where the report that the
# window's appearance brings (0, 0) equals the stored position and changes nothing.
begin() {
  xdotool mousemove 0 0
  capture_start
  start_saver P /s
  W=
  check "$1: the show starts" wait_window W "$P" 20
  sleep 0.5
}
end_heard() {
  check "$1: the program ends, status 0" ends_with_status "$P" 15 0
  capture_stop
  check "$1: the exit sound plays although sound is off" heard Pirel05.wav
  check "$1: no other sound plays" heard_only Pirel05.wav
}

begin "character key"
xdotool key a
end_heard "character key"

begin "click on the background"
xdotool click 1
end_heard "click on the background"

begin "moves"
xdotool mousemove 100 100
check "moves: the first changed position does not end the show" still_running "$P" "$W" 1
xdotool mousemove 101 100
end_heard "moves"

begin "keys without a character"
xdotool key Shift_L
xdotool key Right
xdotool key ctrl+Down
xdotool key F5
check "keys without a character: Shift, arrows and F5 do not end the show" still_running "$P" "$W" 1.5
xdotool key space
end_heard "keys without a character"

begin "over the first picture"
xdotool mousemove $E2E_PIREL_MIDX $E2E_PIREL_MIDY click 1
xdotool mousemove $((E2E_PIREL_MIDX + 40)) $((E2E_PIREL_MIDY - 30)) click 3
xdotool mousemove $((E2E_PIREL_LEFT + 2)) $((E2E_PIREL_TOP + 2)) click 1
check "over the first picture: moves and clicks do not end the show" still_running "$P" "$W" 1.5
# The first position over the background only arms the show (so none over the picture did).
xdotool mousemove 100 100
check "over the first picture: then the first position over the background only arms" still_running "$P" "$W" 1
xdotool mousemove 150 150
end_heard "over the first picture"
e2e_finish

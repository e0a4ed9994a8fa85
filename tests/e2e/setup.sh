#!/usr/bin/env bash
# Without a switch the program opens "Screen Saver Setup"; choosing "So&und Off" and then
# "&Ok" saves "2" as the settings file's one line and ends the program.
source "$(dirname "$0")/lib.sh"
e2e_setup
write_setting '1\r\n'

start_saver P
dialog_shows() {
  local deadline
  deadline_in deadline 20
  DIALOG=
  while [[ -z "$DIALOG" ]]; do
    alive "$P" && before "$deadline" || return 1
    sleep 0.1
    DIALOG=$(xdotool search --onlyvisible --pid "$P" --name '^Screen Saver Setup$' 2>/dev/null | head -n 1)
  done
}
check "no switch opens \"Screen Saver Setup\"" dialog_shows
[[ -n "$DIALOG" ]] || e2e_finish
check "the setup dialog leaves the pointer visible" pointer_is visible
xdotool windowfocus --sync "$DIALOG" 2>/dev/null || xdotool windowfocus "$DIALOG"
sleep 0.5
xdotool key alt+u
sleep 0.3
xdotool key alt+o
check "Ok ends the program, status 0" ends_with_status "$P" 15 0
saved_sound_off() {
  local bytes
  bytes=$(od -An -c "$(settings_file)" | tr -s ' ')
  [[ "$bytes" == " 2 \r \n" ]] || {
    echo "    the settings file holds:$bytes"
    return 1
  }
}
check "the settings file holds \"2\" CR LF" saved_sound_off
e2e_finish

#!/usr/bin/env bash
# At the end of the show the window goes at once and the instance lock with it: a new copy
# starts while the exit sound of the old one still plays. The old process lets the sound
# play to its end and is gone within a second of that end.
source "$(dirname "$0")/lib.sh"
e2e_setup
write_setting '2\r\n'
EXIT_SECONDS=4
make_sounds $EXIT_SECONDS

xdotool mousemove 0 0
capture_start
start_saver OLD /s
check "the first copy shows" wait_window W "$OLD" 20
sleep 0.5
xdotool key a
check "the window goes at once on the key" gone_within "$W" 2
now_ms
ended_at=$NOW_MS
start_saver NEW /s
check "a new copy shows its window" wait_window W2 "$NEW" 20
check "meanwhile the first copy still plays its exit sound" alive "$OLD"
# The sound began just before the window went; the process may stay one second past its end.
now_ms
left_ms=$((ended_at + (EXIT_SECONDS + 1) * 1000 - NOW_MS))
((left_ms > 0)) || left_ms=0
check "the first copy ends within a second of the sound's end, status 0" \
  ends_with_status "$OLD" "$((left_ms / 1000)).$((left_ms % 1000 / 100))" 0
check "the new copy goes on" still_running "$NEW" "$W2" 0.5
kill -TERM "$NEW"
check "the new copy ends on SIGTERM" ends_with_status "$NEW" 15 0
capture_stop
heard_in_full() { (($(windows_of "${E2E_TONE[Pirel05.wav]}") >= (EXIT_SECONDS * 20) * 8 / 10)); }
check "the exit sound is heard to its end" heard_in_full
e2e_finish

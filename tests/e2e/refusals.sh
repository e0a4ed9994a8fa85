#!/usr/bin/env bash
# Starts that show nothing: a second copy while one runs, and command lines longer than two
# characters. Each ends at once (status 0) without mapping any window.
source "$(dirname "$0")/lib.sh"
e2e_setup
write_setting '2\r\n'

# maps_nothing ARGS...: the program, run with ARGS, ends within 15 s with status 0 and no
# window of any program is mapped meanwhile.
maps_nothing() {
  local out
  out=$("$E2E_TOOLS/mapwatch" 15 "$E2E_SAVER" "$@" 2>>"$E2E_DIR/saver.log")
  [[ "$out" == "maps=0 exit=0" ]] || {
    echo "    $out"
    return 1
  }
}

for line in "/s " "abc" "/S x" "/p 1234"; do
  # The system passes "/p 1234" as two arguments; the program joins them with a blank.
  read -ra args <<<"$line"
  [[ "$line" == "/s " ]] && args=("/s ")
  check "command line \"$line\" shows nothing and ends" maps_nothing "${args[@]}"
done

xdotool mousemove 0 0
start_saver FIRST /s
check "the first copy shows" wait_window W "$FIRST" 20
for line in /s "" /c; do
  check "a second copy with \"$line\" shows nothing and ends" maps_nothing $line
done
check "the first copy goes on" still_running "$FIRST" "$W" 0.5
xdotool key a
check "the first copy ends on a key" ends_with_status "$FIRST" 15 0
e2e_finish

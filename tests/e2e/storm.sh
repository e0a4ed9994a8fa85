#!/usr/bin/env bash
# An input storm over the visible first picture: tens of thousands of pointer moves and
# clicks within a few seconds. The picture takes them all, so the show goes on, and the
# program's resident memory stays where it was.
source "$(dirname "$0")/lib.sh"
e2e_setup
write_setting '2\r\n'

# The storm's rectangle lies inside the first picture, 10 px from its edges.
STORM=($((E2E_PIREL_LEFT + 10)) $((E2E_PIREL_TOP + 10)) $((E2E_PIREL_WIDTH - 20)) $((E2E_PIREL_HEIGHT - 20)))
# Resident memory may grow by this much: the allocator's own slack, never a leak per event.
RSS_MARGIN_KB=2048
# Ten thousand moves and five thousand clicks a second: far more than a hand makes, and held
# to a pace the program keeps up with, so that no backlog of queued events swells the heap.
# (Everything is over within the 12 s in which the first picture stands alone.)
PACE=10000

xdotool mousemove 0 0
start_saver P /s
check "the show starts" wait_window W "$P" 20
sleep 1
# A first, short storm lets every lazily made buffer come into being before the measure.
"$E2E_TOOLS/inputstorm" "${STORM[@]}" 10000 2 $PACE >/dev/null
sleep 0.5
before_kb=$(rss_kb "$P")
e2e_log "storm: $("$E2E_TOOLS/inputstorm" "${STORM[@]}" 40000 2 $PACE)"
check "the show goes on after the storm" still_running "$P" "$W" 1
after_kb=$(rss_kb "$P")
e2e_log "resident memory: $before_kb kB before the storm, $after_kb kB after"
rss_flat() { ((after_kb - before_kb <= RSS_MARGIN_KB)); }
if ((E2E_SANITIZED)); then
  # AddressSanitizer keeps freed memory in quarantine, so resident memory grows with every
  # allocation; the storm still runs under it for the memory errors it may find.
  e2e_log "resident memory not compared: sanitized build"
else
  check "resident memory stays flat (within $RSS_MARGIN_KB kB)" rss_flat
fi
xdotool mousemove 100 100
check "the first move over the background after the storm only arms" still_running "$P" "$W" 0.5
xdotool key a
check "a key then ends the program, status 0" ends_with_status "$P" 15 0
e2e_finish

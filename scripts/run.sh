#!/usr/bin/env bash
# Installs what is needed, builds the program into build/ and starts it with the command
# line given, in the current folder (where it looks for its WAV files first):
#   scripts/run.sh /s     the show
#   scripts/run.sh        the setup dialog
# Without a display it starts a virtual one (Xvfb, 1920x1080) and says which.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -- --quiet
saver="$root/build/Tarnex Picture Saver.scr"

if [[ -n "${DISPLAY:-}" ]]; then
  exec "$saver" "$@"
fi

displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$displayfile" </dev/null >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$displayfile"' EXIT
for ((i = 0; i < 100; i++)); do
  [[ -s "$displayfile" ]] && break
  sleep 0.1
done
export DISPLAY=":$(tr -d '[:space:]' <"$displayfile")"
echo "run.sh: no display was set; the program runs on the virtual display $DISPLAY (Xvfb, 1920x1080)"
"$saver" "$@"

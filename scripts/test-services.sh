#!/usr/bin/env bash
# The display and sound server that the end-to-end tests run against.
#
#   source scripts/test-services.sh start   starts Xvfb (1920x1080x24, on a free display) and a
#                                           PulseAudio daemon whose default sink is the null sink
#                                           "tarnex_cap", and exports DISPLAY, XDG_RUNTIME_DIR
#                                           and PULSE_SERVER into the calling shell
#   scripts/test-services.sh stop           stops exactly what start started
#
# start keeps the process ids in a file inside the fresh runtime folder that it makes; stop
# reads them from there ($XDG_RUNTIME_DIR), ends those processes and removes the folder.

_tarnex_services_start() {
  local dir
  dir=$(mktemp -d /tmp/tarnex-services.XXXXXX) || return 1
  chmod 700 "$dir"
  : >"$dir/services.pids"

  # Xvfb picks a free display itself and writes its number to the descriptor given.
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset \
    3>"$dir/display" </dev/null >"$dir/xvfb.log" 2>&1 &
  echo "$!" >>"$dir/services.pids"
  local i
  for ((i = 0; i < 100; i++)); do
    [[ -s "$dir/display" ]] && break
    sleep 0.1
  done
  if [[ ! -s "$dir/display" ]]; then
    echo "test-services: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    XDG_RUNTIME_DIR="$dir" _tarnex_services_stop
    return 1
  fi
  export DISPLAY=":$(tr -d '[:space:]' <"$dir/display")"
  for ((i = 0; i < 100; i++)); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done

  # PulseAudio with no configuration of its own: one null sink to capture from, and the
  # native protocol on a socket in the fresh runtime folder.
  mkdir -p "$dir/pulse"
  XDG_RUNTIME_DIR="$dir" pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr \
    --load="module-null-sink sink_name=tarnex_cap" --load=module-native-protocol-unix \
    </dev/null >"$dir/pulseaudio.log" 2>&1 &
  echo "$!" >>"$dir/services.pids"
  export XDG_RUNTIME_DIR="$dir"
  export PULSE_SERVER="unix:$dir/pulse/native"
  for ((i = 0; i < 100; i++)); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
  done
  if ! xdpyinfo >/dev/null 2>&1 || ! pactl info >/dev/null 2>&1; then
    echo "test-services: the display or the sound server does not answer:" >&2
    cat "$dir/xvfb.log" "$dir/pulseaudio.log" >&2
    _tarnex_services_stop
    return 1
  fi
  pactl set-default-sink tarnex_cap >/dev/null
  echo "test-services: DISPLAY=$DISPLAY PULSE_SERVER=$PULSE_SERVER"
}

_tarnex_services_stop() {
  local dir="${XDG_RUNTIME_DIR:-}"
  [[ -n "$dir" && -f "$dir/services.pids" ]] || return 0
  local pid pids=()
  while read -r pid; do
    [[ -n "$pid" ]] && pids+=("$pid")
  done <"$dir/services.pids"
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  local i alive
  for ((i = 0; i < 50; i++)); do
    alive=0
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive=1; done
    ((alive)) || break
    sleep 0.1
  done
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  rm -rf "$dir"
}

case "${1:-}" in
  start) _tarnex_services_start ;;
  stop) _tarnex_services_stop ;;
  *)
    echo "usage: source scripts/test-services.sh start | scripts/test-services.sh stop" >&2
    false
    ;;
esac

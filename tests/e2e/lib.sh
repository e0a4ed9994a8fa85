# Shared helpers of the end-to-end tests, sourced by each test script.
#
# A test script is run as: bash SCRIPT SAVER TOOLS_DIR SANITIZED
#   SAVER      the real executable, "Tarnex Picture Saver.scr"
#   TOOLS_DIR  the folder of the helper programs (cursorvisible, mapwatch, inputstorm, tonescan)
#   SANITIZED  1 when SAVER was built with AddressSanitizer, else 0
# It needs the display and the sound server of scripts/test-services.sh (DISPLAY and
# PULSE_SERVER); without them it exits 77, which ctest reports as skipped.
#
# Each script runs in a fresh temporary folder of its own, with its own XDG_CONFIG_HOME (so
# its own settings file) and XDG_RUNTIME_DIR (so its own instance lock), and makes its own WAV
# files there: every sound of the show is a pure sine of its own frequency, so a capture of
# the sound server's sink tells which of them played.

set -u

E2E_SAVER=$1
E2E_TOOLS=$2
E2E_SANITIZED=${3:-0}

# The frequency of each test sound, in Hz; the program's own chime rings at 1320 Hz (E6),
# which none of them comes near.
declare -A E2E_TONE=(
  [Pirel01.wav]=440 [Pirel02.wav]=560 [Pirel03.wav]=680 [Pirel04.wav]=800 [Pirel05.wav]=920
  [Oskir01.wav]=1040 [Oskir02.wav]=1160 [Oskir03.wav]=1520 [Grell01.wav]=1640 [Grell02.wav]=1760
)
E2E_CHIME_HZ=1320
E2E_RATE=22050

# Where the first character picture lies on a 1920 x 1080 screen at 15 twips per pixel:
# Left = (28800 - 6330) / 3 / 15 = 499.33 px, Top = (16200 - 5670) / 3 / 15 = 234 px, 422 x 378.
E2E_PIREL_LEFT=499
E2E_PIREL_TOP=234
E2E_PIREL_WIDTH=422
E2E_PIREL_HEIGHT=378
E2E_PIREL_MIDX=$((E2E_PIREL_LEFT + E2E_PIREL_WIDTH / 2))
E2E_PIREL_MIDY=$((E2E_PIREL_TOP + E2E_PIREL_HEIGHT / 2))

E2E_CHECKS=0
E2E_FAILED=0
E2E_PIDS=()
E2E_CAPTURE_PID=
E2E_CAPTURE_FILE=

e2e_log() { echo "[$(date +%T.%3N)] $*"; }

e2e_skip() {
  echo "SKIP: $*"
  exit 77
}

e2e_cleanup() {
  local pid
  [[ -n "$E2E_CAPTURE_PID" ]] && kill "$E2E_CAPTURE_PID" 2>/dev/null
  for pid in "${E2E_PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  wait 2>/dev/null
  if ((E2E_FAILED > 0)) && [[ -s "$E2E_DIR/saver.log" ]]; then
    echo "--- what the program wrote:"
    cat "$E2E_DIR/saver.log"
  fi
  cd / && rm -rf "$E2E_DIR"
}

e2e_setup() {
  [[ -n "${DISPLAY:-}" && -n "${PULSE_SERVER:-}" ]] || e2e_skip "needs DISPLAY and PULSE_SERVER (scripts/test-services.sh start)"
  xdpyinfo >/dev/null 2>&1 || e2e_skip "the display $DISPLAY does not answer"
  pactl info >/dev/null 2>&1 || e2e_skip "the sound server $PULSE_SERVER does not answer"
  unset QT_QPA_PLATFORM
  E2E_DIR=$(mktemp -d /tmp/tarnex-e2e.XXXXXX)
  mkdir -p "$E2E_DIR/config" "$E2E_DIR/run" "$E2E_DIR/work"
  chmod 700 "$E2E_DIR/run"
  export XDG_CONFIG_HOME="$E2E_DIR/config"
  export XDG_RUNTIME_DIR="$E2E_DIR/run"
  cd "$E2E_DIR/work" || exit 1
  trap e2e_cleanup EXIT
  e2e_log "testing $E2E_SAVER on $DISPLAY (sanitized: $E2E_SANITIZED)"
}

# check DESCRIPTION COMMAND [ARGS...]: runs the command; its exit status is the verdict.
check() {
  local what=$1
  shift
  E2E_CHECKS=$((E2E_CHECKS + 1))
  if "$@"; then
    e2e_log "ok - $what"
  else
    E2E_FAILED=$((E2E_FAILED + 1))
    e2e_log "NOT OK - $what"
  fi
}

# Ends the script: its exit status says whether every check held.
e2e_finish() {
  e2e_log "$E2E_CHECKS checks, $E2E_FAILED failed"
  ((E2E_FAILED == 0))
  exit $?
}

# --- the settings file and the sounds --------------------------------------------------

settings_file() { echo "$XDG_CONFIG_HOME/tarnex-picture-saver/drive_c/DRAV01.ini"; }

# write_setting TEXT: the settings file holds exactly TEXT.
write_setting() {
  mkdir -p "$(dirname "$(settings_file)")"
  printf '%b' "$1" >"$(settings_file)"
}

# make_sounds [SECONDS_OF_PIREL05]: all ten sounds in the working folder, 0.6 s each unless
# the exit sound is given another length.
make_sounds() {
  local exit_len=${1:-0.6} name len
  for name in "${!E2E_TONE[@]}"; do
    len=0.6
    [[ "$name" == Pirel05.wav ]] && len=$exit_len
    sox -n -r 44100 -b 16 -e signed-integer -c 1 "$name" synth "$len" sine "${E2E_TONE[$name]}" vol 0.5 fade 0 "$len" 0.01
  done
}

# --- the program -----------------------------------------------------------------------

# start_saver VAR [ARGS...]: starts the program in the background; VAR receives its id.
start_saver() {
  local -n _pid=$1
  shift
  "$E2E_SAVER" "$@" >>"$E2E_DIR/saver.log" 2>&1 &
  _pid=$!
  E2E_PIDS+=("$_pid")
}

# alive PID: the process exists and has not ended (a child that ended but was not yet waited
# for counts as ended).
alive() {
  [[ -r /proc/$1/stat ]] || return 1
  local stat
  stat=$(<"/proc/$1/stat") 2>/dev/null || return 1
  stat=${stat##*) }
  [[ "${stat%% *}" != Z ]]
}

# now_ms: sets NOW_MS to the current time in milliseconds.
now_ms() {
  local t=${EPOCHREALTIME/[.,]/}
  NOW_MS=$((t / 1000))
}

# deadline_in VAR SECONDS: VAR gets the moment SECONDS from now (whole, or with tenths: 2.5).
deadline_in() {
  local -n _deadline=$1
  local limit=$2
  [[ "$limit" == *.* ]] || limit+=".0"
  now_ms
  _deadline=$((NOW_MS + ${limit%.*} * 1000 + ${limit#*.} * 100))
}

# before DEADLINE: the moment has not come yet.
before() {
  now_ms
  ((NOW_MS < $1))
}

# wait_exit PID SECONDS: waits at most SECONDS for the program to end and leaves its exit
# status in E2E_STATUS; fails when it still runs then.
wait_exit() {
  local pid=$1 deadline
  deadline_in deadline "$2"
  E2E_STATUS=
  while alive "$pid"; do
    before "$deadline" || return 1
    sleep 0.02
  done
  wait "$pid"
  E2E_STATUS=$?
}

# ends_with_status PID SECONDS STATUS: the program ends within SECONDS with STATUS.
ends_with_status() {
  wait_exit "$1" "$2" || {
    echo "    still running after $2 s"
    return 1
  }
  [[ "$E2E_STATUS" == "$3" ]] || {
    echo "    ended with status $E2E_STATUS"
    return 1
  }
}

# window_of PID: the program's one viewable top-level window, if it has one.
window_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1; }

# wait_window VAR PID SECONDS: waits for the program's window to be mapped; VAR gets its id.
wait_window() {
  local -n _win=$1
  local pid=$2 deadline
  deadline_in deadline "$3"
  _win=
  while [[ -z "$_win" ]]; do
    alive "$pid" || return 1
    before "$deadline" || return 1
    sleep 0.05
    _win=$(window_of "$pid")
  done
}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# gone_within WIN SECONDS: the window is no longer on the screen within SECONDS.
gone_within() {
  local deadline
  deadline_in deadline "$2"
  while viewable "$1"; do
    before "$deadline" || return 1
    sleep 0.02
  done
}

# still_running PID WIN SECONDS: for SECONDS the program goes on with its window on screen.
still_running() {
  sleep "$3"
  alive "$1" && viewable "$2"
}

pointer_is() { [[ "$("$E2E_TOOLS/cursorvisible")" == "$1" ]]; }

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# --- sound capture ---------------------------------------------------------------------

# Starts recording the sink's monitor and returns once samples are arriving.
capture_start() {
  E2E_CAPTURE_FILE="$E2E_DIR/capture-$((E2E_CHECKS + RANDOM)).raw"
  parec -d tarnex_cap.monitor --format=s16le --rate=$E2E_RATE --channels=1 --latency-msec=20 \
    >"$E2E_CAPTURE_FILE" 2>>"$E2E_DIR/parec.log" &
  E2E_CAPTURE_PID=$!
  local deadline
  deadline_in deadline 10
  while (($(stat -c %s "$E2E_CAPTURE_FILE") < E2E_RATE / 2)); do
    before "$deadline" || {
      e2e_log "the capture does not start"
      return 1
    }
    sleep 0.05
  done
}

# Stops the recording after a short tail and analyses it: one line per 100 ms window that is
# not silent, its start in ms and the test tone (Hz) or chime that it holds, or "other".
capture_stop() {
  sleep 0.8
  kill -INT "$E2E_CAPTURE_PID" 2>/dev/null
  wait "$E2E_CAPTURE_PID" 2>/dev/null
  E2E_CAPTURE_PID=
  "$E2E_TOOLS/tonescan" "$E2E_CAPTURE_FILE" $E2E_RATE "${E2E_TONE[@]}" $E2E_CHIME_HZ >"$E2E_CAPTURE_FILE.scan"
  e2e_log "heard: $(awk '{print $2}' "$E2E_CAPTURE_FILE.scan" | uniq -c | awk '{printf "%s x%s, ", $2, $1}')"
}

# windows_of LABEL: how many 100 ms windows of the last capture hold that tone.
windows_of() { awk -v l="$1" '$2 == l' "$E2E_CAPTURE_FILE.scan" | wc -l; }

# heard NAME: the test sound NAME played (at least two windows of its tone).
heard() { (($(windows_of "${E2E_TONE[$1]}") >= 2)); }
not_heard() { (($(windows_of "${E2E_TONE[$1]}") == 0)); }
heard_chime() { (($(windows_of $E2E_CHIME_HZ) >= 2)); }
# heard_only NAME...: nothing played but the named sounds (test sound names, or "chime").
# A window that holds the first or last few milliseconds of a sound, next to a window of
# that sound, shows no clear tone; such a window is let pass, and any other is not.
heard_only() {
  local allowed=" " name
  for name in "$@"; do
    if [[ "$name" == chime ]]; then allowed+="$E2E_CHIME_HZ "; else allowed+="${E2E_TONE[$name]} "; fi
  done
  awk -v allowed="$allowed" '
    { t[NR] = $1; l[NR] = $2 }
    END {
      for (i = 1; i <= NR; i++) {
        if (l[i] == "other") {
          near = 0
          for (j = 1; j <= NR; j++)
            if (l[j] != "other" && t[j] - t[i] <= 100 && t[i] - t[j] <= 100) near = 1
          if (!near) exit 1
        } else if (index(allowed, " " l[i] " ") == 0) {
          exit 1
        }
      }
    }' "$E2E_CAPTURE_FILE.scan"
}
silent() { [[ ! -s "$E2E_CAPTURE_FILE.scan" ]]; }
# first_heard_ms NAME: where in the capture the tone begins.
first_heard_ms() { awk -v l="${E2E_TONE[$1]}" '$2 == l {print $1; exit}' "$E2E_CAPTURE_FILE.scan"; }

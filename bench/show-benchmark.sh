#!/usr/bin/env bash
# Measures the show for one whole cycle on a virtual display of its own (Xvfb, 1920x1080)
# and prints the figures beside their targets. No test runs this; it takes about 2.5 minutes.
#
# From outside, on the real "Tarnex Picture Saver.scr /s": the time from its exec to the
# first frame on screen (the first picture's pixels), the CPU time that it and the X server
# use over one cycle, and its peak resident memory. From inside, with show_stepbench (the
# real show form on an instrumented step timer): the steps fired, the cycle's real length
# against the sum of its steps' intervals, and each step's lateness against its due moment.
# The sound setting is off for both runs, and both are ended as the system does (SIGTERM,
# a close request), so no sound plays: the figures are the show's own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target saver show_stepbench show_firstframe -- --quiet
saver="$build/Tarnex Picture Saver.scr"

# The nominal cycle at the default shortest timer period of 16 ms: 68.995 s by the design
# intervals, each of the 45 bolt steps (1 ms) lasting 16 ms instead.
CYCLE_S=69.670

work=$(mktemp -d /tmp/tarnex-bench.XXXXXX)
xvfb=
saver_pid=
cleanup() {
  [[ -n "$saver_pid" ]] && kill "$saver_pid" 2>/dev/null
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" </dev/null >"$work/xvfb.log" 2>&1 &
xvfb=$!
for ((i = 0; i < 100; i++)); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
for ((i = 0; i < 100; i++)); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
mkdir -p "$work/config/tarnex-picture-saver/drive_c" "$work/run" "$work/cwd"
chmod 700 "$work/run"
printf '2\r\n' >"$work/config/tarnex-picture-saver/drive_c/DRAV01.ini"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
unset QT_QPA_PLATFORM
cd "$work/cwd"

ticks=$(getconf CLK_TCK)
# cpu_ticks PID: user + system time of the whole process, in clock ticks.
cpu_ticks() {
  local stat
  stat=$(<"/proc/$1/stat")
  stat=${stat##*) }
  read -r -a f <<<"$stat"
  echo $((f[11] + f[12]))
}
# cpu_ns PID: the run time of all its threads, in nanoseconds (finer than the ticks).
cpu_ns() {
  local sum=0 t ns
  for t in /proc/"$1"/task/*/schedstat; do
    read -r ns _ <"$t" 2>/dev/null && sum=$((sum + ns))
  done
  echo "$sum"
}
now_us() { echo "${EPOCHREALTIME/[.,]/}"; }

# launch PROGRAM_ARGS...: starts the program through show_firstframe, which becomes the
# program itself (so saver_pid is the program's id), and waits for its first frame.
launch() {
  : >"$work/firstframe.txt"
  "$build/bench/show_firstframe" 499 234 422 378 "$saver" "$@" >"$work/firstframe.txt" 2>>"$work/saver.log" &
  saver_pid=$!
  for ((i = 0; i < 250; i++)); do
    [[ -s "$work/firstframe.txt" ]] && break
    sleep 0.1
  done
  first_frame=$(cat "$work/firstframe.txt")
}
stop_saver() {
  kill -TERM "$saver_pid"
  wait "$saver_pid" || true
  saver_pid=
}

echo "== exec to first frame, five starts"
frames=()
for run in 1 2 3 4 5; do
  launch /s
  echo "start $run: $first_frame"
  frames+=("$(awk '/^first frame/ {print $4}' <<<"$first_frame")")
  sleep 0.5
  stop_saver
done
ff_ms=$(printf '%s\n' "${frames[@]}" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')

echo "== the real program, one cycle ($CYCLE_S s) on $DISPLAY"
launch /s
echo "$first_frame"
t0=$(now_us)
p0=$(cpu_ticks "$saver_pid") pn0=$(cpu_ns "$saver_pid")
x0=$(cpu_ticks "$xvfb") xn0=$(cpu_ns "$xvfb")
sleep "$CYCLE_S"
t1=$(now_us)
p1=$(cpu_ticks "$saver_pid") pn1=$(cpu_ns "$saver_pid")
x1=$(cpu_ticks "$xvfb") xn1=$(cpu_ns "$xvfb")
hwm_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$saver_pid/status")
stop_saver

wall_us=$((t1 - t0))
share() { awk -v t="$1" -v w="$2" 'BEGIN { printf "%.4f", 100 * t / w }'; }
prog_pct=$(share $(((p1 - p0) * 1000000 / ticks)) "$wall_us")
xvfb_pct=$(share $(((x1 - x0) * 1000000 / ticks)) "$wall_us")
prog_ns_pct=$(share $(((pn1 - pn0) / 1000)) "$wall_us")
xvfb_ns_pct=$(share $(((xn1 - xn0) / 1000)) "$wall_us")
both_ns_pct=$(share $(((pn1 - pn0 + xn1 - xn0) / 1000)) "$wall_us")
echo "CPU over $(awk -v w="$wall_us" 'BEGIN { printf "%.3f", w / 1e6 }') s:" \
  "program $((p1 - p0)) ticks ($prog_pct %), X server $((x1 - x0)) ticks ($xvfb_pct %) of one core;" \
  "by thread run time: program $prog_ns_pct %, X server $xvfb_ns_pct %"
echo "peak resident memory: $hwm_kb kB"

echo "== the real show form on an instrumented step timer, one cycle"
"$build/bench/show_stepbench" >"$work/stepbench.txt" 2>>"$work/saver.log" || true
cat "$work/stepbench.txt"

steps=$(awk -F': ' '/^steps fired/ {print $2}' "$work/stepbench.txt")
cycle=$(awk '/^cycle length/ {print $3 " ms real, " $6 " ms nominal, " $(NF - 1) " %"}' "$work/stepbench.txt")
late=$(awk -F': ' '/^step lateness/ {print $2}' "$work/stepbench.txt")

echo
echo "== figures and targets"
printf '%-34s %-44s %s\n' "figure" "measured" "target"
printf '%-34s %-44s %s\n' "steps fired in one cycle" "${steps:-?}" "94"
printf '%-34s %-44s %s\n' "cycle length" "${cycle:-?}" "within 0.05 % of $CYCLE_S s"
printf '%-34s %-44s %s\n' "step lateness" "${late:-?}" "p99 <= 1 ms"
printf '%-34s %-44s %s\n' "CPU, program + X server" "$both_ns_pct % of one core" "<= 0.05 %"
printf '%-34s %-44s %s\n' "exec to first frame (median of 5)" "${ff_ms:-?} ms" "<= 60 ms"
printf '%-34s %-44s %s\n' "peak resident memory" "$((hwm_kb / 1024)) MB ($hwm_kb kB)" "<= 40 MB"

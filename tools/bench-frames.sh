#!/usr/bin/env bash
# What a frame costs the real program, screen by screen, beside the floor of
# this machine: CPU of all the program's threads (from /proc/PID/stat), frame
# periods (from the program's QV_FRAME_TRACE), peak memory (VmHWM) and the time
# from launch to the first frame. A benchmark, not a test.
#   tools/bench-frames.sh [-c CORES] [-n REPEATS] [-s SIZES] [-o FOLDER] BUILD [BEFORE-BUILD]
# BUILD holds ghost-of-tolvak, benchmarks/qv-bench-floor, tests/game-tests
# (whose whole-game test leaves the autopilot's win as a recording) and
# tests/cell-pixels; BEFORE-BUILD, when given, a ghost-of-tolvak measured
# beside it in the same run, screen by screen, in turns. Every program runs
# pinned to CORES (0,1) on an X server of its own with openbox, with OpenAL
# mixing into nothing. SIZES (all four unless given, comma-separated) are
#   window     the 1024 x 768 window, on a 1280 x 1024 screen
#   hd         fullscreen on a 1920 x 1080 screen
#   4k         fullscreen on a 3840 x 2160 screen
#   odd        a window of 1201 x 877 (as a player left it), on 1920 x 1080
# the game's set through its settings file (fullscreen = true, window =),
# the floors' to the same size. Each repeat runs, at each size:
#   floor A   a 33 ms loop that only clears and displays
#   floor B   the same, plus one full-window textured quad
#   title     the fade (its first 10 s), then 20 s of the title after it
#   room 0    entered just after a ghost's turn: 5 s walking (D, then A),
#             then standing still until the ghost's next turn
#   game over standing on until caught; 20 s of the screen after its reveal
#   replay    the autopilot's whole win with --replay, and its credits roll
# The table gives medians over the repeats (CPU as median and range) and the
# CPU as a multiple of each floor. -o keeps the traces and samples.
set -uo pipefail

cores=0,1
repeats=1
keep=""
sizes=window,hd,4k,odd
while getopts "c:n:o:s:" option; do
  case $option in
    c) cores=$OPTARG ;;
    n) repeats=$OPTARG ;;
    o) keep=$OPTARG ;;
    s) sizes=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 [-c CORES] [-n REPEATS] [-s SIZES] [-o FOLDER] BUILD [BEFORE-BUILD]" >&2
  exit 2
fi
# size_setup SIZE: the screen, the floor's window and the game's settings
# file for it.
size_setup() {
  case $1 in
    window) screen=1280x1024x24 floor_size=1024x768 settings="" ;;
    hd) screen=1920x1080x24 floor_size=fullscreen settings="fullscreen = true" ;;
    4k) screen=3840x2160x24 floor_size=fullscreen settings="fullscreen = true" ;;
    odd) screen=1920x1080x24 floor_size=1201x877 settings="window = 1201x877" ;;
    *) echo "unknown size $1 (window, hd, 4k, odd)" >&2; exit 2 ;;
  esac
}
IFS=, read -r -a size_list <<<"$sizes"
for size in "${size_list[@]}"; do size_setup "$size"; done
build=$(realpath "$1")
before=${2:+$(realpath "$2")}
repo=$(realpath "$(dirname "$0")/..")
floor="$build/benchmarks/qv-bench-floor"
cell_pixels="$build/tests/cell-pixels"
for program in "$build/ghost-of-tolvak" "$floor" "$build/tests/game-tests" "$cell_pixels" \
  ${before:+"$before/ghost-of-tolvak"}; do
  [ -x "$program" ] || { echo "missing: $program (build it first)" >&2; exit 2; }
done
for tool in xdotool xwd convert taskset openbox wmctrl; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed" >&2; exit 2; }
done

on_cleanup() {
  [ -n "$sampler_pid" ] && kill "$sampler_pid" 2>/dev/null
  if [ -n "$keep" ]; then
    mkdir -p "$keep" && cp -r "$scratch"/results.tsv "$scratch"/runs "$keep"/ 2>/dev/null
  fi
}
sampler_pid=""
source "$repo/tests/e2e/common.sh"
tick_hz=$(getconf CLK_TCK)
results="$scratch/results.tsv"
: >"$results"
mkdir -p "$scratch/runs"

now_us() { echo $(($(date +%s%N) / 1000)); }

# CPU ticks of all of a process's threads, living and ended.
ticks() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  set -- $stat
  echo $((${12} + ${13}))
}

# launch NAME PROGRAM ARGS...: runs it pinned in a folder of its own with a
# frame trace and a CPU sampler; sets game_pid, run_dir, trace, samples,
# launch_us.
launch() {
  local name=$1
  shift
  run_dir=$(make_run_dir "runs/$name")
  trace="$run_dir/frames.trace"
  samples="$run_dir/cpu.samples"
  windows_before=$(game_windows)
  if [ -n "$settings" ]; then
    mkdir -p "$run_dir/ghost-of-tolvak"
    echo "$settings" >"$run_dir/ghost-of-tolvak/settings.ini"
  fi
  launch_us=$(now_us)
  (cd "$run_dir" && exec env QV_FRAME_TRACE="$trace" ALSOFT_DRIVERS=null HOME="$run_dir" \
     XDG_CONFIG_HOME="$run_dir" XDG_STATE_HOME="$run_dir" taskset -c "$cores" "$@" >"$run_dir/out" 2>"$run_dir/err") &
  game_pid=$!
  # Every quarter second: the time and the ticks so far.
  (while tick=$(ticks "$game_pid"); do
     echo "$(now_us) $tick"
     sleep 0.25
   done) >"$samples" &
  sampler_pid=$!
}

# frames: the frames traced so far.
frames() { [ -s "$trace" ] && wc -l <"$trace" || echo 0; }

# wait_frames N [SECONDS]: until the trace has N frames (false after SECONDS,
# 60, or when the program ends).
wait_frames() {
  local deadline=$(($(now_ms) + ${2:-60} * 1000))
  while [ "$(frames)" -lt "$1" ]; do
    kill -0 "$game_pid" 2>/dev/null || return 1
    [ "$(now_ms)" -ge "$deadline" ] && return 1
    sleep 0.02
  done
}

# finish: ends the program (SIGTERM unless it has ended) and its sampler.
finish() {
  if kill -0 "$game_pid" 2>/dev/null; then
    kill "$game_pid" 2>/dev/null
  fi
  wait "$game_pid" 2>/dev/null
  game_pid=""
  wait "$sampler_pid" 2>/dev/null
  sampler_pid=""
}

peak_kb() { awk '/^VmHWM/ { print $2 }' "/proc/$game_pid/status" 2>/dev/null || echo -; }

# record BUILD SCREEN FIRST LAST: one result line for frames FIRST to LAST of
# the trace: CPU between the samples inside their span, the periods between
# their starts, the share of them painted and the share of the picture
# painted (a trace without its third column paints whole).
record() {
  local variant=$1 screen=$2 first=$3 last=$4
  awk -v first="$first" -v last="$last" -v hz="$tick_hz" -v variant="$variant" -v screen="$screen" \
    -v rep="$rep" -v size="$size" '
    FNR == NR {
      if (FNR >= first && FNR <= last) {
        start[++n] = $1; painted += $2; area += NF >= 3 ? $3 : $2
      }
      next
    }
    { time[++m] = $1; tick[m] = $2 }
    END {
      if (n < 3) { print "too few frames for " screen > "/dev/stderr"; exit 1 }
      for (i = 2; i <= n; i++) period[i - 1] = (start[i] - start[i - 1]) / 1000.0
      k = n - 1
      # insertion sort: a few thousand periods at most
      for (i = 2; i <= k; i++) { v = period[i]; j = i - 1; while (j >= 1 && period[j] > v) { period[j + 1] = period[j]; j-- }; period[j + 1] = v }
      median = k % 2 ? period[(k + 1) / 2] : (period[k / 2] + period[k / 2 + 1]) / 2
      p99 = period[int(0.99 * k + 0.999999)]
      a = 0; b = 0
      for (i = 1; i <= m; i++) {
        if (a == 0 && time[i] >= start[1]) a = i
        if (time[i] <= start[n]) b = i
      }
      cpu = (a > 0 && b > a) ? 100.0 * (tick[b] - tick[a]) / hz / ((time[b] - time[a]) / 1e6) : -1
      printf "%s\t%s: %s\t%d\t%.2f\t%.2f\t%.2f\t%.2f\t%.1f\t%.1f\n", variant, size, screen, rep, cpu, median, p99, period[k],
        100.0 * painted / n, 100.0 * area / n
    }' "$trace" "$samples" >>"$results"
}

# note BUILD WHAT VALUE: a figure of the run rather than of a screen.
note() { printf "%s\t%s: %s\t%d\t%s\n" "$1" "$size" "$2" "$rep" "$3" >>"$results"; }

run_floor() {
  local mode=$1 label=$2
  launch "floor-$mode-$size-$rep" "$floor" "$mode" "$floor_size"
  wait_frames 690 60
  note floor "$label, peak memory (MB)" $(($(peak_kb) / 1024))
  finish
  record floor "$label" 60 660
}

# white_in_cells SHOT C0 R0 C1 R1: the white pixels of those cells of a
# window's shot, counted as in 12 x 25 pixel cells: the picture is the
# largest 1024 x 768-shaped rectangle of the window, centred, and a cell 1/80
# of its width by 1/30 of its height in whole pixels, as the engine draws it.
white_in_cells() {
  local size w h pw ph cw ch crop="$run_dir/cells.png" out
  size=$(identify -format '%w %h' "$1" 2>/dev/null) || { echo 0; return; }
  read -r w h <<<"$size"
  if [ $((w * 768)) -gt $((h * 1024)) ]; then ph=$h pw=$(((h * 1024 + 384) / 768)); else pw=$w ph=$(((w * 768 + 512) / 1024)); fi
  cw=$((pw / 80)) ch=$((ph / 30))
  convert "$1" -crop "$((($4 - $2 + 1) * cw))x$((($5 - $3 + 1) * ch))+$(((w - pw) / 2 + $2 * cw))+$(((h - ph) / 2 + $3 * ch))" \
    +repage "$crop" 2>/dev/null || { echo 0; return; }
  out=$("$cell_pixels" "$crop" 0 0 9999 9999) || { echo 0; return; }
  [[ "$out" =~ white=([0-9]+) ]] || { echo 0; return; }
  echo $((BASH_REMATCH[1] * 12 * 25 / (cw * ch)))
}

# The title, room 0 and the game-over screen in one run of the program.
run_screens() {
  local variant=$1 game=$2 entered walked caught shot
  launch "$variant-screens-$size-$rep" "$game"
  await_window 10 || { echo "$variant: no window" >&2; finish; return; }
  wait_frames 2 10 || { echo "$variant: no frame trace (a game without quorvane/FrameTrace?)" >&2; finish; return; }
  note "$variant" "start to first frame (ms)" $((($(head -n1 "$trace" | cut -d' ' -f1) - launch_us) / 1000))
  wait_frames 975 60
  record "$variant" "title, the fade (first 10 s)" 1 300
  record "$variant" "title, 20 s after the fade" 360 960
  # The ghost comes at frames 150, 600, 1050, 1500...: room 0 entered just
  # after its turn at 1050 stays empty until 1500.
  wait_frames 1000 && hold_key Return 0.15
  wait_frames 1040 && hold_key Return 0.15
  entered=$(frames)
  wait_frames $((entered + 15))
  local from=$(frames)
  xdotool keydown d; sleep 2.5; xdotool keyup d
  xdotool keydown a; sleep 2.5; xdotool keyup a
  walked=$(frames)
  record "$variant" "room 0, walking (5 s)" "$from" "$walked"
  wait_frames $((walked + 20))
  from=$(frames)
  wait_frames 1495 30
  record "$variant" "room 0, standing still" "$from" 1495
  # Caught standing: the screen's text is there once it is revealed.
  shot="$run_dir/shot.png"
  caught=""
  for _ in $(seq 120); do
    if xwd -silent -id "$wid" 2>/dev/null | convert xwd:- "$shot" 2>/dev/null &&
       [ "$(white_in_cells "$shot" 15 21 64 21)" -ge 300 ]; then
      caught=$(frames)
      break
    fi
    sleep 0.5
  done
  if [ -n "$caught" ]; then
    wait_frames $((caught + 630)) 40
    record "$variant" "game over, 20 s after the reveal" $((caught + 30)) $((caught + 630))
  else
    echo "$variant: the game-over screen never came" >&2
  fi
  note "$variant" "peak memory (MB)" $(($(peak_kb) / 1024))
  hold_key q
  wait_exit 5000 || true
  finish
}

run_replay() {
  local variant=$1 game=$2 total
  launch "$variant-replay-$size-$rep" "$game" --replay "$recording"
  wait_exit $((recorded_frames * 33 * 3 + 20000)) || echo "$variant: the replay has not ended" >&2
  finish
  total=$(frames)
  if [ "$total" -lt 1200 ]; then
    echo "$variant: the replay traced $total of $recorded_frames frames" >&2
    return
  fi
  [ "$total" -lt "$recorded_frames" ] && echo "$variant: the replay traced $total of $recorded_frames frames" >&2
  record "$variant" "whole-game replay" 30 "$total"
  # The credits end a few frames before the recording's Q on the title.
  record "$variant" "replay, the credits roll" $((total - 1150)) $((total - 10))
}

# --- The autopilot's win, as the whole-game test leaves it ---------------------
start_display >/dev/null
mkdir -p "$scratch/recording"
if ! (cd "$scratch/recording" && QV_RECORDING_DIR="$scratch/recording" ALSOFT_DRIVERS=null \
      "$build/tests/game-tests" --gtest_filter='WholeGameTest.ARecordedWinReplaysLineForLine' >out 2>&1) ||
   [ ! -s "$scratch/recording/win.rec" ]; then
  echo "the whole-game test left no recording:" >&2
  tail -n 20 "$scratch/recording/out" >&2
  exit 1
fi
recording="$scratch/recording/win.rec"
recorded_frames=$(tail -n1 "$recording" | cut -d' ' -f2)

echo "load before: $(uptime)"
variants=(after)
[ -n "$before" ] && variants=(before after)
for rep in $(seq "$repeats"); do
 for size in "${size_list[@]}"; do
  size_setup "$size"
  start_display "$screen" >/dev/null
  start_window_manager >/dev/null
  run_floor clear "floor A: clear + display"
  run_floor quad "floor B: + a full-window quad"
  # Turns alternate, so a change of load falls on both alike.
  order=("${variants[@]}")
  [ $((rep % 2)) = 0 ] && [ ${#variants[@]} = 2 ] && order=(after before)
  for variant in "${order[@]}"; do
    game="$build/ghost-of-tolvak"
    [ "$variant" = before ] && game="$before/ghost-of-tolvak"
    run_screens "$variant" "$game"
  done
  for variant in "${order[@]}"; do
    game="$build/ghost-of-tolvak"
    [ "$variant" = before ] && game="$before/ghost-of-tolvak"
    run_replay "$variant" "$game"
  done
 done
done
echo "load after:  $(uptime)"

# --- The table -------------------------------------------------------------------
echo
echo "$(nproc) cores, pinned to $cores; $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //');" \
  "$repeats repeat(s); the replay: $recorded_frames frames"
awk -F'\t' '
  function median(list,    n, v, i, j, t) {
    n = split(list, v, " ")
    for (i = 2; i <= n; i++) { t = v[i]; j = i - 1; while (j >= 1 && v[j] + 0 > t + 0) { v[j + 1] = v[j]; j-- }; v[j + 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  function range(list,    n, v, i, lo, hi) {
    n = split(list, v, " "); lo = v[1]; hi = v[1]
    for (i = 2; i <= n; i++) { if (v[i] + 0 < lo + 0) lo = v[i]; if (v[i] + 0 > hi + 0) hi = v[i] }
    return n > 1 ? sprintf(" (%.1f-%.1f)", lo, hi) : ""
  }
  NF == 4 { extra[$1 "\t" $2] = extra[$1 "\t" $2] " " $4; if (!(($1 "\t" $2) in seenExtra)) { seenExtra[$1 "\t" $2] = 1; extraOrder[++ne] = $1 "\t" $2 }; next }
  {
    key = $1 "\t" $2
    if (!(key in seen)) { seen[key] = 1; order[++nk] = key }
    cpu[key] = cpu[key] " " $4; med[key] = med[key] " " $5; p99[key] = p99[key] " " $6
    mx[key] = mx[key] " " $7; painted[key] = painted[key] " " $8; area[key] = area[key] " " $9
    # Each size against its own floors.
    size = $2; sub(/: .*/, "", size); sizeOf[key] = size
    if ($1 == "floor") { f = size ($2 ~ /: floor A/ ? " A" : " B"); floors[f] = floors[f] " " $4 }
  }
  END {
    printf "%-44s %-7s %-17s %7s %7s %9s %7s %7s %8s %6s\n", "screen", "build", "CPU % of a core", "x A", "x B", "median ms", "p99 ms", "max ms", "painted", "area"
    for (i = 1; i <= nk; i++) {
      split(order[i], part, "\t"); c = median(cpu[order[i]])
      a = median(floors[sizeOf[order[i]] " A"]); b = median(floors[sizeOf[order[i]] " B"])
      printf "%-44s %-7s %5.1f%-12s %7.2f %7.2f %9.2f %7.2f %7.2f %7.0f%% %5.0f%%\n", part[2], part[1], c, range(cpu[order[i]]),
        c / a, c / b, median(med[order[i]]), median(p99[order[i]]), median(mx[order[i]]), median(painted[order[i]]),
        median(area[order[i]])
    }
    for (i = 1; i <= ne; i++) {
      split(extraOrder[i], part, "\t")
      printf "%-44s %-7s %s\n", part[2], part[1], median(extra[extraOrder[i]]) range(extra[extraOrder[i]])
    }
  }' "$results"

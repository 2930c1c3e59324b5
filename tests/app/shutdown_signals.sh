#!/usr/bin/env bash
# The engine ends in order when the system asks: a child process plays a
# small game whose texts pass by themselves (auto mode), records read marks
# and a global; then SIGTERM, SIGINT or SIGHUP must end it with status 0 and
# the marks of the play in readal.dat. A second SIGTERM during a slow
# teardown must end it at once.
#
#   tests/app/shutdown_signals.sh SHIORI SHIORI_TOOL WORK headless|window
#
# "window" plays in a real SDL window on a private Xvfb.
set -uo pipefail
shiori=$1 tool=$2 work=$3 kind=$4
rm -rf "$work"
mkdir -p "$work/game/txt"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

printf '[Reg]\r\nSubKey=ShioriSignalTest\r\n' >"$work/game/setup.ini"
# The texts pass by themselves: auto mode, 10 ms a character, no minimum.
printf '%s\r\n' '::START' 'var%skipped' 'mode(1)' 'wnd(1,NUM)' 'wnd(0,POS,100,400)' \
  'wnd(0,SIZE,1000,300)' 'wnd(0,TXT,30,60,32,26,4,20)' '「一行目」' '「二行目」' '「三行目」' \
  '「ここで待つ」' 'global(%ready,1)' '「最後」' '::END' >"$work/game/START.utf8"
"$tool" sjis encode "$work/game/START.utf8" "$work/game/txt/START.TXT" || fail "cannot encode"

if [ "$kind" = window ]; then
  command -v Xvfb >/dev/null || {
    echo "skipped: needs Xvfb"
    exit 0
  }
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp 3>"$work/display" \
    2>"$work/xvfb.log" &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null' EXIT
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n 1 "$work/display")"
  export SDL_AUDIODRIVER=dummy
  mode=()
else
  mode=(--headless)
fi
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# play NAME [OPTIONS...]: starts the engine on a fresh save folder and waits
# until the script has passed the text whose mark the check looks for (the
# global after it is written), however slowly the machine runs.
play() {
  local name=$1
  shift
  save="$work/save_$name"
  mkdir -p "$save"
  "$tool" dat settings "$save/system.dat" autoMode=1 autoPerCharMs=10 autoBaseSeconds=0 \
    autoMinSeconds=0 textSpeed=3 >/dev/null || fail "cannot write the settings"
  "$shiori" "${mode[@]}" --game "$work/game" --save-dir "$save" "$@" >"$work/$name.log" 2>&1 &
  pid=$!
  for _ in $(seq 300); do
    [ -f "$save/global.dat" ] && "$tool" dat show "$save/global.dat" 2>/dev/null | grep -q ready &&
      return 0
    kill -0 "$pid" 2>/dev/null || fail "$name: the engine ended by itself (see $work/$name.log)"
    sleep 0.1
  done
  kill -KILL "$pid"
  fail "$name: the script did not reach its last text"
}

# The read marks must hold the play: START's key at the line of the last text.
marks_of_play() {
  local marks
  marks=$("$tool" dat show "$1/readal.dat" 2>&1) || fail "$2: no readable readal.dat: $marks"
  echo "$marks" | awk -F'\t' '$1 ~ /^START,/ && $2 >= 11 { found = 1 } END { exit !found }' ||
    fail "$2: the marks of the play are not in readal.dat:
$marks"
}

for signal in TERM INT HUP; do
  play "$signal"
  sleep 0.3
  kill -"$signal" "$pid"
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "SIG$signal: exit status $status, not 0 (see $work/$signal.log)"
  marks_of_play "$save" "SIG$signal"
  echo "SIG$signal: exit 0, read marks written"
done

# A second SIGTERM during a teardown that takes three seconds ends it at once.
if [ "$kind" = headless ]; then
  play second --fail teardown.slow
  kill -TERM "$pid"
  sleep 0.5
  start=$SECONDS
  kill -TERM "$pid"
  wait "$pid"
  status=$?
  [ "$status" -eq 143 ] || fail "a second SIGTERM: exit status $status, not 143"
  [ $((SECONDS - start)) -le 2 ] || fail "a second SIGTERM did not end the teardown at once"
  echo "a second SIGTERM during the teardown: ended at once (status 143)"
fi
echo "PASS"

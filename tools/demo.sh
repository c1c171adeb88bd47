#!/usr/bin/env bash
# Installs and builds what is missing, prepares a demo installation folder, starts the demo question-bank
# server on 127.0.0.1 and runs the program there, on the display, or on a virtual one when there is none.
# ZARNIK_DEMO_PORT moves the server off its port (8580). `demo.sh upgrade` shows the package's own upgrade
# instead (tools/demo_upgrade.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARNIK_TESTS=OFF >/dev/null
# Quiet unless it fails: the terminal is the program's.
if ! built="$(cmake --build "$root/build" 2>&1)"; then
  printf '%s\n' "$built" >&2
  exit 1
fi
if [ "${1-}" = upgrade ]; then
  exec bash "$root/tools/demo_upgrade.sh" "$root/build" "${ZARNIK_DEMO_PORT:-8580}"
fi

demo="$root/demo"
[ -f "$demo/Config.INI" ] || bash "$root/tools/prepare_demo.sh" "$demo" "$root/build/tools/make_jet_db"
port=${ZARNIK_DEMO_PORT:-8580}
ready="$(mktemp)"
rm -f "$ready"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -f "$ready"' EXIT
trap 'exit 130' INT TERM
python3 "$root/tools/demo_server.py" --port "$port" --port-file "$ready" --log "$demo/server.log" 2>/dev/null &
server=$!
pids+=("$server")
# The server says it listens by writing its port; a port another program holds ends it at once. Then the
# program would show that other program's pages: say so instead.
for _ in $(seq 50); do
  [ -s "$ready" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$ready" ]; then
  echo "demo: port $port on 127.0.0.1 is taken by another program; choose another with ZARNIK_DEMO_PORT, e.g." >&2
  echo "      ZARNIK_DEMO_PORT=8581 bash tools/demo.sh" >&2
  exit 1
fi
echo "demo: question-bank server on http://127.0.0.1:$port/ (log: $demo/server.log)"
cd "$demo"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No display to show it on: a virtual one of its own, so that the program and its server still run.
  number_file="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$number_file" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$number_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$number_file")"
  rm -f "$number_file"
  openbox >/dev/null 2>&1 &
  pids+=($!)
  echo "demo: no display here, so the program runs on the virtual display $DISPLAY."
  echo "      To see it, take a picture of it from another terminal:"
  echo "        DISPLAY=$DISPLAY import -window root zarnik.png"
fi
echo "demo: stop it with Ctrl+C here, or close the program's main window."
ZARNIK_TIKU_HOST=127.0.0.1:$port ZARNIK_VERSION_HOST=127.0.0.1:$port "$root/build/app/zarnik"

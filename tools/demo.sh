#!/usr/bin/env bash
# Installs and builds what is missing, prepares a demo installation folder, starts the demo question-bank
# server on 127.0.0.1 and runs the program there, on the display, or on a virtual one when there is none.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARNIK_TESTS=OFF >/dev/null
cmake --build "$root/build"

demo="$root/demo"
[ -f "$demo/Config.INI" ] || bash "$root/tools/prepare_demo.sh" "$demo" "$root/build/tools/make_jet_db"
port=${ZARNIK_DEMO_PORT:-8580}
python3 "$root/tools/demo_server.py" --port "$port" --log "$demo/server.log" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null' EXIT
sleep 0.5
cd "$demo"
run=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No display to show it on: a virtual one, so that the program and its server still run.
  echo "no display: the program runs on a virtual one (xvfb-run)" >&2
  run=(xvfb-run -a -s "-screen 0 1280x800x24")
fi
ZARNIK_TIKU_HOST=127.0.0.1:$port ZARNIK_VERSION_HOST=127.0.0.1:$port "${run[@]}" "$root/build/app/zarnik"

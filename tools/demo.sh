#!/usr/bin/env bash
# Installs and builds what is missing, prepares a demo installation folder, starts the demo question-bank
# server on 127.0.0.1 and runs the program there. Under a display (or xvfb-run).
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
ZARNIK_TIKU_HOST=127.0.0.1:$port ZARNIK_VERSION_HOST=127.0.0.1:$port "$root/build/app/zarnik"

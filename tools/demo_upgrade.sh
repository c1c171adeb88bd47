#!/usr/bin/env bash
# Shows the whole upgrade on the demo's own servers (as root, on a desktop with PackageKit and polkit):
# version 1.0.1 of the package this build writes is installed from its .deb, the demo server answers 1.0.2
# and serves a repository signed with the demo key that holds 1.0.2 (the same binary), and the program is
# started as the menu entry starts it. It tells of the new version, hands over to its upgrader, which updates
# the package through PackageKit and starts the new program. `apt-get purge zarnik` takes the package away.
#   demo_upgrade.sh <build folder> <port>
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build=$1
port=$2
if [ "$(id -u)" != 0 ]; then
  echo "demo: the upgrade demo installs the package system-wide; run it as root" >&2
  exit 1
fi
cmake --build "$build" --target package >/dev/null
# This build's package, not one an earlier version of the build left beside it.
deb="$build/zarnik_$(sed -n 's/^ZARNIK_VERSION:STRING=//p' "$build/CMakeCache.txt")_amd64.deb"
work="$root/demo/upgrade"
rm -rf "$work"
mkdir -p "$work"
address="http://127.0.0.1:$port/apt"
bash "$root/tools/derive_package.sh" "$deb" "$work/zarnik_1.0.1_amd64.deb" 1.0.1 "$address"
bash "$root/tools/derive_package.sh" "$deb" "$work/zarnik_1.0.2_amd64.deb" 1.0.2 "$address"
bash "$root/tools/make_repository.sh" "$work/repository" "$root/tools/demo-repository/signing-key.asc" \
  "$work/zarnik_1.0.2_amd64.deb"
apt-get install -y -qq --allow-downgrades "$work/zarnik_1.0.1_amd64.deb" >/dev/null
echo "demo: installed $(dpkg-query -W zarnik); the maker's repository on $address holds 1.0.2"

ready="$work/port"
python3 "$root/tools/demo_server.py" --port "$port" --port-file "$ready" --log "$work/server.log" \
  --version 1.0.2 --repository "$work/repository" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null' EXIT
for _ in $(seq 50); do [ -s "$ready" ] && break; sleep 0.1; done
[ -s "$ready" ] || { echo "demo: port $port on 127.0.0.1 is taken; choose another with ZARNIK_DEMO_PORT" >&2; exit 1; }
if ! busctl --system status >/dev/null 2>&1 && [ ! -S /run/dbus/system_bus_socket ]; then
  echo "demo: this machine has no system bus: the upgrader will say that it finds no package manager."
fi
echo "demo: the program tells of version 1.0.2 and hands over to its upgrader (window 升级更新)."
echo "      Afterwards: dpkg-query -W zarnik; apt-get purge zarnik removes the package and its source."
cd /opt/zarnik
echo "demo: the new program runs on after the hand-over; stop the server with Ctrl+C here when done."
ZARNIK_TIKU_HOST=127.0.0.1:$port ZARNIK_VERSION_HOST=127.0.0.1:$port ./zarnik || true
wait "$server"

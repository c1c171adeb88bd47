#!/usr/bin/env bash
# Builds the Debian package and checks it as a desktop and a distribution would, then starts it the way the
# desktop starts it, from a throwaway root, against the demo server.
#   check_package.sh <build dir> <demo_server.py> <exam name the package ships> <the build's version>
# Runs under a display (xvfb-run).
set -euo pipefail
build=$1
server_script=$2
kaoshi=$3
built_version=$4
cmake --build "$build" --target package >/dev/null
# This build's package, not one an earlier version of the build left beside it.
deb="$build/zarnik_${built_version}_amd64.deb"
echo "package: $(basename "$deb")"

work=$(mktemp -d)
server=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
root="$work/root"
dpkg-deb -x "$deb" "$root"

# One version throughout: the package's, the installed version both INI files carry, the changelog's and the
# AppStream release's.
version=$(dpkg-deb -f "$deb" Version)
ini_version() { LC_ALL=C sed -n 's/^pro=\([^\r]*\)\r\{0,1\}$/\1/p' "$1"; }
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$root"/usr/share/metainfo/*.metainfo.xml)
changelog=$(zcat "$root/usr/share/doc/zarnik/changelog.gz" | head -n 1)
for found in "$(ini_version "$root/opt/zarnik/Version.INI")" "$(ini_version "$root/etc/opt/zarnik/Config.INI")" \
  "$release" "$(sed -n 's/^zarnik (\(.*\)) .*/\1/p' <<<"$changelog")"; do
  [ "$found" = "$version" ] || { echo "version $version, but \"$found\" in the package"; exit 1; }
done
echo "version $version throughout"

desktop=$(ls "$root"/usr/share/applications/*.desktop)
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
echo "desktop entry and AppStream metadata valid"
dpkg-deb -f "$deb" Depends | grep -q libqt6webenginecore6 || { echo "Depends misses the engine"; exit 1; }
# Errors fail; warnings and notes are shown.
lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)
[ -n "$lintian_out" ] && echo "$lintian_out"
if grep -q '^E:' <<<"$lintian_out"; then
  echo "lintian reports errors"
  exit 1
fi
echo "lintian: no errors"

# The desktop's way: Exec run in Path, with an empty home.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
path_line=$(sed -n 's/^Path=//p' "$desktop")
python3 "$server_script" --port 0 --port-file "$work/port" --log "$work/server.log" --version "$version" \
  >/dev/null 2>&1 &
server=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
host=127.0.0.1:$(cat "$work/port")
mkdir -p "$work/home"
(cd "$root$path_line" && env -i PATH=/usr/bin:/bin LANG="${LANG:-C.UTF-8}" DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY-}" HOME="$work/home" \
  ZARNIK_TIKU_HOST="$host" ZARNIK_VERSION_HOST="$host" "$root$exec_line" >"$work/program.log" 2>&1) &
program=$!
title=""
for _ in $(seq 300); do
  if xdotool search --onlyvisible --name "^${kaoshi}\$" >/dev/null 2>&1; then
    title=$kaoshi
    break
  fi
  sleep 0.1
done
[ -n "$title" ] || {
  echo "no main window titled $kaoshi; windows:"
  for w in $(xdotool search --name "." 2>/dev/null); do echo "  $(xdotool getwindowname "$w")"; done
  cat "$work/program.log"
  exit 1
}
sleep 1
if xdotool search --onlyvisible --name '^考试软件$' >/dev/null 2>&1; then
  echo "an error box appeared"
  exit 1
fi
grep -q "GET /tiku/soft_up.asp" "$work/server.log" || { echo "the header page was not requested"; exit 1; }
echo "started from its desktop entry: main window \"$title\", no error box"

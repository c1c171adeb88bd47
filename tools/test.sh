#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests and the end-to-end tests with the real
# browser engine under AddressSanitizer and UndefinedBehaviorSanitizer, the end-to-end tests again on the
# release build, and a bounded libFuzzer run over every parser of outside input.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/install-deps.sh" || exit 1
jobs=$(nproc)
logs="$root/.test-logs"
mkdir -p "$logs"
status=0
passed=0
failed=0

tally() { # reads ctest's summary line from a log
  local line
  line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -1)
  [ -n "$line" ] || { failed=$((failed + 1)); return; }
  local f t
  f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  t=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
  passed=$((passed + t - f))
  failed=$((failed + f))
}

suite() { # name, build dir, ctest label ("" for all), configure arguments...
  local name=$1 dir=$2 label=$3
  shift 3
  local log="$logs/$(basename "$dir")"
  echo "== $name"
  if ! cmake -S "${SRC:-$root}" -B "$dir" -G Ninja "$@" >"$log.configure" 2>&1; then
    tail -n 40 "$log.configure"
    failed=$((failed + 1))
    status=1
    return
  fi
  if ! cmake --build "$dir" -j "$jobs" >"$log.build" 2>&1; then
    grep -E -A5 'error|FAILED' "$log.build" | head -n 60
    failed=$((failed + 1))
    status=1
    return
  fi
  (cd "$dir" && ctest --output-on-failure ${label:+-L "$label"} 2>&1) | tee "$log.ctest"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  tally "$log.ctest"
}

suite "unit and end-to-end tests (ASan, UBSan; Qt WebEngine, Xvfb)" "$root/build-asan" "" \
  -DCMAKE_BUILD_TYPE=Debug -DZARNIK_SANITIZE=ON
suite "end-to-end tests, release build (Qt WebEngine, Xvfb)" "$root/build" e2e -DCMAKE_BUILD_TYPE=Release -DZARNIK_TESTS=ON
SRC="$root/tests/fuzz" suite "fuzzing: HTTP, INI, Jet and connection string, text, addresses, markers" \
  "$root/build-fuzz" "" -DCMAKE_CXX_COMPILER=clang++

echo
echo "$passed passed, $failed failed"
exit $status

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests and the end-to-end tests with the real
# browser engine under AddressSanitizer and UndefinedBehaviorSanitizer, the end-to-end tests again on the
# release build, and a bounded libFuzzer run over every parser of outside input; first, that every C++ file is
# formatted. The builds are the presets of CMakePresets.json.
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

suite() { # name, preset (CMakePresets.json: its build folder, settings and tests)
  local name=$1 preset=$2
  local log="$logs/$preset"
  echo "== $name"
  if ! (cd "$root" && cmake --preset "$preset") >"$log.configure" 2>&1; then
    tail -n 40 "$log.configure"
    failed=$((failed + 1))
    status=1
    return
  fi
  if ! (cd "$root" && cmake --build --preset "$preset" -j "$jobs") >"$log.build" 2>&1; then
    grep -E -A5 'error|FAILED' "$log.build" | head -n 60
    failed=$((failed + 1))
    status=1
    return
  fi
  (cd "$root" && ctest --preset "$preset" 2>&1) | tee "$log.ctest"
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
  tally "$log.ctest"
}

echo "== format: every C++ file as .clang-format has it"
if (cd "$root" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror) >"$logs/format" 2>&1; then
  passed=$((passed + 1))
  echo "formatted"
else
  head -n 40 "$logs/format"
  failed=$((failed + 1))
  status=1
fi

suite "unit and end-to-end tests (ASan, UBSan; Qt WebEngine, Xvfb)" sanitize
suite "end-to-end tests, release build (Qt WebEngine, Xvfb)" release
suite "fuzzing: HTTP, INI, Jet and connection string, text, addresses, markers" fuzz

echo
echo "$passed passed, $failed failed"
exit $status

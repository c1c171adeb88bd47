#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit tests and the end-to-end tests with the real
# browser engine under AddressSanitizer and UndefinedBehaviorSanitizer, the end-to-end tests again on the
# release build, clang-tidy over the program's own code from the release build's compile_commands.json, and a
# bounded libFuzzer run over every parser of outside input; first, that every C++ file is formatted. The builds
# are the presets of CMakePresets.json.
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

# After the release build, so the headers uic and moc generate exist. The translation units are those of the
# program's own folders (build/'s moc and qrc sources left out; .clang-tidy's header filter leaves out the
# generated headers). The build's flags are GCC's, and clang does not know some of its warning options.
echo "== clang-tidy: the program's own code as .clang-tidy has it"
own=$(python3 - "$root" <<'PY' 2>"$logs/tidy"
import json, os, re, sys
root = os.path.realpath(sys.argv[1])
folders = {"app", "candidate", "core", "info", "markers", "pages", "platform", "resources", "shell", "tests",
           "tools", "update", "upgrade", "upgrader"}
names = set()
for entry in json.load(open(os.path.join(root, "build", "compile_commands.json"))):
    name = entry["file"]
    if not os.path.isabs(name):
        name = os.path.normpath(os.path.join(entry["directory"], name))
    if os.path.relpath(os.path.realpath(name), root).split(os.sep)[0] in folders:
        names.add(name)
if not names:
    sys.exit("no translation unit of the program's own folders in build/compile_commands.json")
print("^(" + "|".join(re.escape(n) for n in sorted(names)) + ")$")
PY
)
if [ -n "$own" ] &&
  run-clang-tidy -quiet -p "$root/build" -j "$jobs" -extra-arg=-Wno-unknown-warning-option "$own" >"$logs/tidy" 2>&1; then
  passed=$((passed + 1))
  echo "clean"
else
  sed 's/\x1b\[[0-9;]*m//g' "$logs/tidy" | grep -E -A3 '(error|warning): |Error|No such file' | head -n 60
  failed=$((failed + 1))
  status=1
fi

suite "fuzzing: HTTP, INI, Jet and connection string, text, addresses, markers" fuzz

echo
echo "$passed passed, $failed failed"
exit $status

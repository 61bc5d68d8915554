#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Spurlupe and its media library, and checks them: the
# sources' format, every test as built for users (warnings as errors), clang-tidy over our
# sources, every test again with AddressSanitizer and UndefinedBehaviorSanitizer, and the
# threaded code's tests with ThreadSanitizer. Each build, and how its tests run, is a preset in
# CMakePresets.json; each pass says how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)

beginn=$SECONDS
gedauert() {
  echo "== $1: $((SECONDS - beginn)) s =="
  beginn=$SECONDS
}

# The sources keep the project's clang-format style; a deviation fails before anything is built.
echo "== Format =="
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
gedauert "Format"

# Real-window tests need an X display; without one the suite runs under a virtual one. It never
# resets: Xvfb otherwise starts over whenever its last client leaves, and a test connecting in
# that moment finds no display.
mit_anzeige=()
[ -n "${DISPLAY:-}" ] || mit_anzeige=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")

# Configures, builds and tests the preset's build in build/PRESET.
pruefe() {
  local preset=$1 ordner=build/$1
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  if ! "${mit_anzeige[@]}" ctest --preset "$preset" -j "$jobs"; then
    # A CI log keeps only its end, far from where a failed test printed: say it again here.
    echo "== What the failed tests printed =="
    awk -F: 'NR == FNR { gescheitert[substr($0, index($0, ":") + 1)] = 1; next }
             /^[0-9]+\/[0-9]+ Testing: / { name = $0; sub(/^[^:]*: /, "", name); zeigen = name in gescheitert }
             zeigen' \
      "$ordner/Testing/Temporary/LastTestsFailed.log" "$ordner/Testing/Temporary/LastTest.log"
    return 1
  fi
}

echo "== Build as shipped =="
pruefe release
gedauert "Build as shipped"

# The checks in .clang-tidy over our own sources, with the compile commands of the build as
# shipped (which also made the window's generated headers they include).
echo "== clang-tidy =="
git ls-files -z 'src/*.cpp' 'medialib/*.cpp' |
  xargs -0 -P "$jobs" -n 4 clang-tidy -p build/release --quiet --header-filter="^$PWD/(src|medialib)/" 2>&1 |
  { grep -v '^[0-9]* warnings\? generated\.$' || true; }
gedauert "clang-tidy"

echo "== Build with AddressSanitizer and UndefinedBehaviorSanitizer =="
pruefe asan
gedauert "Build with AddressSanitizer and UndefinedBehaviorSanitizer"

# The library's scan with its stop and progress, the window's background work and the guard's
# signal handlers, each across threads; Qt and FFmpeg uninstrumented (tests/tsan.supp).
echo "== Build with ThreadSanitizer =="
pruefe tsan
gedauert "Build with ThreadSanitizer"

#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Spurlupe and its media library, and runs every test
# twice: as built for users, and built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)

# The sources keep the project's clang-format style; a deviation fails before anything is built.
echo "== Format =="
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

# Real-window tests need an X display; without one the suite runs under a virtual one.
mit_anzeige=()
[ -n "${DISPLAY:-}" ] || mit_anzeige=(xvfb-run -a -s "-screen 0 1280x1024x24")

pruefe() {
  local ordner=$1; shift
  cmake -S . -B "$ordner" "$@"
  cmake --build "$ordner" -j "$jobs"
  if ! "${mit_anzeige[@]}" ctest --test-dir "$ordner" --output-on-failure -j "$jobs"; then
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
pruefe build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== Build with AddressSanitizer and UndefinedBehaviorSanitizer =="
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
pruefe build/asan -DCMAKE_BUILD_TYPE=Debug -DSPURLUPE_SANITIZE=ON

#!/usr/bin/env bash
# Number Trail: set up, build, play and test.
#   ./build.sh play [numtrail options]   install what is missing, build the game (build/play), start it
#   ./build.sh test                      install what is missing, build, run every test, the browser's too (build/release, build/web)
#   ./build.sh test-asan | test-tsan     the same under AddressSanitizer+UBSan (GCC) / ThreadSanitizer
#   ./build.sh test-clang                the same built with clang under ASan+UBSan (CI's sanitizer run)
#   ./build.sh fuzz [SECONDS]            build the fuzzers (clang, in build/clang-san) and run them side by side, about SECONDS of a core each
#   ./build.sh bench                     build and run the benchmarks
#   ./build.sh bench-once                run each benchmark once, briefly (CI: none may rot)
#   ./build.sh web                       build the browser version into build/web/dist/
#   ./build.sh serve [PORT]              serve build/web/dist on localhost (default port 8080)
#   ./build.sh test-web                  the browser tests in Chromium, and the scenario tests on the wasm build
#   ./build.sh bench-web                 measure the browser version (first frame, paint cost, download size)
#   ./build.sh format-check              list the C++ files that differ from .clang-format; fail if any
#   ./build.sh test-arm64                cross-build for aarch64 and run the tests under qemu
#   ./build.sh goldens                   write the golden dumps anew (after a meant change)
# NUMTRAIL_WERROR=1 turns warnings into errors; NUMTRAIL_JUMBO=1 compiles the libraries and
# test programs in batches (NUMTRAIL_JUMBO_BATCH files, 0: each target whole). Each test command
# keeps ctest's output in build/PRESET/ctest.log.
set -euo pipefail
cd "$(dirname "$0")"

# What each command needs, by group: the game alone (play), its tests and
# benchmarks (test), clang for the clang sanitizer build and the fuzzers, the
# format check's clang-format, and a virtual display for the one benchmark
# that opens a window.
GAME_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev)
CLANG_PACKAGES=(clang libclang-rt-14-dev)
FORMAT_PACKAGES=(clang-format)
DISPLAY_PACKAGES=(xvfb xauth)
# CMAKE_GENERATOR=Ninja (CI's choice on a fresh clone) needs Ninja itself.
[ "${CMAKE_GENERATOR:-}" = Ninja ] && GAME_PACKAGES+=(ninja-build)

# Installs the named Debian packages that are not installed yet.
apt_install_missing() {  # package...
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

install_game() { apt_install_missing "${GAME_PACKAGES[@]}"; }
install_tests() { apt_install_missing "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"; }
install_clang() { apt_install_missing "${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${CLANG_PACKAGES[@]}"; }

# The aarch64 cross build: Debian's cross compiler, qemu user mode and the
# target's -dev packages from the arm64 architecture. libsdl2-mixer-dev:arm64
# resolves only with libjack-dev:arm64 named in the same command, so the whole
# list always goes in one install.
ARM64_PACKAGES=(g++-aarch64-linux-gnu qemu-user pkgconf:arm64
                libsdl2-dev:arm64 libsdl2-ttf-dev:arm64 libsdl2-image-dev:arm64 libsdl2-mixer-dev:arm64
                libjack-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64)

install_arm64() {
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  local added=""
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    echo "Adding the arm64 architecture to apt"
    $sudo dpkg --add-architecture arm64
    added=1
  fi
  local missing=()
  for p in "${ARM64_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && [ -z "$added" ] && return 0
  echo "Installing: ${ARM64_PACKAGES[*]}"
  $sudo apt-get update -qq
  # apt keeps a package of both architectures at one version, so this may
  # also upgrade some native packages to the current point release.
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${ARM64_PACKAGES[@]}"
}

jobs() { nproc 2>/dev/null || echo 2; }

# Every configure states the warning setting and the batch build, so a cache
# from an earlier run cannot keep them.
werror() { echo "-DNUMTRAIL_WERROR=$([ -n "${NUMTRAIL_WERROR:-}" ] && echo ON || echo OFF)"; }
# NUMTRAIL_JUMBO=1 compiles the libraries and the test programs in batches of
# NUMTRAIL_JUMBO_BATCH files (default 8; 0: each target whole), quicker; CI
# builds so. Unset or 0, every file on its own.
jumbo() { echo "-DNUMTRAIL_JUMBO=$([ "${NUMTRAIL_JUMBO:-0}" = 1 ] && echo ON || echo OFF)"; }
# NUMTRAIL_JUMBO_TESTS (default: NUMTRAIL_JUMBO) does the same for the test programs alone.
jumbo_tests() { echo "-DNUMTRAIL_JUMBO_TESTS=$([ "${NUMTRAIL_JUMBO_TESTS:-${NUMTRAIL_JUMBO:-0}}" = 1 ] && echo ON || echo OFF)"; }
batch() { echo "-DNUMTRAIL_JUMBO_BATCH=${NUMTRAIL_JUMBO_BATCH:-8}"; }

# The browser build: Debian's emscripten (its own SDL port is not used, so it
# needs nothing from the network), node for the tools and the tests, Debian's
# browsers for the browser tests.
# The other two engines of the browser tests: Firefox ESR (WebDriver BiDi) and
# WebKitGTK (its WebDriver, under a virtual X display).
# fonttools and python3-brotli cut the fonts to WOFF2; zopfli packs the icons.
WEB_PACKAGES=(emscripten fonttools python3-brotli zopfli chromium firefox-esr libwebkit2gtk-4.1-0 webkit2gtk-driver xvfb)

install_web() {
  local wanted=("${WEB_PACKAGES[@]}")
  command -v node >/dev/null || wanted+=(nodejs)
  command -v npm >/dev/null || wanted+=(npm)
  apt_install_missing "${wanted[@]}"
}

web_build() {
  install_web
  # The page's icons are drawn by the desktop's painter (tools/make_icons).
  install_tests
  configure release
  cmake --build --preset release -j "$(jobs)" --target make_icons
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release "$(werror)" "$(jumbo)" "$(jumbo_tests)" "$(batch)" \
    -DNUMTRAIL_ICON_TOOL="$PWD/build/release/make_icons" >/dev/null
  cmake --build build/web -j "$(jobs)"
}

web_test_deps() {
  # playwright-core and puppeteer-core (pinned in the lock); they drive the
  # system's browsers and never download one.
  [ -d tests/web/node_modules/playwright-core ] && [ -d tests/web/node_modules/puppeteer-core ] ||
    (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund)
}

# The browser build and its tests; the desktop's release build must be there
# (its tests run the wasm build, and its shot is what the page is compared with).
# The scenario tests run again through the wasm build's command line under
# node: the labels whose tests start the game. The folder lock is the
# desktop's (the page keeps its store in localStorage), and node's file layer
# does not hold it; shots are the desktop painter's.
WASM_LABELS='^(app|autoplay)$'
WASM_SKIP='^(Store\.OneGameAtATimePerDataFolder|ButtonContrast\..*|CoinPill\.BalanceFitsBetweenCoinAndLabel|FeedbackFrames\..*)$'
# A browser test that hangs fails instead of holding the run.
BROWSER_TEST_TIMEOUT_MS=${BROWSER_TEST_TIMEOUT_MS:-300000}

wasm_tests() {
  # Each test that starts the wasm build notes it in wasm-runs.txt (CI checks it).
  rm -f build/web/wasm-runs.txt
  NUMTRAIL_RUN="node $PWD/build/web/numtrail_cli.js" NUMTRAIL_RUN_LOG="$PWD/build/web/wasm-runs.txt" \
    ctest --preset release -j "$(jobs)" -L "$WASM_LABELS" -E "$WASM_SKIP" 2>&1 | tee build/web/ctest.log
}

# node's test runner over tests/web/, one file per browser or more. It runs in
# a session of its own, whose leftovers (a browser, a driver, a display
# server) are ended with it, and writes to a file rather than a pipe that a
# leftover could hold open.
browser_tests() {
  local log=build/web/browser.log rc=0 concurrency=()
  # Test files one a core: node's own default leaves one core out, which on
  # two cores runs them one after another.
  node --help | grep -q -- --test-concurrency && concurrency=(--test-concurrency="$(jobs)")
  setsid node --test "${concurrency[@]}" --test-timeout="$BROWSER_TEST_TIMEOUT_MS" tests/web/ > "$log" 2>&1 < /dev/null &
  local pid=$!
  tail -n +1 -f --pid="$pid" "$log" &
  local tailer=$!
  wait "$pid" || rc=$?
  wait "$tailer" || true
  kill -- "-$pid" 2>/dev/null || true
  return "$rc"
}

web_tests() {
  web_build
  web_test_deps
  wasm_tests
  browser_tests
}

configure() {  # preset [extra cmake args]
  local preset=$1
  shift
  cmake --preset "$preset" "$(werror)" "$(jumbo)" "$(jumbo_tests)" "$(batch)" "$@" >/dev/null
}

build() {  # preset [extra cmake args]
  configure "$@"
  cmake --build --preset "$1" -j "$(jobs)"
}

run_tests() {  # preset [ctest args]
  local preset=$1
  shift
  ctest --preset "$preset" -j "$(jobs)" "$@" 2>&1 | tee "build/$preset/ctest.log"
}

# The fuzzers are built in the clang sanitizer tree (the game's libraries
# there carry libFuzzer's coverage too).
FUZZ_TARGETS=$(for f in fuzz/*.cpp; do n=${f##*/}; echo "fuzz_${n%.cpp}"; done)

# One fuzzer for a while, from its corpus (fuzz/corpus/NAME) and what earlier
# runs found; its run log goes to build/clang-san/NAME.log.
fuzz_one() {  # name seconds
  local name=$1 secs=$2
  local corpora=("build/clang-san/corpus-$name")
  mkdir -p "${corpora[0]}"
  [ -d "fuzz/corpus/${name#fuzz_}" ] && corpora+=("fuzz/corpus/${name#fuzz_}")
  "build/clang-san/$name" -max_total_time="$secs" -print_final_stats=1 "${corpora[@]}" > "build/clang-san/$name.log" 2>&1
}

# Every fuzzer at once, each given about SECONDS of a core: with more fuzzers
# than cores they share them for longer (a last round of one fuzzer would
# leave the other cores idle); any fuzzer's failure fails the run, after all
# have had their time.
fuzz_all() {  # seconds
  local secs=$1 names=() pids=() failed=() i
  [ -z "$FUZZ_TARGETS" ] || mapfile -t names <<< "$FUZZ_TARGETS"
  if [ ${#names[@]} -eq 0 ]; then
    echo "fuzz: no fuzzer in fuzz/" >&2
    return 1
  fi
  local cores wall
  cores=$(jobs)
  wall=$secs
  [ "${#names[@]}" -le "$cores" ] || wall=$(((secs * ${#names[@]} + cores - 1) / cores))
  for name in "${names[@]}"; do
    echo "== $name for ${wall}s"
    fuzz_one "$name" "$wall" &
    pids+=($!)
  done
  for ((i = 0; i < ${#pids[@]}; i++)); do
    wait "${pids[i]}" || failed+=("${names[i]}")
  done
  for name in "${names[@]}"; do
    echo "== $name"
    grep -E '^stat::(number_of_executed_units|peak_rss_mb)|ERROR|SUMMARY|check failed|Test unit written|^artifact' \
      "build/clang-san/$name.log" || true
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: failed: ${failed[*]} (their logs: build/clang-san/NAME.log)" >&2
    return 1
  fi
  echo "fuzz: ${#names[@]} fuzzers side by side for ${wall} s on ${cores} cores (about ${secs} s of a core each)"
}

# Each benchmark once, briefly: a benchmark that no longer builds, crashes or
# reports an error fails; the figures mean nothing. The window benchmark runs
# on a virtual display when there is none, and starts each program once
# (NUMTRAIL_BENCH_ONCE). The play sessions of 100 levels and more only repeat
# the one of 10.
BENCH_ONCE_FILTER='-BM_PlaySession/[0-9][0-9][0-9]'

bench_once() {
  local ran=0 out=build/release/bench-once
  mkdir -p "$out"
  local display=()
  [ -n "${DISPLAY:-}" ] || display=(xvfb-run -a -s "-screen 0 1280x1024x24")
  for b in build/release/bench_*; do
    [ -x "$b" ] || continue
    local name=${b##*/}
    echo "== $name"
    NUMTRAIL_BENCH_ONCE=1 "${display[@]}" "$b" --benchmark_min_time=0.001 --benchmark_filter="$BENCH_ONCE_FILTER" --benchmark_format=console \
      --benchmark_out="$out/$name.json" --benchmark_out_format=json
    if grep -q '"error_occurred": true' "$out/$name.json"; then
      echo "bench: $name reported an error:" >&2
      grep '"error_message"' "$out/$name.json" | sort -u >&2
      return 1
    fi
    ran=$((ran + 1))
  done
  if [ "$ran" -eq 0 ]; then
    echo "bench: no benchmark was built in build/release (is NUMTRAIL_BENCH off?)" >&2
    return 1
  fi
  echo "bench: $ran benchmark programs ran once each"
}

cmd=${1:-}
[ $# -gt 0 ] && shift
case "$cmd" in
  play)
    install_game
    build play
    exec ./build/play/numtrail "$@"
    ;;
  test)
    install_tests
    build release
    run_tests release
    # NUMTRAIL_WEB=0 leaves out the browser build and its tests.
    [ "${NUMTRAIL_WEB:-1}" = 0 ] || web_tests
    ;;
  test-asan)
    install_tests
    build asan
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests asan
    ;;
  test-clang)
    install_clang
    build clang-san
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests clang-san
    ;;
  test-tsan)
    # The code with threads of its own runs under TSan: the ad hand-over
    # tests (and the binary they drive) and the front end's (the painter's
    # rasterising helpers among them). Only what they need is built.
    install_tests
    configure tsan
    cmake --build --preset tsan -j "$(jobs)" --target numtrail test_ads test_frontend
    TSAN_OPTIONS="halt_on_error=1" run_tests tsan -L "${TSAN_LABELS:-^(ads|frontend)$}"
    ;;
  fuzz)
    install_clang
    configure clang-san
    # shellcheck disable=SC2086  # a list of target names
    cmake --build --preset clang-san -j "$(jobs)" --target $FUZZ_TARGETS
    secs=${1:-30}
    fuzz_all "$secs"
    ;;
  bench)
    install_tests
    build release
    ran=0
    for b in build/release/bench_*; do
      [ -x "$b" ] || continue
      "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
      ran=$((ran + 1))
    done
    if [ "$ran" -eq 0 ]; then
      echo "bench: no benchmark was built in build/release (is NUMTRAIL_BENCH off?)" >&2
      exit 1
    fi
    ;;
  bench-once)
    install_tests
    apt_install_missing "${DISPLAY_PACKAGES[@]}"
    build release
    bench_once
    ;;
  format-check)
    apt_install_missing "${FORMAT_PACKAGES[@]}"
    bad=$(git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 | sed -n 's/^\([^: ]*\):[0-9]*:[0-9]*: .*clang-format-violations.*/\1/p' | sort -u)
    if [ -n "$bad" ]; then
      echo "These files differ from .clang-format (clang-format -i FILE):" >&2
      echo "$bad" >&2
      exit 1
    fi
    echo "format: every C++ file matches .clang-format"
    ;;
  web)
    web_build
    echo "The page is in build/web/dist/ (./build.sh serve to play it)."
    ;;
  serve)
    [ -f build/web/dist/index.html ] || web_build
    exec node frontend/web/serve.mjs build/web/dist "${1:-8080}"
    ;;
  test-web)
    install_tests
    build release
    web_tests
    ;;
  bench-web)
    web_build
    web_test_deps
    node tests/web/bench_web.mjs
    ;;
  test-arm64)
    # ARM64_TARGETS (build targets) with ARM64_LABELS / ARM64_EXCLUDE (ctest -L / -E
    # regexes) run a subset, as CI does; NUMTRAIL_FP_CONTRACT=fast builds with fused
    # multiply-adds (the golden tests then fail).
    apt_install_missing "${GAME_PACKAGES[@]}"
    install_arm64
    t0=$SECONDS
    cmake --preset arm64 -DNUMTRAIL_TESTS=ON -DNUMTRAIL_BENCH=OFF -DNUMTRAIL_FP_CONTRACT="${NUMTRAIL_FP_CONTRACT:-off}" \
      "$(werror)" "$(jumbo)" "$(jumbo_tests)" "$(batch)" >/dev/null
    # shellcheck disable=SC2086  # a list of target names
    cmake --build --preset arm64 -j "$(jobs)" ${ARM64_TARGETS:+--target $ARM64_TARGETS}
    t1=$SECONDS
    run_tests arm64 ${ARM64_LABELS:+-L "$ARM64_LABELS"} ${ARM64_EXCLUDE:+-E "$ARM64_EXCLUDE"}
    echo "arm64: build $((t1 - t0)) s, tests $((SECONDS - t1)) s"
    ;;
  goldens)
    # The golden tests write what they see instead of comparing it.
    install_tests
    cmake --preset release -DNUMTRAIL_TESTS=ON -DNUMTRAIL_FP_CONTRACT=off >/dev/null
    cmake --build --preset release -j "$(jobs)" --target numtrail test_golden
    NUMTRAIL_WRITE_GOLDENS=1 ./build/release/test_golden --gtest_brief=1
    git status --short tests/golden 2>/dev/null || true
    ;;
  *)
    sed -n '/^#   /p' "$0"
    exit 2
    ;;
esac

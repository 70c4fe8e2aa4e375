#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of their own, then runs each
# for SECONDS (default 60) on its seeds and the corpus kept from earlier runs.
# Fails when a target finds a crash or a broken invariant; the input that
# broke it is left in <build folder>/artifacts.
#
#   scripts/run-fuzzers.sh [SECONDS]
#
# LD_FUZZ_BUILD_DIR picks the build folder (default build-fuzz); LD_FUZZ_JOBS
# the build's parallel jobs (default 2); LD_FUZZ_SANITIZERS the sanitizers
# (default address,undefined; empty for long runs that check the invariants
# alone, several times faster).
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LD_FUZZ_BUILD_DIR:-$root/build-fuzz}
targets=(ProfileFileFuzzer SettingsDocumentFuzzer UploadExchangeFuzzer)

# clang and its libFuzzer runtime; installed here on Debian when run as root,
# as scripts/setup-debian.sh does for the rest.
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
  else
    echo "run-fuzzers: clang++ with its libFuzzer runtime is needed (Debian: apt-get install clang libclang-rt-14-dev)" >&2
    exit 1
  fi
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DLD_FUZZ=ON \
  -DLD_SANITIZE="${LD_FUZZ_SANITIZERS-address,undefined}" \
  -DLD_BUILD_TESTS=OFF -DLD_BUILD_BENCHMARKS=OFF -DLD_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build" -j"${LD_FUZZ_JOBS:-2}" --target fuzzers

mkdir -p "$build/artifacts"
failed=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  args=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-")
  [ -f "$root/fuzz/$target.dict" ] && args+=(-dict="$root/fuzz/$target.dict")
  dirs=("$corpus")
  [ -d "$root/fuzz/seeds/$target" ] && dirs+=("$root/fuzz/seeds/$target")
  echo "== $target: ${seconds} s"
  if "$build/fuzz/$target" "${args[@]}" "${dirs[@]}" >"$build/$target.log" 2>&1; then
    runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$' || echo "?")
    echo "   passed: $runs runs"
  else
    echo "   FAILED; the end of $build/$target.log:" >&2
    tail -n 30 "$build/$target.log" >&2
    failed+=("$target")
  fi
done
if ((${#failed[@]})); then
  echo "run-fuzzers: failed: ${failed[*]}" >&2
  exit 1
fi

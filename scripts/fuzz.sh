#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ (or $VELLUMO_FUZZ_BUILD) and runs each for
# the given number of seconds (default 30), all at once. Fails on any finding; the input
# that shows it is kept as build-fuzz/run/<target>/crash-* (or leak-, timeout-, oom-).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build=${VELLUMO_FUZZ_BUILD:-$top/build-fuzz}

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
if ! command -v clang++ >/dev/null || ! clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  echo "Fuzz targets skipped: clang with libFuzzer is not installed (scripts/install-deps.sh installs it)."
  exit 0
fi

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELLUMO_FUZZ=ON -DVELLUMO_SANITIZE=ON >/dev/null
cmake --build "$build" --target vellumo_fuzz -j"$(nproc)"

targets=(ftp_listing_fuzz secure_listing_fuzz ini_fuzz decrypt_fuzz path_mapper_fuzz command_text_fuzz)
# The targets load no Qt: a leak is a finding here.
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
declare -A pids
for target in "${targets[@]}"; do
  run="$build/run/$target"
  rm -rf "$run"
  mkdir -p "$run/corpus"
  # New inputs go to the run's own corpus; the seeds in the repository stay as they are.
  (cd "$run" && exec "$build/fuzz/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -max_len=16384 -print_final_stats=1 -dict="$top/tests/fuzz/$target.dict" -artifact_prefix="$run/" \
    "$run/corpus" "$top/tests/fuzz/corpus/$target" >"$run/log" 2>&1) &
  pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
  run="$build/run/$target"
  if wait "${pids[$target]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$run/log")
    coverage=$(grep -o 'cov: [0-9]*' "$run/log" | tail -1)
    echo "$target: ${runs:-?} runs in ${seconds} s, ${coverage:-cov: ?}, no finding"
  else
    failed=1
    echo "$target: FINDING" >&2
    tail -n 40 "$run/log" >&2
    ls "$run" | grep -E '^(crash|leak|timeout|oom|slow-unit)-' | sed "s|^|  input: $run/|" >&2 || true
  fi
done
exit $failed

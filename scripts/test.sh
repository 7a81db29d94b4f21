#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test headless twice: a plain build in
# build-tests/ and an AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/; last,
# a short bounded run of each fuzz target, built with clang in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$(mktemp -d)"
chmod 700 "$XDG_RUNTIME_DIR"
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
jobs="$(nproc)"

cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-tests -j"$jobs"
(cd build-tests && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVRK_SANITIZE=ON -DVRK_BUILD_BENCH=OFF
cmake --build build-asan -j"$jobs"
(cd build-asan && ctest --output-on-failure -j"$jobs")

# The libFuzzer targets (clang), each for a bounded number of runs from a fixed seed.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DVRK_BUILD_FUZZ=ON \
    -DVRK_BUILD_TESTS=OFF -DVRK_BUILD_BENCH=OFF
cmake --build build-fuzz -j"$jobs" --target fuzzers
for fuzzer in $(find build-fuzz/tests/fuzz -maxdepth 1 -type f -executable -name 'fuzz_*' | sort); do
    log="$fuzzer.log"
    if "$fuzzer" -runs=100000 -max_len=128 -seed=1 -artifact_prefix=build-fuzz/ >"$log" 2>&1; then
        echo "$(basename "$fuzzer"): $(grep -E '^Done' "$log")"
    else
        tail -n 40 "$log"
        echo "$(basename "$fuzzer"): FAILED"
        exit 1
    fi
done

#!/bin/sh
# Builds one libFuzzer target with clang (the main build may use another compiler) and runs it for
# a few seconds from a seed corpus. Exits 77 (skipped) when clang or its fuzzer run-time is absent.
#   run-fuzz.sh WORK_DIR SECONDS SEED_DIR SOURCE... -- CLANG_FLAGS...
set -eu
work=$1 seconds=$2 seeds=$3
shift 3
sources=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do sources="$sources $1"; shift; done
[ $# -gt 0 ] && shift
clang=$(command -v clang++ || command -v clang++-14 || true)
if [ -z "$clang" ]; then
  echo "clang++ not found: fuzz target skipped"
  exit 77
fi
mkdir -p "$work/corpus"
# shellcheck disable=SC2086
if ! "$clang" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined "$@" $sources -o "$work/fuzzer"; then
  if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
      "$clang" -x c++ -fsanitize=fuzzer - -o "$work/probe" 2>/dev/null; then
    echo "clang's fuzzer run-time is missing: fuzz target skipped"
    exit 77
  fi
  exit 1
fi
"$work/fuzzer" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=512 -print_final_stats=1 \
  "$work/corpus" "$seeds"

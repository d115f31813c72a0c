#!/bin/sh
# Builds one libFuzzer target with clang (the main build may use another compiler) and runs it for
# a few seconds from a seed corpus. Exits 77 (skipped) when clang or its fuzzer run-time is absent;
# a finding exits 1 (libFuzzer's own code for it is 77, which would read as a skip).
#   run-fuzz.sh WORK_DIR SECONDS SEED_DIR SOURCE... -- CLANG_FLAGS...
# PASO_FUZZ_MAX_LEN caps the inputs (4096 by default).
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
# Libraries among the flags must come after the sources. Undefined behaviour fails the run too.
# shellcheck disable=SC2086
if ! "$clang" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined $sources "$@" -o "$work/fuzzer"; then
  if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
      "$clang" -x c++ -fsanitize=fuzzer - -o "$work/probe" 2>/dev/null; then
    echo "clang's fuzzer run-time is missing: fuzz target skipped"
    exit 77
  fi
  exit 1
fi
"$work/fuzzer" -error_exitcode=1 -timeout_exitcode=1 -artifact_prefix="$work/" -max_total_time="$seconds" -max_len="${PASO_FUZZ_MAX_LEN:-4096}" -rss_limit_mb=512 -print_final_stats=1 \
  "$work/corpus" "$seeds"

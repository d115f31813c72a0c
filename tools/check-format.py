#!/usr/bin/env python3
"""Fails, naming each file, when a C++ source or header differs from the repo's .clang-format.

Every .cpp and .h under src, server, tests, bench and tools is checked, so a file added later
passes only once it is formatted: run clang-format -i on the files named.
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FOLDERS = ["src", "server", "tests", "bench", "tools"]
# The formatting differs between clang-format versions; the tree is formatted with Debian 12's.
FORMATTER = shutil.which("clang-format-14") or shutil.which("clang-format")
BATCH = 40


def sources():
    for folder in FOLDERS:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix in (".cpp", ".h") and path.is_file():
                yield path.relative_to(ROOT).as_posix()


def unformatted(batch):
    run = subprocess.run([FORMATTER, "--dry-run", "-Werror", *batch], cwd=ROOT, capture_output=True, text=True)
    named = set(re.findall(r"^(.+?):\d+:\d+: (?:error|warning):", run.stderr, re.MULTILINE))
    if run.returncode != 0 and not named:
        sys.exit(f"{FORMATTER} failed: {run.stderr.strip()}")
    return named


def main():
    if not FORMATTER:
        sys.exit("clang-format-14 is missing (deps/debian-packages.txt lists it)")
    files = list(sources())
    batches = [files[i : i + BATCH] for i in range(0, len(files), BATCH)]
    jobs = int(os.environ.get("PASO_JOBS", os.cpu_count() or 2))
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        bad = sorted(set().union(*pool.map(unformatted, batches)))
    for name in bad:
        print(f"not formatted: {name}  (run: clang-format -i {name})")
    if bad:
        return 1
    print(f"{len(files)} files formatted")
    return 0


if __name__ == "__main__":
    sys.exit(main())

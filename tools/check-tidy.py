#!/usr/bin/env python3
"""Runs clang-tidy (the repo's .clang-tidy) over the sources in src/ and server/; fails on a finding.

    tools/check-tidy.py BUILD_DIR     the build folder with compile_commands.json, after a build

A translation unit is checked again only when something that can change its findings changed: its
compile command (less outputs, optimisation and sanitizer flags), its own text, the text of every
project header it includes (as the build recorded them), the headers of libraries it includes (by
size and time), .clang-tidy or clang-tidy itself. The results are kept under $XDG_CACHE_HOME/paso-tidy (~/.cache/paso-tidy), keyed by all of
these, so every build folder and checkout on the machine shares them; a run after a small change
checks only the units that change reaches.
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FOLDERS = ("src/", "server/")
TIDY = shutil.which("clang-tidy-14") or shutil.which("clang-tidy")
# Entries unused this long are dropped.
KEEP_SECONDS = 14 * 24 * 3600


def cache_folder():
    base = os.environ.get("XDG_CACHE_HOME") or str(Path.home() / ".cache")
    folder = Path(base) / "paso-tidy"
    folder.mkdir(parents=True, exist_ok=True)
    return folder


def relative(path):
    """A path inside the checkout relative to it, so that keys hold across checkouts."""
    text = str(path)
    root = str(ROOT) + "/"
    return text[len(root) :] if text.startswith(root) else text


def build_dependencies(build_dir):
    """Every object's included files as the build recorded them (ninja keeps them in its log)."""
    run = subprocess.run(["ninja", "-C", str(build_dir), "-t", "deps"], capture_output=True, text=True)
    deps, current = {}, None
    for line in run.stdout.splitlines():
        if line and not line.startswith(" "):
            current = line.split(":", 1)[0] if "(VALID)" in line else None
            if current:
                deps[current] = []
        elif current and line.strip():
            deps[current].append(line.strip())
    return deps


def output_of(entry):
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    return args[args.index("-o") + 1] if "-o" in args else None


def analysed_flags(entry):
    """The compile command without what cannot change a finding (outputs, optimisation, debug
    information, sanitizers and their warnings), so that the presets share their results."""
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    kept, skip = [], False
    for arg in args[1:]:
        if skip:
            skip = False
        elif arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif arg in ("-MD", "-MMD", "-c", "-g", "-fno-omit-frame-pointer") or arg.startswith(("-O", "-fsanitize", "-fno-sanitize")):
            pass
        elif arg == "-Wno-tsan":
            pass  # GCC's own warning about ThreadSanitizer, which clang does not know and -Werror makes fatal
        elif not arg.endswith(("ccache", "c++", "g++")):
            kept.append(arg)
    return kept


class Hasher:
    def __init__(self, build_dir):
        self.build_dir = str(Path(build_dir).resolve()) + "/"
        self.deps = build_dependencies(build_dir)
        self.seen = {}
        digest = hashlib.sha256()
        digest.update(subprocess.run([TIDY, "--version"], capture_output=True, text=True).stdout.encode())
        digest.update((ROOT / ".clang-tidy").read_bytes())
        self.base = digest.hexdigest()

    def file(self, path):
        if path not in self.seen:
            p = Path(path)
            try:
                if str(p.resolve()).startswith(str(ROOT) + "/") and not str(p.resolve()).startswith(
                    self.build_dir
                ):
                    self.seen[path] = hashlib.sha256(p.read_bytes()).hexdigest()
                else:
                    st = p.stat()
                    self.seen[path] = f"{st.st_size}:{st.st_mtime_ns}"
            except OSError:
                self.seen[path] = "missing"
        return self.seen[path]

    def key(self, entry):
        deps = self.deps.get(output_of(entry) or "")
        if deps is None:
            return None  # not built yet: checked every time until it is
        digest = hashlib.sha256(self.base.encode())
        digest.update(" ".join(analysed_flags(entry)).replace(str(ROOT) + "/", "").replace(self.build_dir, "").encode())
        source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        digest.update(relative(source).encode() + self.file(source).encode())
        for dep in deps:
            full = os.path.normpath(os.path.join(entry["directory"], dep))
            digest.update(relative(full).encode() + self.file(full).encode())
        return digest.hexdigest()


def tidy(build_dir, source):
    run = subprocess.run(
        [TIDY, "-p", str(build_dir), "--quiet", source], cwd=ROOT, capture_output=True, text=True
    )
    findings = [
        line.replace(str(ROOT) + "/", "")
        for line in run.stdout.splitlines()
        if re.search(r": (warning|error): ", line)
    ]
    if run.returncode != 0 and not findings:
        findings = [f"{relative(source)}: clang-tidy failed: {run.stderr.strip()[:2000]}"]
    return findings


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    if not TIDY:
        sys.exit("clang-tidy-14 is missing (deps/debian-packages.txt lists it)")
    build_dir = Path(sys.argv[1]).resolve()
    entries = json.loads((build_dir / "compile_commands.json").read_text())
    units = [e for e in entries if relative(Path(e["directory"], e["file"])).startswith(FOLDERS)]
    cache = cache_folder()
    hasher = Hasher(build_dir)
    started = time.monotonic()
    results = {}
    todo = []
    for entry in units:
        source = str(Path(entry["directory"], entry["file"]))
        key = hasher.key(entry)
        stored = cache / key if key else None
        if stored and stored.exists():
            results[source] = json.loads(stored.read_text())
            os.utime(stored)
        else:
            todo.append((source, stored))
    jobs = int(os.environ.get("PASO_JOBS", os.cpu_count() or 2))
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        for (source, stored), findings in zip(todo, pool.map(lambda t: tidy(build_dir, t[0]), todo)):
            results[source] = findings
            if stored:
                stored.write_text(json.dumps(findings))
    now = time.time()
    for old in cache.iterdir():
        try:
            if now - old.stat().st_mtime > KEEP_SECONDS:
                old.unlink()
        except OSError:
            pass
    # A header's finding shows in every unit that includes it: once is enough.
    findings = sorted({line for lines in results.values() for line in lines})
    for line in findings:
        print(line)
    took = time.monotonic() - started
    print(f"clang-tidy: {len(units)} units, {len(todo)} checked now, {len(units) - len(todo)} unchanged, {took:.1f} s")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())

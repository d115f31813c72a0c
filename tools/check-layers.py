#!/usr/bin/env python3
"""Fails, naming the include, when a source in src/ breaks the layers or folders include each other.

The layers, top to bottom: src/app, src/scenes, the subsystem folders (every other folder of src/),
src/platform. An include may point down or sideways, never up; the engine layer includes only
itself. Between folders (the engine's own folders count one by one) includes form no cycle. The
backend in server/ includes nothing of the game.
"""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
SERVER = ROOT / "server"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
LAYERS = {"platform": 0, "scenes": 2, "app": 3}
SUBSYSTEM = 1
LAYER_NAMES = {0: "the engine layer", 1: "a subsystem", 2: "the scenes", 3: "the app"}


def layer(top):
    return LAYERS.get(top, SUBSYSTEM)


def folder(parts):
    """The folder an include belongs to: the engine's own folders count one by one."""
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]


def sources(base):
    for path in sorted(base.rglob("*")):
        if path.suffix in (".cpp", ".h") and path.is_file():
            yield path


def includes(path):
    text = path.read_text(encoding="utf-8", errors="replace")
    for match in INCLUDE.finditer(text):
        line = text.count("\n", 0, match.start()) + 1
        yield line, match.group(1)


def components(edges):
    """The strongly connected parts of the folder graph with more than one folder (Tarjan)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(edges.get(node, {})):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            part = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                part.append(top)
                if top == node:
                    break
            if len(part) > 1:
                found.append(set(part))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return found


def cycle_in(part, edges):
    """A shortest cycle through the part's first folder, staying inside the part."""
    start = min(part)
    paths = {start: [start]}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for nxt in sorted(edges.get(node, {})):
            if nxt == start:
                return paths[node] + [start]
            if nxt in part and nxt not in paths:
                paths[nxt] = paths[node] + [nxt]
                queue.append(nxt)
    return [start]


def main():
    top_folders = {p.name for p in SRC.iterdir() if p.is_dir()}
    errors = []
    # edges[a][b]: one include of folder b from folder a, for the message.
    edges = {}
    for path in sources(SRC):
        rel = path.relative_to(SRC)
        if len(rel.parts) < 2:
            continue
        own_top, own = rel.parts[0], folder(rel.parts)
        for line, target in includes(path):
            parts = Path(target).parts
            if len(parts) < 2 or parts[0] not in top_folders:
                continue  # the folder's own header or a library's
            where = f"src/{rel.as_posix()}:{line}: #include \"{target}\""
            other_top, other = parts[0], folder(parts)
            if layer(other_top) > layer(own_top):
                errors.append(
                    f"{where}: {LAYER_NAMES[layer(own_top)]} ({own_top}) may not include "
                    f"{LAYER_NAMES[layer(other_top)]} ({other_top}); includes point down: "
                    "app -> scenes -> subsystems -> platform"
                )
            if other != own:
                edges.setdefault(own, {}).setdefault(other, where)
    for part in components(edges):
        cycle = cycle_in(part, edges)
        errors.append("folders include each other: " + " -> ".join(cycle))
        errors.extend(f"  {edges[a][b]}" for a, b in zip(cycle, cycle[1:]))
    if SERVER.is_dir():
        for path in sources(SERVER):
            for line, target in includes(path):
                parts = Path(target).parts
                if len(parts) > 1 and parts[0] in top_folders and not (SERVER / parts[0]).is_dir():
                    errors.append(
                        f"{path.relative_to(ROOT).as_posix()}:{line}: #include \"{target}\": "
                        "the backend shares no code with the game"
                    )
    for error in errors:
        print(error)
    if errors:
        return 1
    print(f"layers hold: {len(edges)} folders, {sum(len(v) for v in edges.values())} edges between them, no cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())

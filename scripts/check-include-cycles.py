#!/usr/bin/env python3
"""Fails when the folders' includes form a cycle.

Every #include "folder/.../file.h" of a source file is an edge from the
file's folder to the included file's folder. The graph of folders must have
no cycle, and neither may the graph of layers (the first two parts of a
product folder: platform/kernel, editor/core, viewer/decoders, ...). The
product never includes the tests, benchmarks or fuzzers.
Usage: scripts/check-include-cycles.py [ROOT]
"""
import os
import re
import sys
from collections import defaultdict

PRODUCT = ("platform", "editor", "viewer", "common", "tools", "outside")
CHECKS = ("tests", "bench", "fuzz")
SOURCES = (".h", ".hpp", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def folder(path, parts=None):
    dirs = path.split("/")[:-1]
    return "/".join(dirs if parts is None else dirs[:parts])


def includes(root):
    """(including file, included path) for every quoted include of a top folder."""
    for top in PRODUCT + CHECKS:
        for here, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.relpath(os.path.join(here, name), root)
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for line in f:
                        m = INCLUDE.match(line)
                        if m and m.group(1).split("/")[0] in PRODUCT + CHECKS:
                            yield path, m.group(1)


def cycles(edges):
    """The strongly connected parts with more than one node (Tarjan)."""
    index, low, stack, on, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    sys.setrecursionlimit(100000)
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


def report(title, edges, example):
    bad = cycles(edges)
    for part in bad:
        print(f"include cycle between {title}: {' '.join(part)}", file=sys.stderr)
        members = set(part)
        for a in part:
            for b in sorted(edges[a] & members):
                print(f"    {example[(a, b)]}", file=sys.stderr)
    return not bad


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    folders, layers = defaultdict(set), defaultdict(set)
    example = {}
    ok = True
    for path, included in includes(root):
        a, b = folder(path), folder(included)
        if path.split("/")[0] in PRODUCT and included.split("/")[0] in CHECKS:
            print(f"product includes test code: {path} -> {included}", file=sys.stderr)
            ok = False
        if a != b:
            folders[a].add(b)
            example.setdefault((a, b), f"{path} -> {included}")
        if path.split("/")[0] in PRODUCT and included.split("/")[0] in PRODUCT:
            la, lb = folder(path, 2), folder(included, 2)
            if la != lb:
                layers[la].add(lb)
                example.setdefault((la, lb), f"{path} -> {included}")
    ok = report("folders", folders, example) and ok
    ok = report("layers", layers, example) and ok
    if ok:
        print(f"include check: no cycle between {len(folders)} folders")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Fails when the layers of the source tree are not what the build expects.

Every #include "folder/.../file.h" of a source file is an edge from the
file's folder to the included file's folder. The graph of folders must have
no cycle, and neither may the graph of layers (the first two parts of a
product folder: platform/kernel, editor/core, viewer/decoders, ...). The
product never includes the tests, benchmarks or fuzzers.

A missing piece must fail the configure, not drop what depends on it: no
build file asks whether a target exists (if(TARGET ...)) and no source asks
whether a header exists (__has_include).
Usage: scripts/check-structure.py [ROOT]
"""
import os
import re
import sys
from collections import defaultdict

PRODUCT = ("platform", "editor", "viewer", "common", "tools", "outside")
CHECKS = ("tests", "bench", "fuzz")
SOURCES = (".h", ".hpp", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
TARGET_TEST = re.compile(r"\bif\s*\((?:[^)]*\s)?TARGET\s", re.IGNORECASE)
HEADER_TEST = re.compile(r"__has_include")
BUILD_FILES = ("CMakeLists.txt",)
BUILD_ENDINGS = (".cmake",)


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


def guards(root):
    """Lines that make a piece optional: `path:line: text`."""
    found = []
    for top in ("cmake",) + PRODUCT + CHECKS:
        for here, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                build = name in BUILD_FILES or name.endswith(BUILD_ENDINGS)
                if not build and not name.endswith(SOURCES):
                    continue
                path = os.path.relpath(os.path.join(here, name), root)
                pattern = TARGET_TEST if build else HEADER_TEST
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        if pattern.search(line.split("#")[0] if build else line):
                            found.append(f"{path}:{number}: {line.strip()}")
    top_level = os.path.join(root, "CMakeLists.txt")
    with open(top_level, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if TARGET_TEST.search(line.split("#")[0]):
                found.append(f"CMakeLists.txt:{number}: {line.strip()}")
    return found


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
    for line in guards(root):
        print(f"a piece made optional (a missing one must fail the configure): {line}", file=sys.stderr)
        ok = False
    if ok:
        print(f"structure check: no include cycle between {len(folders)} folders, no optional pieces")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())

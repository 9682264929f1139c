#!/usr/bin/env python3
"""Checks the include graph between the folders of src/ against the arrows
that docs/architecture.md declares. The public headers, include/mochila/,
are one more folder, "mochila", which may include nothing but itself (and the
standard library), so that they compile alone where they are installed.

The document holds, after a line "<!-- arrows -->", an indented block with
one line per folder, "folder -> other other ...", naming every folder its
files may include from (none after the arrow for a folder at the bottom).
This fails, naming each fault, when:

- a folder of src/ has no line, or a line names a folder src/ does not have;
- a file includes from a folder its own does not point to (an undeclared
  arrow), or a declared arrow is used by no file (the picture would lie);
- the declared arrows make a cycle.

    python3 scripts/check_layers.py [ROOT]      (default: the repository)
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/[^"]+"', re.M)


def declared_arrows(doc):
    """{folder: set of folders} from the block after <!-- arrows -->."""
    lines = open(doc, encoding="utf-8").read().split("\n")
    try:
        start = lines.index("<!-- arrows -->") + 1
    except ValueError:
        sys.exit(f"{doc}: no <!-- arrows --> block")
    arrows = {}
    for line in lines[start:]:
        if not line.strip():
            if arrows:
                break
            continue
        if not line.startswith("    "):
            break
        left, arrow, right = line.strip().partition("->")
        if not arrow:
            sys.exit(f"{doc}: not an arrow line: {line.strip()}")
        arrows[left.strip()] = set(right.split())
    return arrows


QUOTED = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
PUBLIC = "mochila"


def actual_arrows(root, faults):
    """{folder: {included folder: first file that includes it}}, the public
    headers as the folder "mochila"; a public header that includes anything
    but another public one is a fault."""
    src = os.path.join(root, "src")
    folders = [(f, os.path.join(src, f), f"src/{f}") for f in sorted(os.listdir(src))]
    folders.append((PUBLIC, os.path.join(root, "include", PUBLIC), f"include/{PUBLIC}"))
    graph = {}
    for folder, path, shown in folders:
        if not os.path.isdir(path):
            continue
        uses = graph.setdefault(folder, {})
        for name in sorted(os.listdir(path)):
            if not name.endswith((".h", ".cpp", ".h.in")):
                continue
            text = open(os.path.join(path, name), encoding="utf-8").read()
            for target in INCLUDE.findall(text):
                if target != folder:
                    uses.setdefault(target, f"{shown}/{name}")
            if folder == PUBLIC:
                for included in QUOTED.findall(text):
                    if not included.startswith(PUBLIC + "/"):
                        faults.append(f"{shown}/{name} includes \"{included}\": a public header "
                                      "includes only public headers")
    return graph


def cycle(arrows):
    """One cycle of the graph as a list of folders, or None."""
    done = set()

    def visit(node, path):
        if node in path:
            return path[path.index(node):] + [node]
        if node in done:
            return None
        for nxt in sorted(arrows.get(node, ())):
            found = visit(nxt, path + [node])
            if found:
                return found
        done.add(node)
        return None

    for node in sorted(arrows):
        found = visit(node, [])
        if found:
            return found
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(
        os.path.abspath(__file__)))
    doc = os.path.join(root, "docs", "architecture.md")
    declared = declared_arrows(doc)
    faults = []
    actual = actual_arrows(root, faults)
    for folder in sorted(set(actual) - set(declared)):
        faults.append(f"{folder}/ has no line in the arrows of docs/architecture.md")
    for folder in sorted(set(declared) - set(actual)):
        faults.append(f"docs/architecture.md names {folder}, which src/ (or include/) does not have")
    for folder, uses in sorted(actual.items()):
        allowed = declared.get(folder, set())
        for target, where in sorted(uses.items()):
            if target not in allowed:
                faults.append(f"{where} includes from {target}/: {folder} -> {target} is not "
                              "a declared arrow")
        for target in sorted(allowed - set(uses)):
            faults.append(f"{folder} -> {target} is declared but no file of {folder}/ uses it")
    loop = cycle(declared)
    if loop:
        faults.append("the declared arrows make a cycle: " + " -> ".join(loop))
    for fault in faults:
        print(f"check_layers: {fault}", file=sys.stderr)
    if faults:
        return 1
    edges = sum(len(v) for v in declared.values())
    print(f"check_layers: {len(declared)} folders, {edges} arrows, no cycle, every include "
          "declared")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Prints the include cycles of src/: between units (a header and its source file, e.g.
common/Dates) and between the folders of ui/. Exits with 1 when there is one.

    scripts/include-cycles.py [src-folder]
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def unit_graph(src):
    graph = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        unit = str(path.relative_to(src).with_suffix(""))
        targets = graph.setdefault(unit, set())
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            other = str(Path(included).with_suffix(""))
            if other != unit and (src / included).exists():
                targets.add(other)
    return graph


def folder_graph(graph, top):
    folders = {}
    for unit, targets in graph.items():
        if not unit.startswith(top + "/"):
            continue
        here = str(Path(unit).parent)
        edges = folders.setdefault(here, set())
        for other in targets:
            there = str(Path(other).parent)
            if other.startswith(top + "/") and there != here:
                edges.add(there)
    return folders


def cycles(graph):
    """The strongly connected components of more than one node (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for other in sorted(graph.get(node, ())):
            if other not in index:
                visit(other)
                low[node] = min(low[node], low[other])
            elif other in on_stack:
                low[node] = min(low[node], index[other])
        if low[node] == index[node]:
            component = []
            while True:
                other = stack.pop()
                on_stack.discard(other)
                component.append(other)
                if other == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(found)


def main():
    src = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / "src")
    units = unit_graph(src)
    found = 0
    for title, graph in (("units", units), ("folders of ui", folder_graph(units, "ui"))):
        for component in cycles(graph):
            print(f"cycle between {title}: " + " <-> ".join(component))
            found += 1
    if not found:
        print("no include cycle")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks that the game's libraries form a plain downward graph.

Each folder under src/ is one library; a library may include only the headers of the libraries it
links (src/CMakeLists.txt), directly or through them, and no library may link one that links it
back. Prints what breaks the rule and exits 1, or prints the layers and exits 0.
"""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
cmake = (root / "src/CMakeLists.txt").read_text()
libs = {}  # name -> (folder, deps)
for m in re.finditer(r"busyroad_library\((\S+)\s+(\S+)(?:\s+DEPS\s+([^)]*))?\)", cmake):
    libs[m.group(1)] = (m.group(2), set((m.group(3) or "").split()))
folder_lib = {folder: name for name, (folder, _) in libs.items() if not folder.startswith("$")}


def closure(name):
    seen, stack = set(), [name]
    while stack:
        for dep in libs.get(stack.pop(), ("", set()))[1]:
            if dep in libs and dep not in seen:
                seen.add(dep)
                stack.append(dep)
    return seen


problems = []
for name in libs:
    if name in closure(name):
        problems.append(f"{name} links itself back")
for folder, name in folder_lib.items():
    if not name.startswith("game_"):
        continue
    allowed = closure(name) | {name}
    for path in sorted((root / "src" / folder).glob("*.[ch]*")):
        for inc in re.findall(r'#include "([a-z_/]+)/[a-z_]+\.h"', path.read_text()):
            lib = folder_lib.get(inc)
            if lib and lib.startswith("game_") and lib not in allowed:
                problems.append(f"{path.relative_to(root)} includes {inc}/ ({lib}), which {name} does not link")
for p in problems:
    print(p)
if problems:
    sys.exit(1)
order = sorted((n for n in libs if n.startswith("game_")), key=lambda n: (len(closure(n)), n))
print("layers, bottom first:", " ".join(order))

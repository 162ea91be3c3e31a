#!/usr/bin/env python3
"""Checks the layering that ARCHITECTURE.md describes, from the sources alone.

- A file of room R includes headers of R, of the rooms R's CMakeLists.txt
  names in DEPENDS (and of the rooms those depend on), and nothing else.
- No room reaches back up: the rooms' dependencies form no cycle.
- No two units include each other, directly or in a circle (a unit is a
  header with its .cpp, and a .cpp without a header of its own).
- Operating-system headers appear only in src/platform/.

Prints each fault and exits 1 when there is one; prints nothing otherwise.
Usage: check_layers.py [SOURCE_ROOT]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_0-9]+)/([A-Za-z_0-9./]+)"', re.M)
SYSTEM_INCLUDE = re.compile(
    r'^\s*#\s*include\s+<(windows\.h|unistd\.h|dirent\.h|sys/[a-z_]+\.h|fcntl\.h|io\.h|'
    r'direct\.h|winbase\.h|poll\.h|signal\.h|pthread\.h|bcrypt\.h|shellapi\.h)>', re.M)
ROOM_LINE = re.compile(r'dirscry_room\((\w+)(?:\s+DEPENDS\s+([^)]*?))?(?:\s+(?:EXTRA_SOURCES|LIBS)\b[^)]*)?\)',
                       re.S)


def read_rooms(src):
    rooms = {}
    for name in sorted(os.listdir(src)):
        cmake = os.path.join(src, name, "CMakeLists.txt")
        if not os.path.isfile(cmake):
            continue
        with open(cmake, encoding="utf-8") as f:
            match = ROOM_LINE.search(f.read())
        if match:
            rooms[match.group(1)] = set((match.group(2) or "").split())
    return rooms


def reachable(rooms, start):
    seen, todo = set(), list(rooms.get(start, ()))
    while todo:
        room = todo.pop()
        if room not in seen:
            seen.add(room)
            todo.extend(rooms.get(room, ()))
    return seen


def find_cycle(graph):
    """One cycle of the graph as a list of its nodes, or None."""
    state, stack = {}, []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    src = os.path.join(root, "src")
    rooms = read_rooms(src)
    faults = []

    cycle = find_cycle(rooms)
    if cycle:
        faults.append("rooms depend on each other: " + " -> ".join(cycle))

    units = {}  # unit -> the units it includes
    for room in rooms:
        allowed = reachable(rooms, room) | {room}
        folder = os.path.join(src, room)
        for dirpath, _, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, src)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                unit = os.path.splitext(rel)[0]
                if unit.endswith("_test"):
                    continue  # a test may use what its room's test program links
                deps = units.setdefault(unit, set())
                for used_room, header in INCLUDE.findall(text):
                    if used_room not in rooms:
                        continue  # a generated header (app_version.h) or a third-party one
                    if used_room not in allowed:
                        faults.append(f"{rel} includes {used_room}/{header}, a room {room} does not use")
                    target = os.path.splitext(f"{used_room}/{header}")[0]
                    if target != unit:
                        deps.add(target)
                if room != "platform" and SYSTEM_INCLUDE.search(text):
                    faults.append(f"{rel} includes an operating-system header outside src/platform/")

    cycle = find_cycle(units)
    if cycle:
        faults.append("files include each other: " + " -> ".join(cycle))

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

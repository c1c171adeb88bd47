#!/usr/bin/python3
"""Prints the program's accessibility tree, as a screen reader reads it over AT-SPI, as JSON.

Run with the system's Python, whose pyatspi belongs to the installed AT-SPI: the program's windows, each node
with its role, name, whether it is showing, focused or focusable, and its children.
"""

import json
import sys

import pyatspi

MAX_DEPTH = 30
MAX_CHILDREN = 200


def node(accessible, depth):
    states = accessible.getState()
    item = {
        "role": accessible.getRoleName(),
        "name": accessible.name or "",
        "showing": states.contains(pyatspi.STATE_SHOWING),
        "focused": states.contains(pyatspi.STATE_FOCUSED),
        "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
        "children": [],
    }
    if depth < MAX_DEPTH:
        for i in range(min(accessible.childCount, MAX_CHILDREN)):
            child = accessible.getChildAtIndex(i)
            if child is not None:
                item["children"].append(node(child, depth + 1))
    return item


def main():
    name = sys.argv[1] if len(sys.argv) > 1 else "zarnik"
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [app for app in desktop if app is not None and app.name == name]
    json.dump([node(app, 0) for app in apps], sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()

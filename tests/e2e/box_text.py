#!/usr/bin/python3
"""Prints the texts of the program's message boxes ("考试软件") as assistive technology reads them, as a JSON list:
with --fields, the texts of the boxes' text fields (a long text scrolls in one) instead of their labels.

Run with a Python that has pyatspi (Debian's python3-pyatspi), on the session bus the program uses, with the
accessibility bus running. Zero-width spaces (places a long path may wrap) are left out: nobody sees them.
"""

import json
import sys

import pyatspi


def labels(accessible, depth=0):
    if accessible is None or depth > 6:
        return
    if accessible.getRole() == pyatspi.ROLE_LABEL and accessible.name:
        yield accessible.name
    for i in range(accessible.childCount):
        yield from labels(accessible.getChildAtIndex(i), depth + 1)


def fields(accessible, depth=0):
    if accessible is None or depth > 8:
        return
    if accessible.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PARAGRAPH):
        text = accessible.queryText()
        yield text.getText(0, text.characterCount)
    for i in range(accessible.childCount):
        yield from fields(accessible.getChildAtIndex(i), depth + 1)


def boxes(program):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        application = desktop.getChildAtIndex(i)
        if application is None or application.name != program:
            continue
        for j in range(application.childCount):
            window = application.getChildAtIndex(j)
            if window is not None and window.name == "考试软件":
                yield window


def main():
    if sys.argv[1] == "--fields":
        texts = [text for box in boxes(sys.argv[2]) for text in fields(box)]
    else:
        texts = ["".join(labels(box)).replace("\u200b", "") for box in boxes(sys.argv[1])]
    print(json.dumps(texts))


if __name__ == "__main__":
    main()

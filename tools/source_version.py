#!/usr/bin/env python3
"""The version this source builds (ZARNIK_VERSION in the top CMakeLists.txt), for what runs without a build's
value: a demo folder, the demo server's answer. `source_version.py` prints it."""

import os
import re

CMAKE_LISTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "CMakeLists.txt")


def source_version():
    with open(CMAKE_LISTS, encoding="utf-8") as f:
        found = re.search(r'^set\(ZARNIK_VERSION "([^"]+)" CACHE', f.read(), re.MULTILINE)
    if not found:
        raise SystemExit("no ZARNIK_VERSION in " + CMAKE_LISTS)
    return found.group(1)


def installed_version():
    """The installed version a build hands to its scripts and tests (ZARNIK_PRO), else the source's."""
    return os.environ.get("ZARNIK_PRO") or source_version()


if __name__ == "__main__":
    print(installed_version())

#!/usr/bin/env python3
"""Holds the code to its map, docs/ARCHITECTURE.md.

Fails when a file of a folder includes a header of a folder on the same
floor or above it (the floors table of the map, parsed: its floor numbers
and folders), when the map or the account of the threads
(docs/CONCURRENCY.md, where there is one) names a unit test (`Suite.Name`
or `Suite.*`), a file or a function that the sources do not hold, and when
a file other
than the writer's own (src/io/output.h and output.cpp) reaches the
writer's private state.

  floors.py [--root DIR]

Each fault is one line on standard error; the status is 1 when there is
any, else 0.
"""

import argparse
import fnmatch
import os
import re
import sys

MAP = "docs/ARCHITECTURE.md"
# The other documents whose names are held to the sources.
NAMING_DOCS = ("docs/CONCURRENCY.md",)
SOURCE_SUFFIXES = (".cpp", ".cc", ".h", ".hpp")
# The files whose names and words the map may cite.
CITED_SUFFIXES = SOURCE_SUFFIXES + (".py", ".sh", ".cmake", ".json", ".mjs",
                                    ".js", ".txt", ".md", ".in")
INSTALLED = ("share/", "lib/", "bin/", "usr/")
SKIPPED_DIRS = {"build", "node_modules", ".git"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
CODE = re.compile(r"`([^`\n]+)`")
TEST_NAME = re.compile(r"^([A-Z][A-Za-z0-9]*)\.([A-Z][A-Za-z0-9]*|\*)$")
FUNCTION = re.compile(r"^([A-Za-z_][A-Za-z0-9_]*)(\(\))?$")
TEST_DEFINITION = re.compile(
    r"\bTEST(?:_F|_P)?\(\s*([A-Za-z0-9_]+)\s*,\s*([A-Za-z0-9_]+)\s*\)")


def walk(root):
    """Every file under `root`, as a path relative to it with '/'."""
    for top, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS)
        for name in sorted(files):
            path = os.path.join(top, name)
            yield os.path.relpath(path, root).replace(os.sep, "/")


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8",
              errors="replace") as f:
        return f.read()


def floors_of(text):
    """The places of the floors table, each (path, floor): a folder (ending
    in '/') or a file, its floor a number. Rows whose floor is no number
    (a part apart) are left out."""
    section = text.split("## Floors", 1)
    if len(section) < 2:
        return []
    places = []
    for line in section[1].split("\n## ", 1)[0].splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) < 2 or not cells[0].isdigit():
            continue
        for path in CODE.findall(cells[1]):
            places.append((path, int(cells[0])))
    return places


def place_of(path, places):
    """The most specific place of the table that holds `path`."""
    best = None
    for place, floor in places:
        holds = path.startswith(place) if place.endswith("/") else \
            path == place
        if holds and (best is None or len(place) > len(best[0])):
            best = (place, floor)
    return best


def include_faults(root, files, places):
    faults = []
    for path in files:
        if not path.endswith(SOURCE_SUFFIXES):
            continue
        own = place_of(path, places)
        if own is None:
            continue
        for header in INCLUDE.findall(read(root, path)):
            # Includes are resolved from src/ and include/, the include
            # directories of the library; others (the tests' support files,
            # a file beside the includer) name no floor.
            target = None
            for base in ("src/", "include/"):
                if os.path.isfile(os.path.join(root, base + header)):
                    target = place_of(base + header, places)
                    break
            if target is None or target[0] == own[0]:
                continue
            if target[1] >= own[1]:
                faults.append(
                    f"{path}: includes {header} of {target[0]} (floor "
                    f"{target[1]}), not below {own[0]} (floor {own[1]})")
    return faults


WRITER_FILES = {"src/io/output.h", "src/io/output.cpp"}
WRITER_STATE = re.compile(r"\b(writer_state|OutputState)\b")


def writer_faults(root, files):
    faults = []
    for path in files:
        if path.endswith(SOURCE_SUFFIXES) and path not in WRITER_FILES:
            for number, line in enumerate(read(root, path).splitlines(), 1):
                if WRITER_STATE.search(line):
                    faults.append(f"{path}:{number}: reaches the writer's "
                                  f"state; only its functions may")
    return faults


def name_faults(text, files, root, doc=MAP):
    names = set()
    basenames = set()
    words = set()
    tests = set()
    for path in files:
        names.add(path)
        basenames.add(path.rsplit("/", 1)[-1])
        parts = path.split("/")
        for i in range(1, len(parts)):
            names.add("/".join(parts[:i]) + "/")
            names.add("/".join(parts[:i]))
        # The names of the code: of the sources, not of the documents.
        if path.endswith(CITED_SUFFIXES) and not path.endswith(".md"):
            source = read(root, path)
            words.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", source))
            tests.update(TEST_DEFINITION.findall(source))
    suites = {suite for suite, _ in tests}
    faults = []
    for cited in sorted(set(CODE.findall(text))):
        cited = cited.removeprefix("./")
        test = TEST_NAME.match(cited)
        if test:
            suite, name = test.groups()
            if name == "*" and suite not in suites:
                faults.append(f"{doc}: names tests {cited}; no such suite")
            elif name != "*" and (suite, name) not in tests:
                faults.append(f"{doc}: names the test {cited}; none such")
            continue
        if re.fullmatch(r"[\w.*+-]+(/[\w.*+-]*)+", cited):
            # A path, whole from the top or the end of one ("io/input.cpp",
            # "e2e/"), perhaps with a wildcard; the places the package
            # installs into are no source's.
            if not cited.startswith(INSTALLED) and not any(
                    fnmatch.fnmatchcase(name, cited) or
                    fnmatch.fnmatchcase(name, "*/" + cited)
                    for name in names):
                faults.append(f"{doc}: names {cited}; no such file")
            continue
        if cited.endswith(CITED_SUFFIXES) and re.fullmatch(r"[\w.*+-]+",
                                                           cited):
            if not any(fnmatch.fnmatchcase(name, cited)
                       for name in basenames):
                faults.append(f"{doc}: names {cited}; no such file")
            continue
        function = FUNCTION.match(cited)
        # Functions and constants: words with an underscore, or called.
        if function and ("_" in cited.strip("_") or function.group(2)):
            if function.group(1) not in words:
                faults.append(f"{doc}: names {cited}; the sources hold no "
                              f"such name")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    root = parser.parse_args().root
    text = read(root, MAP)
    places = floors_of(text)
    if not places:
        print(f"{MAP}: no floors table", file=sys.stderr)
        return 1
    files = list(walk(root))
    faults = (include_faults(root, files, places) +
              name_faults(text, files, root) + writer_faults(root, files))
    for doc in NAMING_DOCS:
        if os.path.exists(os.path.join(root, doc)):
            faults += name_faults(read(root, doc), files, root, doc)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The examples of tfo-query's manual page against the command itself: each
example that runs tfo-query on its own (no redirection, no pipe) must print
exactly what the page shows, byte for byte once the page's escapes are read.

Usage: man_examples.py TFO_QUERY MANUAL_PAGE

Where an example is shortened, the page says so with "...": a line ending
in "..." stands for an output line that begins with what is before it, a
line of "..." alone for any number of whole lines. An example "$ cat FILE"
shows a file that the examples after it read: its lines are written to
FILE, in the directory the commands run in.
"""

import re
import shlex
import os
import subprocess
import sys
import tempfile

QUERY = os.path.abspath(sys.argv[1])
PAGE = sys.argv[2]

# The escapes the examples use, as a terminal shows them.
ESCAPES = {
    r"\-": "-",
    r"\(->": "\u2192",
    r"\(mi": "\u2212",
    r"\(dq": '"',
    r"\(aq": "'",
    r"\e": "\\",
    # font changes
    r"\fI": "",
    r"\fB": "",
    r"\fP": "",
    r"\fR": "",
}


def unescape(text, where):
    out = ""
    i = 0
    while i < len(text):
        if text[i] != "\\":
            out += text[i]
            i += 1
            continue
        for escape, char in ESCAPES.items():
            if text.startswith(escape, i):
                out += char
                i += len(escape)
                break
        else:
            raise SystemExit(f"{where}: an escape this test does not read: {text[i:i + 5]!r}")
    return out


def examples(path):
    """The page's example blocks, each as (line number, its lines)."""
    blocks = []
    block = None
    with open(path, encoding="ascii") as page:
        for number, line in enumerate(page, 1):
            line = line.rstrip("\n")
            if line == ".EX":
                block = (number, [])
            elif line == ".EE":
                blocks.append(block)
                block = None
            elif block is not None:
                block[1].append(unescape(line, f"{path}:{number}"))
    return blocks


def pattern(lines):
    parts = []
    for line in lines:
        if line.strip() == "...":
            parts.append(r"(?:[^\n]*\n)*?")
        elif line.endswith("..."):
            parts.append(re.escape(line[:-3]) + r"[^\n]*\n")
        else:
            parts.append(re.escape(line) + r"\n")
    return re.compile("".join(parts))


def main():
    with tempfile.TemporaryDirectory() as work:
        return run_examples(work)


def run_examples(work):
    checked = 0
    failures = 0
    for number, lines in examples(PAGE):
        words = shlex.split(lines[0]) if lines else []
        if len(words) == 3 and words[:2] == ["$", "cat"] and "/" not in words[2]:
            with open(os.path.join(work, words[2]), "w", encoding="utf-8") as file:
                file.write("".join(line + "\n" for line in lines[1:]))
            continue
        if not lines or not lines[0].startswith("$ tfo-query "):
            continue
        command = lines[0][2:]
        if any(c in command for c in "<>|") or any(l.startswith("$ ") for l in lines[1:]):
            continue
        args = shlex.split(command)[1:]
        run = subprocess.run([QUERY, *args], capture_output=True, check=False, cwd=work,
                             stdin=subprocess.DEVNULL)
        out = run.stdout.decode("utf-8")
        checked += 1
        if run.returncode != 0 or run.stderr or not pattern(lines[1:]).fullmatch(out):
            failures += 1
            print(f"{PAGE}:{number}: {command}\n  status {run.returncode}, "
                  f"standard error {run.stderr!r}\n  the page shows:")
            for line in lines[1:]:
                print(f"    {line!r}")
            print("  the command prints:")
            for line in out.splitlines():
                print(f"    {line!r}")
    if checked == 0:
        print(f"{PAGE}: no example of tfo-query found")
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""A line over 253 characters through every command of tfo-query: the same
answer everywhere, that of its first piece as the console reads it.

Usage: long_line.py TFO_QUERY

For each long line, explain --json gives the object that json gives for the
line's first piece, suggest --json the one that json --suggest gives; the
text commands answer the same piece with the same suggestions; and explain
and suggest say on standard error, in the library's words, how the console
reads the line.
"""

import json
import re
import subprocess
import sys

QUERY = sys.argv[1]
PIECE = 254

LINES = [
    # the first piece accepted, not at immediate TFO: suggestions
    "FR_AMR 1 FR_AMR 3" + " " * 240 + "FR_AMR 1 FR_AMR 1",
    # 254 characters: the piece, then the newline alone
    "FR_AMR 11 HR_AMR 10".ljust(PIECE),
    # three pieces, the first rejected
    "x" * 600,
    # a field cut where the first piece ends
    " " * 250 + "FR_AMR 12 HR_AMR 10",
]


def run(args, data=b""):
    done = subprocess.run([QUERY, *args], input=data, capture_output=True, check=False)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def note(line):
    pieces = (len(line) + 1 + PIECE - 1) // PIECE
    return (f"tfo-query: The line has {len(line)} characters, more than the console reads at "
            f"once: it reads them in {pieces} pieces of at most 254 characters, the line end "
            f"counted, and takes each as a line of its own; here the first piece is taken, as "
            f"the console takes it.\n")


def first_object(args, line):
    status, out, err = run(args, (line + "\n").encode())
    assert status == 0 and err == "", (status, err)
    return json.loads(out.splitlines()[0])


def check(line):
    problems = []
    piece = line[:PIECE]
    from_json = first_object(["json"], line)
    from_json_suggest = first_object(["json", "--suggest", "--limit", "3"], line)
    if (from_json["line"], from_json["piece"], from_json["text"]) != (1, 1, piece):
        problems.append(f"json's first object is not the first piece: {from_json['text']!r}")
    rejected = [] if from_json["accepted"] else [from_json["error"] + "\n"]
    want_status = 0 if from_json["accepted"] else 1

    for args, want in ((["explain", "--json"], from_json),
                       (["suggest", "--json", "--limit", "3"], from_json_suggest)):
        status, out, err = run([*args, line])
        if json.loads(out) != want:
            problems.append(f"{' '.join(args)}: not json's object: {out[:300]!r}")
        if (status, err) != (want_status, "".join([note(line), *rejected])):
            problems.append(f"{' '.join(args)}: status {status}, standard error {err!r}")
    if from_json["accepted"] and from_json_suggest["suggestions"] is None:
        problems.append("json --suggest has no suggestions for an accepted piece")

    status, out, err = run(["explain", line])
    if from_json["accepted"] and not out.startswith(f"Line:    {piece}\nVerdict: "
                                                    f"{from_json['verdict']}"):
        problems.append(f"explain: {out[:300]!r}")
    if err != "".join([note(line), *rejected]):
        problems.append(f"explain: standard error {err!r}")
    status, out, err = run(["suggest", "--limit", "3", line])
    if from_json["accepted"]:
        listed = [re.match(r" *\d+\. (.*?)  ", row).group(1) for row in out.splitlines()
                  if not row.startswith("No suggestions")]
        wanted = [s["line"] for s in from_json_suggest["suggestions"]]
        if listed != wanted:
            problems.append(f"suggest lists {listed}, json --suggest {wanted}")
    return problems


def main():
    failures = 0
    for line in LINES:
        problems = check(line)
        for problem in problems:
            print(f"{line[:30]!r}... ({len(line)} characters): {problem}")
        failures += bool(problems)
    print(f"{len(LINES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

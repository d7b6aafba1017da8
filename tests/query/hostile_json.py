#!/usr/bin/env python3
"""tfo-query json over hostile bytes, read by real parsers.

Usage: hostile_json.py TFO_QUERY [NODE RECOVER_BYTES_MJS]

Writes a deterministic input of lines full of NUL, controls, DEL, bytes
from 0x80 up that are not UTF-8, broken and overlong sequences, encoded
surrogates, valid UTF-8 of every length, carriage returns and lines longer
than the console's pieces; some are configuration lines that the console
accepts with such words after their last field. tfo-query json reads it;
then its whole output must be valid UTF-8, every line a JSON object that
Python's json takes (strictly: no raw control character in a string), with
the keys in their order, and each object's line, piece and text the ones
the console's reader gives, the text's bytes recovered through the
surrogateescape convention. With NODE, JSON.parse must take every line and
give back the same bytes.
"""

import json
import subprocess
import sys
import tempfile

KEYS = ["line", "piece", "text", "accepted", "error", "verdict", "verdict_name", "outcome",
        "form", "local", "distant", "iACS", "oACS", "cSCS", "c_MACS", "steps"]
PIECE = 254
WHITE = b" \t\n\v\f\r"


class Lcg:
    """The same numbers on every Python version."""

    def __init__(self, seed):
        self.state = seed

    def below(self, n):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        return (self.state >> 33) % n


SPECIAL = [b"\x00", b"\x01", b"\x07", b"\x1b", b"\x7f", b"\x80", b"\xbf", b"\xc0\xaf",
           b"\xc2\x85", b"\xc2\xa0", b"\xe2\x80\xa8", b"\xe2\x80\xa9", b"\xe2\x82",
           b"\xe2\x82\xac", b"\xed\xa0\x80", b"\xed\xbf\xbf", b"\xef\xbf\xbf",
           b"\xf0\x9f\x98\x80", b"\xf4\x8f\xbf\xbf", b"\xf4\x90\x80\x80", b"\xf8\x88\x80\x80",
           b"\xfe", b"\xff", b"\"", b"\\", b"\\u0000", b"\r", b"\t", b"\x0b", b"\x0c", b" "]
ACCEPTED = [b"FR_AMR 12 HR_AMR 10", b"UMTS_AMR 2 UMTS_AMR_2 4",
            b"FR_AMR x--x-x-x xxxxxxxx 4 y HR_AMR ---x-x-x --xxxxxx 3 n",
            b"GSM_EFR 1 GSM_EFR 1", b"UMTS_AMR-WB 5 FR_AMR-WB 0",
            b"GSM_FR -5 GSM_FR -2147483649", b"GSM_HR -99999999999999999999 GSM_HR 15"]


def hostile_lines(count):
    random = Lcg(28062)
    lines = []
    for i in range(count):
        kind = i % 4
        if kind == 0:  # any byte but the newline
            line = bytes(random.below(255) + 1 if random.below(2) else random.below(10)
                         for _ in range(random.below(300)))
            line = line.replace(b"\n", b"\x00")
        elif kind == 1:  # pieces of text that are hard to escape
            line = b"".join(SPECIAL[random.below(len(SPECIAL))] for _ in range(random.below(120)))
        elif kind == 2:  # an accepted line, hostile words after its fields
            tail = b"".join(SPECIAL[random.below(len(SPECIAL))] for _ in range(random.below(30)))
            line = ACCEPTED[random.below(len(ACCEPTED))] + b" " + tail
        else:  # a long line, cut into pieces
            line = b"".join(SPECIAL[random.below(len(SPECIAL))] for _ in range(300 + random.below(400)))
        # No line may end the input by the exit command.
        lines.append(b"x" + line if first_token(line) == b"e" else line)
    return lines


def first_token(piece):
    start = 0
    while start < len(piece) and piece[start] in WHITE:
        start += 1
    end = start
    while end < len(piece) and piece[end] not in WHITE:
        end += 1
    return piece[start:end]


def expected_objects(data):
    """(line, piece, text) of every configuration line, as the console reads it."""
    data = data.replace(b"\r\n", b"\n")
    objects = []
    number = 1
    lines = data.split(b"\n")
    for at, line in enumerate(lines):
        last = at == len(lines) - 1
        if last and line == b"":
            break
        whole = line if last else line + b"\n"
        pieces = [whole[at:at + PIECE] for at in range(0, len(whole), PIECE)]
        for index, piece in enumerate(pieces, start=1):
            token = first_token(piece)
            if token == b"e":
                return objects
            if token in (b"h", b";"):
                continue
            objects.append((number, index, piece[:-1] if piece.endswith(b"\n") else piece))
        number += 1
    return objects


def main():
    query = sys.argv[1]
    data = b"\n".join(hostile_lines(2000)) + b"\n"
    out = subprocess.run([query, "json"], input=data, capture_output=True, check=True).stdout
    expected = expected_objects(data)
    problems = []
    try:
        text = out.decode("utf-8")
    except UnicodeDecodeError as error:
        print(f"the output is not UTF-8: {error}")
        return 1
    lines = text.split("\n")
    if lines[-1] != "":
        problems.append("the output does not end with a newline")
    lines = lines[:-1]
    if len(lines) != len(expected):
        problems.append(f"{len(lines)} objects, expected {len(expected)}")
    accepted = 0
    for line, (number, piece, raw) in zip(lines, expected):
        try:
            obj = json.loads(line)
        except ValueError as error:
            problems.append(f"line {number} piece {piece}: {error}: {line[:200]!r}")
            continue
        keys = list(obj)
        if keys != KEYS:
            problems.append(f"line {number} piece {piece}: keys {keys}")
        got = obj["text"].encode("utf-8", "surrogateescape")
        if (obj["line"], obj["piece"], got) != (number, piece, raw):
            problems.append(f"line {number} piece {piece} {raw!r}: object has line "
                            f"{obj['line']} piece {obj['piece']} text {got!r}")
        accepted += obj["accepted"]
    if accepted < 400:
        problems.append(f"only {accepted} accepted lines")
    if len(sys.argv) > 2:
        node, recover = sys.argv[2], sys.argv[3]
        with tempfile.TemporaryDirectory() as work:
            with open(f"{work}/out.jsonl", "wb") as file:
                file.write(out)
            with open(f"{work}/expected.txt", "w", encoding="ascii") as file:
                file.write("".join(raw.hex() + "\n" for _, _, raw in expected))
            node_run = subprocess.run([node, recover, f"{work}/out.jsonl", f"{work}/expected.txt"],
                                      capture_output=True, text=True, check=False)
            print(node_run.stdout, end="")
            if node_run.returncode != 0:
                problems.append(f"node: status {node_run.returncode}: {node_run.stderr}")
    for problem in problems[:20]:
        print(problem)
    print(f"{len(lines)} objects, {accepted} of them accepted")
    print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

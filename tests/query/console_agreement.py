#!/usr/bin/env python3
"""tfo-query json against the console's own transcript of the same input.

Usage: console_agreement.py TFO TFO_QUERY INPUT... [--generated LINES MAKE_CASES]

For every input the console runs with its two streams apart, and tfo-query
json reads the same bytes. The accepted objects, in order, must be the
console's verdicts, in order: the verdict text, the outcome that text means,
and where the console prints a table, the types, MACS, OM and every set of
it. The rejected objects, in order, must carry the console's messages on
standard error. With --generated, a file of LINES lines that
bench/make_cases.py writes (every kind of pair, faulty lines, comments) is
one more input.
"""

import json
import re
import subprocess
import sys
import tempfile

CASE_HEAD = "-" * 69 + " \n==> "
NOTICE = ("Since Dec 2004: UMTS_AMR and UMTS_AMR_2 are only compatible \n"
          "in single mode configurations! \n\n")

# What each verdict means, from the verdicts' descriptions in tfo(1): the
# verdict's last line (after the single-mode notice) and its outcome.
OUTCOMES = {
    "Immediate TFO": "immediate",
    "TFO is not possible": None,  # alone: not_possible; after the list: too
    "Immediate TFO - no Modification necessary": "immediate",
    "Immediate TFO - then Modification of local Configuration": "immediate_then_change",
    "Immediate TFO - then Modification of distant Configuration": "immediate_then_change",
    "Immediate TFO on iACS; no further optimisation": "immediate",
    "Immediate TFO on iACS; FR-HR Matching; no further optimisation": "immediate",
    "First Codec Mismatch Resolution, then TFO might be possible.": "after_change",
    "TFO not possible for various reasons.": "not_possible",
    "Immediate TFO on iACS": "immediate",
    "Immediate TFO on iACS, then Codec Mode Optimization to oACS.": "immediate_then_change",
    "TFO is possible after change to oACS.": "after_change",
    "Immediate TFO: Exactly one mode, common to both sides": "immediate",
    "TFO is not possible: No commmon valid Single-Mode Configuration, no side can adapt":
        "not_possible",
    "The case that Rate Control could exclude the higher mode is not considered!":
        "not_possible",
    "TFO is possible after Modification: Local side can adapt to Distant side": "after_change",
    "TFO is possible after Modification: Distant side can adapt to Local side": "after_change",
    "TFO is not possible: No common mode": "not_possible",
    "TFO is possible after Modification": "after_change",
}

AMR_ROWS = ["12.2", "10.2", "7.95", "7.40", "6.70", "5.90", "5.15", "4.75"]
WB_ROWS = ["23.85", "15.85", "12.65", " 8.85", " 6.60"]
COLUMNS = ["l_SCS", "l_ACS", "iACS", "oACS", "cSCS", "d_ACS", "d_SCS"]


def expected_outcome(verdict):
    last = verdict.rstrip("\n").split("\n")[-1]
    outcome = OUTCOMES[last]
    return "not_possible" if outcome is None else outcome


def parse_table(text):
    """The table at the start of `text` (after the verdict), or None."""
    lines = text.split("\n")
    while lines and lines[0] == "":
        lines.pop(0)
    if len(lines) < 5 or not lines[0].startswith("\t"):
        return None
    types = [name.strip() for name in lines[0].split("\t") if name.strip()]
    macs = [int(m) for m in re.findall(r"MACS = (\d+)", lines[1])]
    om = ["y" if o == "yes" else "n" for o in re.findall(r"OM   = (yes|no)", lines[2])]
    assert lines[4] == "\tSCS\tACS\tiACS\toACS\tcSCS\tACS\tSCS", lines[4]
    rows = []
    for line in lines[5:]:
        fields = line.split("\t")
        if fields[0] not in AMR_ROWS + WB_ROWS:
            break
        rows.append(fields)
    labels = [row[0] for row in rows]
    assert labels in (AMR_ROWS, WB_ROWS), labels
    sets = {}
    for column, name in enumerate(COLUMNS, start=1):
        sets[name] = "-" * (8 - len(rows)) + "".join(row[column] for row in rows)
    return {"types": types, "MACS": macs, "OM": om, "sets": sets}


def compare(name, console_out, console_err, objects):
    problems = []
    blocks = console_out.split(CASE_HEAD)[1:]
    accepted = [o for o in objects if o["accepted"]]
    rejected = [o for o in objects if not o["accepted"]]
    if len(blocks) != len(accepted):
        problems.append(f"{len(blocks)} verdicts from the console, {len(accepted)} accepted objects")
    for block, obj in zip(blocks, accepted):
        where = f"{name}: line {obj['line']} piece {obj['piece']} {obj['text']!r}"
        verdict = obj["verdict"]
        if not block.startswith(verdict + "\n"):
            problems.append(f"{where}: verdict {verdict!r}, the console's {block[:120]!r}")
            continue
        rest = block[len(verdict):]
        end = len(rest) - len(rest.lstrip("\n"))
        full_verdict = verdict + rest[:end]
        if obj["outcome"] != expected_outcome(full_verdict):
            problems.append(f"{where}: outcome {obj['outcome']}, "
                            f"the verdict means {expected_outcome(full_verdict)}")
        table = parse_table(rest)
        if table is None:
            continue
        mine = {
            "types": [obj["local"]["type"], obj["distant"]["type"]],
            "MACS": [obj["local"]["MACS"], obj["distant"]["MACS"]],
            "OM": [obj["local"]["OM"], obj["distant"]["OM"]],
            "sets": {
                "l_SCS": obj["local"]["SCS"], "l_ACS": obj["local"]["ACS"],
                "iACS": obj["iACS"], "oACS": obj["oACS"], "cSCS": obj["cSCS"],
                "d_ACS": obj["distant"]["ACS"], "d_SCS": obj["distant"]["SCS"],
            },
        }
        if mine != table:
            problems.append(f"{where}: {mine} against the console's table {table}")
    messages = [m for m in console_err.split("\a\a") if m != ""]
    errors = [o["error"] for o in rejected]
    if [m.rstrip() for m in messages] != errors:
        problems.append(f"{name}: messages {messages[:5]}... against errors {errors[:5]}...")
    return problems, len(accepted), len(rejected)


def run(tool, path, *args):
    with open(path, "rb") as data:
        done = subprocess.run([tool, *args], stdin=data, capture_output=True, check=True)
    return done.stdout.decode("latin-1"), done.stderr.decode("latin-1")


def main():
    args = sys.argv[1:]
    inputs = []
    if "--generated" in args:
        at = args.index("--generated")
        lines, make_cases = args[at + 1], args[at + 2]
        generated = tempfile.NamedTemporaryFile(suffix=".txt")
        subprocess.run([sys.executable, make_cases, lines], stdout=generated, check=True)
        inputs.append(generated.name)
        del args[at:at + 3]
    tool, query = args[0], args[1]
    inputs = args[2:] + inputs
    failures = 0
    for path in inputs:
        console_out, console_err = run(tool, path)
        json_out, json_err = run(query, path, "json")
        # Each line is one object; JSON's own text is UTF-8, and the texts of
        # these inputs come back exactly (tested over hostile bytes apart).
        objects = [json.loads(line) for line in json_out.encode("latin-1").decode("utf-8")
                   .split("\n")[:-1]]
        problems, accepted, rejected = compare(path, console_out, console_err, objects)
        if json_err:
            problems.append(f"{path}: tfo-query wrote {json_err!r} on standard error")
        for problem in problems[:20]:
            print(problem)
        print(f"{path}: {accepted} accepted, {rejected} rejected lines"
              f"{', FAILED' if problems else ''}")
        failures += bool(problems)
    print(f"{len(inputs) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""tfo-query's JSON objects against the schema it installs, with Debian's
python3-jsonschema.

Usage: schema_test.py TFO_QUERY SCHEMA EXAMPLES

The objects of tfo-query json, with and without --suggest, over the example
set and over the hostile input of hostile_json.py, and those of explain
--json and suggest --json, must each be valid against the schema, hold their
keys in the documented order, and between them use every verdict name the
schema knows; so too the objects of summary --json over the example set,
the hostile input and nothing. The schema itself must be a valid schema, and it must refuse
objects and summaries with a key too many, a key missing or a value out of
place.
"""

import copy
import json
import subprocess
import sys

import jsonschema

from hostile_json import hostile_lines
from verdict_lines import MORE_LINES

QUERY, SCHEMA_PATH, EXAMPLES = sys.argv[1:4]
ORDER = ["line", "piece", "text", "accepted", "error", "verdict", "verdict_name", "outcome",
         "form", "local", "distant", "iACS", "oACS", "cSCS", "c_MACS", "steps", "suggestions",
         "why_no_suggestions"]


def run(args, data=b""):
    return subprocess.run([QUERY, *args], input=data, capture_output=True, check=False).stdout


def objects_of(out):
    return [json.loads(line) for line in out.decode("utf-8").splitlines()]


def refused(validator, broken, what):
    """How many of the changed objects the schema takes: each of broken is
    (what is wrong, a valid object, the change that makes it so)."""
    taken = 0
    for name, original, change in broken:
        obj = copy.deepcopy(original)
        change(obj)
        if validator.is_valid(obj):
            print(f"the schema takes {what} with {name}")
            taken += 1
    return taken


SUMMARY_ORDER = ["files", "lines", "cases", "by_outcome", "by_verdict", "by_type_pair",
                 "rejected", "commands", "changes"]
CHANGE_ORDER = ["side", "config", "cases", "short", "replacement", "change", "before", "after",
                "better", "worse", "judged", "distinct"]


def check_summaries(validator, examples, hostile):
    """The objects of tfo-query summary --json, valid and in their keys'
    order, over the examples, hostile input and nothing; and refused where
    one is changed out of shape. Returns the failures and the checks."""
    failures = 0
    summaries = {
        "summary of the examples": json.loads(run(["summary", "--json"], examples)),
        "summary of hostile input": json.loads(run(["summary", "--json"], hostile)),
        "summary of nothing": json.loads(run(["summary", "--json"])),
        # Standard input that a later - reads on: what followed its e is not
        # counted in the first.
        "summary of - twice, the first ended by e": json.loads(
            run(["summary", "--json", "-", "-"], b"FR_AMR 1 FR_AMR 1\ne\nx\n")),
    }
    for name, summary in summaries.items():
        problems = [f"{error.message} at {'/'.join(map(str, error.absolute_path))}"
                    for error in validator.iter_errors(summary)]
        if list(summary) != SUMMARY_ORDER:
            problems.append(f"keys in the order {list(summary)}")
        for change in summary["changes"]["list"]:
            if list(change) != CHANGE_ORDER:
                problems.append(f"a change's keys in the order {list(change)}")
        for problem in problems[:10]:
            print(f"{name}: {problem}")
        failures += bool(problems)
    examples_summary = summaries["summary of the examples"]
    hostile_summary = summaries["summary of hostile input"]
    if not hostile_summary["rejected"]["by_message"] or not examples_summary["changes"]["list"]:
        print("the summaries hold no rejection or no change to check")
        failures += 1

    def first_change(summary):
        return summary["changes"]["list"][0]

    broken = [
        ("an unknown key", examples_summary, lambda o: o.update(remark=1)),
        ("a key missing", examples_summary, lambda o: o.pop("commands")),
        ("three outcomes", examples_summary, lambda o: o["by_outcome"].pop()),
        ("outcomes out of order", examples_summary, lambda o: o["by_outcome"].reverse()),
        ("a piece 0", examples_summary, lambda o: o["by_outcome"][0]["first"][0].update(piece=0)),
        ("a verdict of no lines", examples_summary, lambda o: o["by_verdict"][0].update(count=0)),
        ("an unknown codec type", examples_summary,
         lambda o: o["by_type_pair"][0].update(local="FR_AMR_WB")),
        ("unread lines where no e ended", hostile_summary,
         lambda o: o["files"][0].update(ended=None, unread_lines=3)),
        ("unread lines counted, their bytes not", summaries["summary of - twice, the first ended by e"],
         lambda o: o["files"][0].update(unread_lines=1)),
        ("a bound without words", examples_summary,
         lambda o: o["changes"].update(bounded=True)),
        ("words without a replacement", examples_summary,
         lambda o: first_change(o).update(replacement=None)),
        ("a change of no lines made better", examples_summary,
         lambda o: first_change(o)["better"].update(count=0)),
        ("a change's key missing", examples_summary, lambda o: first_change(o).pop("judged")),
    ]
    failures += refused(validator, broken, "a summary")
    return failures, len(summaries) + 1 + len(broken)


def main():
    with open(SCHEMA_PATH, encoding="utf-8") as file:
        schema = json.load(file)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)

    with open(EXAMPLES, "rb") as file:
        examples = file.read()
    more = "\n".join(MORE_LINES).encode() + b"\n"
    hostile = b"\n".join(hostile_lines(2000)) + b"\n"
    failures_seen = []
    sets = {
        "json of the examples": objects_of(run(["json"], examples + more)),
        "json --suggest of the examples": objects_of(run(["json", "--suggest", "--limit", "3"],
                                                         examples + more)),
        "json of hostile input": objects_of(run(["json"], hostile)),
        "json --suggest of hostile input": objects_of(run(["json", "--suggest", "--limit", "2"],
                                                          hostile)),
        "explain and suggest --json": [
            obj
            for line in ["FR_AMR 12 HR_AMR 10", "FR_AMR 1 FR_AMR 1", "x", "GSM_FR 1 GSM_HR 1"]
            for command in (["explain", "--json"], ["suggest", "--json"])
            for obj in objects_of(run([*command, line]))
        ],
    }

    # A GSM side takes any number up to 15, and keeps one below the 32-bit
    # range as its lowest value: on every command that writes objects.
    gsm_numbers = [
        ("GSM_FR -5 GSM_FR 3", -5, 3),
        ("GSM_FR -2147483649 GSM_FR 3", -2147483648, 3),
        ("GSM_HR 15 GSM_HR -99999999999999999999", 15, -2147483648),
        ("GSM_EFR -2147483648 GSM_EFR -0", -2147483648, 0),
        ("GSM_EFR +7 GSM_EFR x x 3 y", 7, None),
    ]
    numbered = []
    for line, local, distant in gsm_numbers:
        for command in (["json"], ["json", "--suggest"], ["explain", "--json"],
                        ["suggest", "--json"]):
            data = (line + "\n").encode() if command[0] == "json" else b""
            args = command if command[0] == "json" else [*command, line]
            for obj in objects_of(run(args, data)):
                numbered.append(obj)
                got = (obj["accepted"], obj["local"] and obj["local"]["number"],
                       obj["distant"] and obj["distant"]["number"])
                if got != (True, local, distant):
                    print(f"{' '.join(command)} {line!r}: accepted and numbers {got}")
                    failures_seen.append(line)
    sets["GSM numbers"] = numbered

    failures = len(failures_seen)
    names = set()
    for name, objects in sets.items():
        problems = []
        if len(objects) < 10 and "--json" not in name:
            problems.append(f"only {len(objects)} objects")
        for obj in objects:
            for error in validator.iter_errors(obj):
                problems.append(f"{obj['text'][:60]!r}: {error.message} at "
                                f"{'/'.join(map(str, error.absolute_path))}")
            keys = list(obj)
            if keys != [key for key in ORDER if key in obj]:
                problems.append(f"{obj['text'][:60]!r}: keys in the order {keys}")
            names.add(obj["verdict_name"])
        for problem in problems[:10]:
            print(f"{name}: {problem}")
        failures += bool(problems)

    known = set(schema["$defs"]["verdict_name"]["enum"])
    if not known <= names:
        print(f"no object has the verdict names {sorted(known - names)}")
        failures += 1

    # The schema is strict: each of these changes of a valid object is refused.
    accepted = next(o for o in sets["json --suggest of the examples"]
                    if o["accepted"] and o["verdict_name"] == "fr_hr_matching" and o["suggestions"] == [])
    wideband = next(o for o in sets["json of the examples"]
                    if o["accepted"] and o["verdict_name"].startswith("wideband"))
    rejected = next(o for o in sets["json of hostile input"] if not o["accepted"])
    suggesting = next(o for o in sets["json --suggest of the examples"] if o["suggestions"])
    gsm = next(o for o in sets["GSM numbers"] if o["local"]["type"].startswith("GSM"))
    broken = [
        ("an unknown key", accepted, lambda o: o.update(remark=1)),
        ("a key missing", accepted, lambda o: o.pop("steps")),
        ("a set of seven characters", accepted, lambda o: o.update(iACS="x-x-x-x")),
        ("an unknown verdict name", accepted, lambda o: o.update(verdict_name="fine")),
        ("c_MACS of a wideband pair", wideband, lambda o: o.update(c_MACS=3)),
        ("c_MACS null for a narrow-band pair", accepted, lambda o: o.update(c_MACS=None)),
        ("a number for an explicit side", suggesting,
         lambda o: o["distant"].update(given="explicit", number=3)),
        ("a negative number for an AMR side", accepted,
         lambda o: o["local"].update(given="number", number=-1)),
        ("a GSM number above 15", gsm, lambda o: o["local"].update(number=16)),
        ("a GSM number below the 32-bit range", gsm,
         lambda o: o["local"].update(number=-2147483649)),
        ("a verdict for a rejected line", rejected, lambda o: o.update(verdict="Immediate TFO")),
        ("an unknown key of a suggestion", suggesting,
         lambda o: o["suggestions"][0].update(changes=1)),
        ("no reason for an empty list", accepted, lambda o: o.update(why_no_suggestions=None)),
        ("a reason beside suggestions", suggesting,
         lambda o: o.update(why_no_suggestions="none better")),
        ("a reason without suggestions", wideband,
         lambda o: o.update(why_no_suggestions="none better")),
    ]
    failures += refused(validator, broken, "an object")
    # The key that says why no suggestion was found, as it will stand.
    reason = dict(accepted, why_no_suggestions="already the best outcome these types allow")
    if not validator.is_valid(reason):
        print("the schema refuses why_no_suggestions beside an empty list")
        failures += 1

    summary_failures, summary_checks = check_summaries(validator, examples + more, hostile)
    failures += summary_failures
    total = len(sets) + len(broken) + 2 + len(gsm_numbers) + summary_checks
    print(f"{total - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

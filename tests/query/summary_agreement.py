#!/usr/bin/env python3
"""tfo-query summary --json against counts made plainly from tfo-query json.

Usage: summary_agreement.py TFO_QUERY SCHEMA EXAMPLES MAKE_CASES

The summary of the example set, of a generated file (every verdict, every
rejection message, h, comments, lines longer than a piece, CR LF, and an e
in the middle), of both with standard input between them (a pipe, and a
file redirected) and of a file past the bound of the changes must be what
this script counts from the bytes and from tfo-query json's objects of each
file: the pieces read and where the e left the rest, the case lines by
outcome, verdict and codec-type pair, the rejected lines by message, and
the commands, each list with its first hundred lines in input order. The
orders of the verdicts and the codec types are the schema's. Each change
that helps most is tried plainly: its side replaced on every case line
that has its configuration, and those lines decided again by tfo-query
json, give its counts before and after and the lines made better and worse.
"""

import json
import os
import subprocess
import sys
import tempfile

from verdict_lines import MORE_LINES

QUERY, SCHEMA, EXAMPLES, MAKE_CASES = sys.argv[1:5]
PIECE = 254
WHITE = b" \t\n\v\f\r"
FIRST = 100
OUTCOMES = ["immediate", "immediate_then_change", "after_change", "not_possible"]

EXPLICIT = "FR_AMR x------- xxxxxxxx 1 n"
# A line for each rejection message, local side and distant side.
REJECTED = [
    "FR_AMR 16 HR_AMR 1", "FR_AMR 1 HR_AMR 6", "x", "XX_AMR 1 FR_AMR 1", "FR_AMR 1 XX_AMR 1",
    f"FR_AMR-WB x------- xxxxxxxx 1 n {EXPLICIT}", "FR_AMR 1 FR_AMR-WB x------- xxxxxxxx 1 n",
    f"FR_AMR x------ xxxxxxxx 1 n {EXPLICIT}", "FR_AMR 1 FR_AMR x------ xxxxxxxx 1 n",
    f"FR_AMR x------- xxxxxxx 1 n {EXPLICIT}", "FR_AMR 1 FR_AMR x------- xxxxxxx 1 n",
    f"HR_AMR ---x-x-x --xxxxxx 5 n {EXPLICIT}", "FR_AMR 1 HR_AMR ---x-x-x --xxxxxx 5 n",
    f"FR_AMR x------- xxxxxxxx 0 n {EXPLICIT}", "FR_AMR 1 FR_AMR x------- xxxxxxxx 0 n",
    f"FR_AMR x------- xxxxxxxx 1 q {EXPLICIT}", "FR_AMR 1 FR_AMR x------- xxxxxxxx 1 q",
    f"FR_AMR x------- -xxxxxxx 1 n {EXPLICIT}", "FR_AMR 1 FR_AMR x------- -xxxxxxx 1 n",
    f"FR_AMR xx------ xxxxxxxx 1 n {EXPLICIT}", "FR_AMR 1 FR_AMR xx------ xxxxxxxx 1 n",
    f"HR_AMR x------- xxxxxxxx 1 n {EXPLICIT}", "FR_AMR 1 HR_AMR x------- xxxxxxxx 1 n",
]


def generated_file():
    """Every verdict and rejection, commands, long lines and CR LF, then an
    e in the middle of the file and lines it leaves unread."""
    cases = subprocess.run([sys.executable, MAKE_CASES, "600"], capture_output=True,
                           check=True).stdout
    lines = [line.encode() for line in REJECTED + MORE_LINES]
    lines += [b"h", b"  h more words", b"; a comment", b";joined is no comment",
              b"FR_AMR 12 HR_AMR 10" + b" " * 300 + b"FR_AMR 1",
              b"UMTS_AMR 1 FR_AMR 1" + b"\t" * 234 + b"\r",  # 254 bytes, then CR LF
              b"GSM_FR 1 GSM_HR 1\r", b"x" * 600]
    middle = b"\n".join(lines) + b"\n"
    some = cases[:cases.index(b"\n", 5000) + 1]
    return cases + middle + some + b" e\n" + some + b"no line end"


def modes(bits):
    return "".join("x" if bits >> (7 - i) & 1 else "-" for i in range(8))


def bounded_file():
    """One explicit local side against every explicit UMTS_AMR side (12,610
    distinct cases, each third one twice): more than the bound's decisions
    allow, so that its candidates are judged over its most frequent cases."""
    lines = []
    for acs in range(1, 256):
        for scs in range(1, 256):
            if acs & ~scs:
                continue
            for om in "ny":
                line = (f"UMTS_AMR ---x-x-x xxxxxxxx 4 y UMTS_AMR {modes(acs)} {modes(scs)} "
                        f"{bin(acs).count('1')} {om}")
                lines += [line] * (2 if len(lines) % 3 == 0 else 1)
    return ("\n".join(lines) + "\n").encode()


def pieces(data):
    """The pieces the console reads, each with the raw bytes it takes."""
    out = []
    for raw in data.splitlines(keepends=True):
        line = raw[:-2] + b"\n" if raw.endswith(b"\r\n") else raw
        chunks = [line[i:i + PIECE] for i in range(0, len(line), PIECE)]
        for chunk in chunks[:-1]:
            out.append((chunk, PIECE))
        out.append((chunks[-1], len(raw) - PIECE * (len(chunks) - 1)))
    return out


def command(piece):
    words = piece.split()
    return words[0].decode("latin-1") if words and words[0] in (b";", b"e", b"h") else None


def new_list():
    return {"count": 0, "first": []}


def add(lst, ref):
    lst["count"] += 1
    if len(lst["first"]) < FIRST:
        lst["first"].append(ref)


def listed(lst):
    return {"count": lst["count"], "first": lst["first"], "more": lst["count"] - len(lst["first"])}


def plain_summary(files, verdict_order, type_order):
    """files: (name, bytes, the objects of tfo-query json over them)."""
    by_outcome = {outcome: new_list() for outcome in OUTCOMES}
    by_verdict, by_pair, by_message = {}, {}, {}
    rejected = new_list()
    commands = {"comments": 0, "help": 0, "exit": 0}
    file_entries = []
    total = 0
    for index, (name, data, objects) in enumerate(files):
        objects = iter(objects)
        line, part, taken, read, ended = 1, 1, 0, 0, None
        for piece, raw in pieces(data):
            ref = {"file": index, "line": line, "piece": part}
            line, part = (line + 1, 1) if piece.endswith(b"\n") else (line, part + 1)
            read += 1
            taken += raw
            said = command(piece)
            if said == "e":
                commands["exit"] += 1
                ended = ref
                break
            if said == ";":
                commands["comments"] += 1
                continue
            if said == "h":
                commands["help"] += 1
                continue
            obj = next(objects)
            assert (obj["line"], obj["piece"]) == (ref["line"], ref["piece"]), (obj, ref)
            if not obj["accepted"]:
                add(rejected, ref)
                add(by_message.setdefault(obj["error"], new_list()), ref)
                continue
            add(by_outcome[obj["outcome"]], ref)
            verdict = by_verdict.setdefault(obj["verdict_name"], {
                "verdict": obj["verdict"], "outcome": obj["outcome"], "list": new_list()})
            add(verdict["list"], ref)
            pair = by_pair.setdefault((obj["local"]["type"], obj["distant"]["type"]),
                                      {"outcomes": [0] * 4, "list": new_list()})
            pair["outcomes"][OUTCOMES.index(obj["outcome"])] += 1
            add(pair["list"], ref)
        assert next(objects, None) is None, f"json has objects after the end of {name}"
        rest = data[taken:] if ended else b""
        unread = rest.count(b"\n") + (1 if rest and not rest.endswith(b"\n") else 0)
        file_entries.append({"name": name, "lines": read, "ended": ended,
                             "unread_lines": unread, "unread_bytes": len(rest)})
        total += read
    verdicts = sorted(by_verdict, key=lambda v: (-by_verdict[v]["list"]["count"],
                                                 verdict_order.index(v)))
    pairs = sorted(by_pair, key=lambda p: (type_order.index(p[0]), type_order.index(p[1])))
    # Python's sort is stable: ties keep the order of first occurrence.
    messages = sorted(by_message, key=lambda m: -by_message[m]["count"])
    return {
        "files": file_entries,
        "lines": total,
        "cases": sum(lst["count"] for lst in by_outcome.values()),
        "by_outcome": [{"outcome": o, **listed(by_outcome[o])} for o in OUTCOMES],
        "by_verdict": [{"verdict_name": v, "verdict": by_verdict[v]["verdict"],
                        "outcome": by_verdict[v]["outcome"], **listed(by_verdict[v]["list"])}
                       for v in verdicts],
        "by_type_pair": [{"local": p[0], "distant": p[1], "outcomes": by_pair[p]["outcomes"],
                          **listed(by_pair[p]["list"])} for p in pairs],
        "rejected": {**listed(rejected),
                     "by_message": [{"message": m, **listed(by_message[m])} for m in messages]},
        "commands": commands,
    }


def side_text(side):
    if side["given"] == "number":
        return f"{side['type']} {side['number']}"
    return f"{side['type']} {side['ACS']} {side['SCS']} {side['MACS']} {side['OM']}"


def explicit_text(side):
    return f"{side['type']} {side['ACS']} {side['SCS']} {side['MACS']} {side['OM']}"


def check_changes(name, summary, files):
    """Each change that the summary names, tried plainly: every case line
    whose side has the configuration, that side replaced and the line
    decided again by tfo-query json (a distant side given by number written
    out where the local side is explicit, as no line form has it so)."""
    ok = True
    cases = [({"file": index, "line": obj["line"], "piece": obj["piece"]}, obj)
             for index, (_, _, objects) in enumerate(files)
             for obj in objects if obj["accepted"]]
    for change in summary["changes"]["list"]:
        side, other = ("local", "distant") if change["side"] == "local" else ("distant", "local")
        taking = [(ref, obj) for ref, obj in cases if side_text(obj[side]) == change["config"]]
        before = [0] * 4
        for _, obj in taking:
            before[OUTCOMES.index(obj["outcome"])] += 1
        expected = {"cases": len(taking), "short": len(taking) - before[0], "before": before,
                    "after": before, "better": listed(new_list()), "worse": listed(new_list())}
        if change["replacement"] is not None:
            lines = []
            for _, obj in taking:
                sides = {side: change["replacement"], other: side_text(obj[other])}
                if len(sides["local"].split()) > 2:
                    sides["distant"] = (change["replacement"] if side == "distant"
                                        else explicit_text(obj["distant"]))
                lines.append(f"{sides['local']} {sides['distant']}")
            decided = json_objects(("\n".join(lines) + "\n").encode())
            assert all(obj["accepted"] for obj in decided), (change, lines)
            after, better, worse = [0] * 4, new_list(), new_list()
            for (ref, obj), new in zip(taking, decided):
                after[OUTCOMES.index(new["outcome"])] += 1
                was, now = OUTCOMES.index(obj["outcome"]), OUTCOMES.index(new["outcome"])
                if now < was:
                    add(better, ref)
                elif now > was:
                    add(worse, ref)
            expected.update(after=after, better=listed(better), worse=listed(worse))
        got = {key: change[key] for key in expected}
        if got != expected:
            print(f"{name}: the change of {change['side']} {change['config']} to "
                  f"{change['replacement']}:\n got      {got}\n expected {expected}")
            ok = False
    return ok


def json_objects(data):
    out = subprocess.run([QUERY, "json"], input=data, capture_output=True, check=True).stdout
    return [json.loads(line) for line in out.decode("utf-8").splitlines()]


def summary_of(args, data=b"", stdin_path=None):
    """The summary of args, standard input data (a pipe) or the file at
    stdin_path (a regular file)."""
    if stdin_path is None:
        result = subprocess.run([QUERY, "summary", "--json", *args], input=data,
                                capture_output=True, check=False)
    else:
        with open(stdin_path, "rb") as stdin:
            result = subprocess.run([QUERY, "summary", "--json", *args], stdin=stdin,
                                    capture_output=True, check=False)
    assert result.returncode == 0 and result.stderr == b"", result
    out = result.stdout.decode("utf-8")
    assert out.endswith("}\n") and out.count("\n") == 1, "one object and a newline"
    return json.loads(out)


def compare(name, got, expected):
    got = dict(got)
    assert list(got) == list(expected) + ["changes"], f"{name}: keys {list(got)}"
    del got["changes"]
    for key in expected:
        if got[key] != expected[key]:
            print(f"{name}: {key} differs:\n got      {json.dumps(got[key])[:2000]}\n"
                  f" expected {json.dumps(expected[key])[:2000]}")
            return False
    return True


def main():
    with open(SCHEMA, encoding="utf-8") as file:
        defs = json.load(file)["$defs"]
    verdict_order = defs["verdict_name"]["enum"]
    type_order = defs["type"]["enum"]
    with open(EXAMPLES, "rb") as file:
        examples = file.read()
    generated = generated_file()
    ok = True
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "generated.txt")
        with open(path, "wb") as file:
            file.write(generated)
        plain_examples = ("examples", examples, json_objects(examples))
        plain_generated = (path, generated, json_objects(generated))
        bounded = bounded_file()
        bounded_path = os.path.join(work, "bounded.txt")
        with open(bounded_path, "wb") as file:
            file.write(bounded)
        runs = [
            ("the example set", [EXAMPLES], b"", [(EXAMPLES,) + plain_examples[1:]]),
            ("the generated file", [path], b"", [plain_generated]),
            ("standard input alone", [], generated, [("-",) + plain_generated[1:]]),
            ("two files and standard input between them", [EXAMPLES, "-", path], generated,
             [(EXAMPLES,) + plain_examples[1:], ("-",) + plain_generated[1:], plain_generated]),
            ("a file past the bound", [bounded_path], b"",
             [(bounded_path, bounded, json_objects(bounded))]),
        ]
        changes_seen = []
        for name, args, data, files in runs:
            expected = plain_summary(files, verdict_order, type_order)
            summary = summary_of(args, data)
            ok = compare(name, summary, expected) and ok
            ok = check_changes(name, summary, files) and ok
            changes_seen += summary["changes"]["list"]
        # Standard input redirected from a file is read to its end, and what
        # follows its e counted.
        expected = plain_summary([("-",) + plain_generated[1:]], verdict_order, type_order)
        ok = compare("standard input from a file", summary_of([], stdin_path=path),
                     expected) and ok
        assert expected["files"][0]["unread_bytes"] > 5000, "the file's rest counted"
        # What the generated file must hold for the comparison to mean much.
        expected = plain_summary([plain_generated], verdict_order, type_order)
        assert len(expected["by_verdict"]) == len(verdict_order), "every verdict"
        assert len(expected["rejected"]["by_message"]) == 23, "every message"
        entry = expected["files"][0]
        assert entry["ended"] and entry["unread_lines"] > 50 and entry["unread_bytes"] > 5000, \
            "an e in the middle"
        assert any(r["piece"] > 1 for m in expected["rejected"]["by_message"]
                   for r in m["first"]), "a later piece of a long line"
        assert any(lst["more"] > 0 for lst in expected["by_outcome"]), "a list of more"
        assert any(c["worse"]["count"] > 0 for c in changes_seen), "a change that makes worse"
        assert any(c["better"]["count"] > 1 for c in changes_seen), "a change of many lines"
        assert summary_of([bounded_path])["changes"]["bounded"], "a change past the bound"
        assert any("type:" in (c["change"] or "") for c in changes_seen), "a change of type"
    if not ok:
        sys.exit(1)
    print("summary agrees with the plain counts over", len(runs), "runs")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes a deterministic file of tfo input lines to standard output.

Usage: make_cases.py LINES [--accepted-only | --varied | --users]

Most lines are accepted cases of all three line forms, spread over every kind
of codec type pair (narrow-band, single-mode UMTS, fixed and adaptive
wideband, identical GSM, and pairs that cannot use TFO) with every
combination of OM flags. Two lines in a hundred are faulty and one in a
hundred is a comment; --accepted-only leaves both out. Every valid line is
built so that it passes all of the tool's checks, and the same arguments
always give the same bytes.

--varied writes accepted lines as people type them: about 40,000 distinct
cases, each with one blank, the column layout or a tab between its fields
(a third each), and one line in ten ended by CR LF.

--users writes accepted lines as users write them, of more distinct
configurations than a memo of tfo-query holds: some 140,000, half of the
lines from 5,000 of them that recur, the other half from all of them; each
line spelt anew: '.' for '-' and 'X' for 'x' in mode strings, numbers with
leading zeros or a plus sign, "yes" and "no" for the distant OM, blanks,
tabs or the column layout between the fields, and one line in ten ended by
CR LF.
"""

import sys


class Lcg:
    """A small linear congruential generator: the same seed gives the same
    sequence on every Python version."""

    def __init__(self, seed):
        self.state = seed

    def below(self, n):
        self.state = (self.state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        return (self.state >> 33) % n

    def pick(self, items):
        return items[self.below(len(items))]


# Names by kind, as typed on input.
MUTUAL_AMR = ["HR_AMR", "FR_AMR", "UMTS_AMR_2", "UMTS_AMR2", "OHR_AMR"]
WIDEBAND_FIXED = ["FR_AMR-WB", "FR_AMR_WB", "OHR_AMR-WB", "OHR_AMR_WB"]
WIDEBAND_ADAPTIVE = ["OFR_AMR-WB", "OFR_AMR_WB", "UMTS_AMR-WB", "UMTS_AMR_WB"]
GSM = ["GSM_EFR", "GSM_FR", "GSM_HR"]
NARROW_BAND = MUTUAL_AMR + ["UMTS_AMR"] + GSM  # accepted for an explicit side


def preferred_numbers(name):
    if name == "HR_AMR":
        return [0, 1, 2, 3, 4, 5, 8, 9, 10]
    if name in WIDEBAND_FIXED:
        return [0, 1]
    if name in WIDEBAND_ADAPTIVE:
        return [0, 1, 2, 3, 4, 5]
    return list(range(16))


def mode_text(modes):
    return "".join("x" if modes & (1 << bit) else "-" for bit in range(7, -1, -1))


def count(modes):
    return bin(modes).count("1")


def explicit_side(rng, name):
    """ACS, SCS, MACS and OM of a valid explicit side of type `name`."""
    if name in GSM:
        # Not examined by the tool; any texts and any OM letter will do.
        return [mode_text(rng.below(256)), mode_text(rng.below(256)),
                str(rng.below(9)), rng.pick("nyq")]
    max_macs = 4 if name in ("HR_AMR", "FR_AMR", "OHR_AMR") else 8
    allowed = 0x3F if name == "HR_AMR" else 0xFF
    scs = 0
    while scs == 0:
        scs = rng.below(256) & allowed
    acs = 0
    while acs == 0 or count(acs) > max_macs:
        acs = rng.below(256) & scs
    macs = count(acs) + rng.below(max_macs - count(acs) + 1)
    return [mode_text(acs), mode_text(scs), str(macs), rng.pick("ny")]


def pair_of_kind(rng):
    """A (local, distant) pair of names, weighted towards the narrow-band
    pairs that print the full table."""
    kind = rng.below(100)
    if kind < 50:
        if rng.below(8) == 0:
            return "UMTS_AMR", "UMTS_AMR"
        return rng.pick(MUTUAL_AMR), rng.pick(MUTUAL_AMR)
    if kind < 60:
        sides = ["UMTS_AMR", rng.pick(["UMTS_AMR_2", "UMTS_AMR2"])]
        if rng.below(2):
            sides.reverse()
        return sides[0], sides[1]
    if kind < 68:
        wide = WIDEBAND_FIXED + WIDEBAND_ADAPTIVE
        l, d = rng.pick(WIDEBAND_FIXED), rng.pick(wide)
        return (l, d) if rng.below(2) else (d, l)
    if kind < 76:
        return rng.pick(WIDEBAND_ADAPTIVE), rng.pick(WIDEBAND_ADAPTIVE)
    if kind < 80:
        name = rng.pick(GSM)
        return name, name
    # Pairs that cannot use TFO: a GSM side against another type, UMTS_AMR
    # against HR_AMR, FR_AMR or OHR_AMR, narrow-band against wideband.
    others = [(rng.pick(GSM), rng.pick(MUTUAL_AMR + ["UMTS_AMR"])),
              ("UMTS_AMR", rng.pick(["HR_AMR", "FR_AMR", "OHR_AMR"])),
              (rng.pick(MUTUAL_AMR), rng.pick(WIDEBAND_FIXED + WIDEBAND_ADAPTIVE))]
    l, d = rng.pick(others)
    return (l, d) if rng.below(2) else (d, l)


def accepted_fields(rng):
    """The fields of an accepted line and its form."""
    l, d = pair_of_kind(rng)
    # Explicit sides exist only for narrow-band and GSM types.
    forms = [1]
    if d in NARROW_BAND:
        forms.append(2)
        if l in NARROW_BAND:
            forms.append(3)
    form = rng.pick(forms)
    if form == 1:
        fields = [l, str(rng.pick(preferred_numbers(l))), d,
                  str(rng.pick(preferred_numbers(d)))]
    elif form == 2:
        fields = [l, str(rng.pick(preferred_numbers(l))), d] + explicit_side(rng, d)
    else:
        fields = [l] + explicit_side(rng, l) + [d] + explicit_side(rng, d)
    return fields, form


def column_layout(fields, form):
    """The column layout of the help text's examples."""
    widths = {1: [12, 25, 11, 0], 2: [12, 25, 11, 9, 9, 2, 0],
              3: [12, 9, 9, 2, 5, 11, 9, 9, 2, 0]}[form]
    return "".join(f.ljust(w - 1) + " " if w else f for f, w in zip(fields, widths)).rstrip()


def accepted_line(rng, varied=False):
    fields, form = accepted_fields(rng)
    if varied:
        layout = rng.below(3)
        if layout == 2:
            return "\t".join(fields)
        if layout == 0:
            return " ".join(fields)
    elif rng.below(4) == 0:
        return " ".join(fields)
    return column_layout(fields, form)


def respelt(rng, fields, form):
    """The fields of a line as a user may spell them: the same
    configuration."""
    out = []
    for i, field in enumerate(fields):
        if len(field) == 8 and set(field) <= set("x-"):
            if rng.below(4) == 0:
                field = field.replace("-", ".")
            if rng.below(4) == 0:
                field = field.replace("x", "X")
        elif field.isdigit():
            spelling = rng.below(8)
            if spelling == 0:
                field = "00" + field
            elif spelling == 1:
                field = "+" + field
        elif form > 1 and i == len(fields) - 1 and rng.below(3) == 0:
            field = {"y": "yes", "n": "no"}.get(field, field)
        out.append(field)
    layout = rng.below(4)
    if layout == 0:
        return "\t".join(out)
    if layout == 1:
        return " ".join(out)
    if layout == 2:
        return "  ".join(out)
    return column_layout(out, form)


REJECTED = [
    "FR_AMR      x--x-x-x xxxxxxxx 4 y    HR_AMR     12",
    "fr_amr      12                       HR_AMR     10",
    "FR_AMR      12                       hr_amr     10",
    "HR_AMR      7                        FR_AMR     1",
    "FR_AMR      1                        UMTS_AMR-WB 6",
    "FR_AMR      1                        FR_AMR-WB  x--x-x-x xxxxxxxx 4 y",
    "FR_AMR      x--x-x-- xxxxxxx 4 y     HR_AMR     ---x-x-x --xxxxxx 3 n",
    "FR_AMR      x--x-x-x xxxxxxxx 5 y    HR_AMR     ---x-x-x --xxxxxx 3 n",
    "UMTS_AMR    x--x-x-x xxxxxxxx 9 n    UMTS_AMR_2 x------- xxxxxxxx 1 n",
    "FR_AMR      x--x-x-x xxxxxxxx 4 Y    HR_AMR     ---x-x-x --xxxxxx 3 n",
    "FR_AMR      x--x-x-x -xxxxxxx 4 y    HR_AMR     ---x-x-x --xxxxxx 3 n",
    "FR_AMR      xxxxx--- xxxxxxxx 4 y    HR_AMR     ---x-x-x --xxxxxx 3 n",
    "FR_AMR      12                       HR_AMR     ---x-x-x -xxxxxxx 3 n",
    "   ",
    ";FR_AMR 12 HR_AMR 10",
]

COMMENTS = [
    "; regression set: narrow-band pairs",
    ";\tnext block from the network configuration",
    "   ; both sides adaptive",
]


# Distinct accepted lines; the file cycles through them. A prime number of
# them keeps the cycle out of step with the slots of faulty lines and
# comments.
POOL_SIZE = 4999
# The varied file's distinct cases, a prime number of them too.
VARIED_POOL_SIZE = 40009


def varied(lines):
    rng = Lcg(20261224)
    pool = [accepted_line(rng, varied=True) for _ in range(VARIED_POOL_SIZE)]
    out = []
    for i in range(lines):
        out.append(pool[i % VARIED_POOL_SIZE] + ("\r\n" if i % 10 == 7 else "\n"))
    sys.stdout.write("".join(out))


# The users' file: distinct cases, and those of them that recur.
USERS_POOL_SIZE = 140009
USERS_RECURRING = 5003


def users(lines):
    rng = Lcg(20261226)
    pool = [accepted_fields(rng) for _ in range(USERS_POOL_SIZE)]
    out = []
    for i in range(lines):
        if rng.below(2):
            fields, form = pool[rng.below(USERS_RECURRING)]
        else:
            fields, form = pool[rng.below(USERS_POOL_SIZE)]
        out.append(respelt(rng, fields, form) + ("\r\n" if i % 10 == 7 else "\n"))
    sys.stdout.write("".join(out))


def main():
    options = ("--accepted-only", "--varied", "--users")
    if sys.argv[1:] in (["--help"], ["-h"]):
        sys.stdout.write(__doc__)
        return
    if (len(sys.argv) not in (2, 3) or not sys.argv[1].isdigit()
            or (len(sys.argv) == 3 and sys.argv[2] not in options)):
        sys.exit(__doc__)
    lines = int(sys.argv[1])
    if sys.argv[2:] == ["--varied"]:
        varied(lines)
        return
    if sys.argv[2:] == ["--users"]:
        users(lines)
        return
    accepted_only = len(sys.argv) == 3
    rng = Lcg(20240601)
    pool = [accepted_line(rng) for _ in range(POOL_SIZE)]
    out = []
    taken = 0
    for i in range(lines):
        slot = i % 100
        if not accepted_only and slot in (13, 47):
            out.append(REJECTED[i // 100 % len(REJECTED)])
        elif not accepted_only and slot == 71:
            out.append(COMMENTS[i // 100 % len(COMMENTS)])
        else:
            out.append(pool[taken % POOL_SIZE])
            taken += 1
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()

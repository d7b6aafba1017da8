#!/usr/bin/env python3
"""The dialogue at the prompt, as a person at a console has it.

Usage: prompt_test.py TOOL [SECONDS] [--terminal]

Starts TOOL with standard input and both output streams on pipes (standard
error in the same pipe as standard output), or with --terminal on a
pseudo-terminal (in raw mode, so that the bytes pass as they are), and for
each step sends one line and reads until the whole answer, up to and
including the next prompt, has arrived; only then does it send the next
line. When an answer has not arrived within SECONDS (default 10), the tool
is waiting for input with output held back, and the test fails.
"""

import os
import select
import subprocess
import sys
import time
import tty

HELP_LINES = [
    "=====================================================================",
    "TFO Decision Algorithm; Quorveldane for TS 28.062 Version B.0.0      ",
    " " * 69,
    "for GSM_FR     GSM_HR      GSM_EFR                                   ",
    "    FR_AMR     HR_AMR      OHR_AMR     UMTS_AMR_2    UMTS_AMR        ",
    "    FR_AMR-WB  OFR_AMR-WB  OHR_AMR-WB  UMTS_AMR-WB                   ",
    " " * 69,
    "This TFO Decision Algorithm determines, if TFO can be established    ",
    "                                        and on which Configuration.  ",
    " " * 69,
    "Several input formats are supported (l_=local and d_=distant):       ",
    " " * 69,
    "l_Type      Preferred_Config.        d_Type     Preferred_Config.    ",
    "l_Type      Preferred_Config.        d_Type     ACS      SCS  MACS OM",
    "l_Type      ACS      SCS   MACS OM   d_Type     ACS      SCS  MACS OM",
    " " * 69,
    "Preferred_Config.: 0..15 for AMR and 0..5 for AMR-WB.                ",
    " " * 69,
    "ACS and SCS: highest ... lowest mode; x: mode present, -: not present",
    "MACS: 1..8; OM: n or y.                                              ",
    " " * 69,
    "Please separate parameters by blanks or tabs. Valid examples are:    ",
    " " * 69,
    "GSM_EFR     1                        GSM_EFR    1                    ",
    "FR_AMR      12                       HR_AMR     10                   ",
    "FR_AMR      x--x-x-x xxxxxxxx 4 y    HR_AMR     ---x-x-x --xxxxxx 3 n",
    "UMTS_AMR    x------- xxxxxxxx 1 n    UMTS_AMR_2 x------- xxxxxxxx 1 n",
    "UMTS_AMR_2  1                        HR_AMR     ---x-x-x --xxxxxx 3 n",
    "UMTS_AMR-WB 5                        FR_AMR-WB  0                    ",
    "=====================================================================",
]
HELP = "".join(line + "\n" for line in HELP_LINES)
PROMPT = " \nYour input, please; (e=exit h=help ;=comment):\n\n"
SEPARATOR = "-" * 69 + " \n"
BANNER = ("=" * 75 + "\n" + "Exiting TFO Quorveldane" + " " * 52 + "\n" +
          "=" * 75 + "\n")

# FR_AMR 12 against HR_AMR 10: both sides fixed, common modes 4.75, 5.90
# and 6.70.
EXAMPLE_LINE = "FR_AMR      12                       HR_AMR     10\n"
EXAMPLE_ANSWER = (
    SEPARATOR + "==> " +
    "Immediate TFO on iACS; FR-HR Matching; no further optimisation\n\n" +
    "\n\tFR_AMR     \t\t\t\tHR_AMR     \n" +
    "\tMACS = 4\t\t\t\tMACS = 4\n" +
    "\tOM   = no\t\t\t\tOM   = no\n" +
    "\n\tSCS\tACS\tiACS\toACS\tcSCS\tACS\tSCS\n" +
    "12.2\t-\t-\t-\t-\t-\t-\t-\n" +
    "10.2\tx\tx\t-\t-\t-\t-\t-\n" +
    "7.95\t-\t-\t-\t-\t-\t-\t-\n" +
    "7.40\t-\t-\t-\t-\t-\tx\tx\n" +
    "6.70\tx\tx\tx\tx\tx\tx\tx\n" +
    "5.90\tx\tx\tx\tx\tx\tx\tx\n" +
    "5.15\t-\t-\t-\t-\t-\t-\t-\n" +
    "4.75\tx\tx\tx\tx\tx\tx\tx\n" +
    PROMPT)

GSM_LINE = "GSM_EFR     1                        GSM_EFR    1\n"
GSM_ANSWER = SEPARATOR + "==> " + "Immediate TFO\n\n" + PROMPT

# (line sent, answer expected before the tool waits again). None sends
# nothing.
STEPS = [
    (None, HELP + PROMPT),
    (EXAMPLE_LINE, EXAMPLE_ANSWER),
    ("HR_AMR      7                        FR_AMR     1\n",
     "\a\aERROR in local Codec Type: This Preferred Configuration is not "
     "allowed \n" + PROMPT),
    # An answer of several of the tool's buffers (over 1 MiB each), which
    # it writes while deciding: all of it arrives before the tool waits.
    ("h\n" * 1500, (HELP + PROMPT) * 1500),
    # A comment switches the echo on and is answered by its echo alone.
    ("; from here on every line is echoed\n",
     "; from here on every line is echoed\n"),
    ("h\n", "h\n" + HELP + PROMPT),
    (GSM_LINE, GSM_LINE + GSM_ANSWER),
    ("e\n", "e\n OK exit now\n" + BANNER),
]


class Failure(Exception):
    pass


def compared(want, got):
    """The expected and the received bytes, from a little before where they
    first differ."""
    at = next((i for i, (w, g) in enumerate(zip(want, got)) if w != g),
              min(len(want), len(got)))
    start = max(0, at - 100)
    return (f"{len(got)} of {len(want)} bytes, first difference at {at}\n"
            f"expected {want[start:at + 200]!r}\n"
            f"got      {got[start:at + 200]!r}")


def read_answer(fd, expected, seconds):
    """Reads until len(expected) bytes have come, or fails at the time-out."""
    want = expected.encode()
    got = bytearray()
    deadline = time.monotonic() + seconds
    while len(got) < len(want):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise Failure(
                f"no complete answer within {seconds} s: the tool waits for "
                f"input with output held back.\n{compared(want, got)}")
        chunk = os.read(fd, 65536)
        if not chunk:
            raise Failure(f"output ended early.\n{compared(want, got)}")
        got += chunk
    if got != want:
        raise Failure(f"wrong answer.\n{compared(want, got)}")


def nothing_arrives(fd, seconds):
    if select.select([fd], [], [], seconds)[0]:
        raise Failure(f"unexpected output {os.read(fd, 65536)!r}")


def read_rest(fd):
    """What comes until the tool closes its side (EIO on a terminal)."""
    rest = b""
    while True:
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return rest
        if not chunk:
            return rest
        rest += chunk


def start(tool, terminal):
    """The tool's process, the descriptor its answers come from and the one
    its lines go to."""
    if not terminal:
        process = subprocess.Popen([tool], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, bufsize=0)
        return process, process.stdout.fileno(), process.stdin.fileno()
    master, slave = os.openpty()
    tty.setraw(slave)
    process = subprocess.Popen([tool], stdin=slave, stdout=slave,
                               stderr=slave)
    os.close(slave)
    return process, master, master


def send(fd, data):
    view = memoryview(data)
    while view:
        view = view[os.write(fd, view):]


def run(tool, seconds, terminal):
    tool_process, fd, to_tool = start(tool, terminal)
    try:
        for number, (line, answer) in enumerate(STEPS, 1):
            try:
                if line is not None:
                    send(to_tool, line.encode())
                read_answer(fd, answer, seconds)
            except Failure as failure:
                raise Failure(f"step {number}, line {line[:60]!r}: {failure}")
            if number == 2:
                # Half a line is no line yet: no answer until the rest comes.
                send(to_tool, GSM_LINE[:20].encode())
                nothing_arrives(fd, 0.3)
                send(to_tool, GSM_LINE[20:].encode())
                read_answer(fd, GSM_ANSWER, seconds)
        if not terminal:
            tool_process.stdin.close()
        rest = read_rest(fd)
        if rest:
            raise Failure(f"output after the exit banner: {rest!r}")
        status = tool_process.wait(timeout=seconds)
        if status != 0:
            raise Failure(f"exit status {status}, expected 0")
    finally:
        if tool_process.poll() is None:
            tool_process.kill()
            tool_process.wait()
        if terminal:
            os.close(fd)


def main():
    args = sys.argv[1:]
    terminal = "--terminal" in args
    args = [arg for arg in args if arg != "--terminal"]
    if len(args) not in (1, 2):
        sys.exit(__doc__)
    seconds = float(args[1]) if len(args) == 2 else 10.0
    try:
        run(args[0], seconds, terminal)
    except Failure as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
    print("prompt behaviour as expected")


if __name__ == "__main__":
    main()

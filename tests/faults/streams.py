#!/usr/bin/env python3
"""The tool's streams set up as a hostile environment may leave them.

Usage: streams.py TOOL

Each row of STREAM_SET_UPS starts TOOL on one input with its three standard
streams set up in some way, and names the exact bytes that standard output
and standard error must hold afterwards (None where the stream goes to a
device that keeps nothing) and how the tool must end: its exit status, or
the signal that ended it.

A stream that cannot be written loses only its own bytes: with standard
error failing, standard output still gets every byte and the exit status is
1. Standard output that cannot be written ends the tool with a message on
standard error and status 1, or by SIGPIPE where its reader has gone, as
Unix tools do; the messages on standard error about the lines read before
the failure still go out. A stream set non-blocking by the other side is waited for,
not taken as failed or ended.
"""

import dataclasses
import fcntl
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(HERE, "help_text.txt"), "rb") as help_file:
    HELP = help_file.read()
PROMPT = b" \nYour input, please; (e=exit h=help ;=comment):\n\n"
BANNER = (b"=" * 75 + b"\nExiting TFO Quorveldane" + b" " * 52 + b"\n" +
          b"=" * 75 + b"\n")
NO_FORM = (b"\a\aERROR! This combination of parameters is not supported by "
           b"this program\n")

# A rejected line, then 100 help commands: about 220 KB on standard output,
# more than a pipe holds.
HELPS = 100
INPUT = b"no such case\n" + b"h\n" * HELPS + b"e\n"
OUT = (HELP + PROMPT + PROMPT + (HELP + PROMPT) * HELPS + b" OK exit now\n" +
       BANNER)
ERR = NO_FORM


def write_error(reason):
    return b"tfo: write error: " + reason + b"\n"


@dataclasses.dataclass
class Row:
    name: str
    stdin: str  # "file", "slow non-blocking pipe"
    stdout: str  # "file", "/dev/full", "closed", "pipe, reader gone",
    #              "pipe, reader stops after 10 bytes",
    #              "slow non-blocking pipe"
    stderr: str  # "file", "/dev/full", "closed"
    out: bytes  # None: not kept
    err: bytes
    status: int  # exit status, or minus the number of the ending signal
    ignore_sigpipe: bool = False


STREAM_SET_UPS = [
    Row("working streams", "file", "file", "file", OUT, ERR, 0),
    Row("standard error to a full device", "file", "file", "/dev/full", OUT,
        None, 1),
    Row("standard error closed", "file", "file", "closed", OUT, None, 1),
    Row("standard output to a full device", "file", "/dev/full", "file", None,
        write_error(b"No space left on device"), 1),
    Row("standard output closed", "file", "closed", "file", None,
        write_error(b"Bad file descriptor"), 1),
    Row("standard output and error closed", "file", "closed", "closed", None,
        None, 1),
    Row("standard output and error to a full device", "file", "/dev/full",
        "/dev/full", None, None, 1),
    Row("reader of standard output gone", "file", "pipe, reader gone", "file",
        b"", b"", -signal.SIGPIPE),
    Row("reader of standard output gone, SIGPIPE ignored", "file",
        "pipe, reader gone", "file", b"", write_error(b"Broken pipe"), 1,
        ignore_sigpipe=True),
    Row("reader of standard output stops early", "file",
        "pipe, reader stops after 10 bytes", "file", OUT[:10], ERR,
        -signal.SIGPIPE),
    Row("reader of standard output stops early, SIGPIPE ignored", "file",
        "pipe, reader stops after 10 bytes", "file", OUT[:10],
        ERR + write_error(b"Broken pipe"), 1, ignore_sigpipe=True),
    Row("non-blocking standard output, slow reader", "file",
        "slow non-blocking pipe", "file", OUT, ERR, 0),
    Row("non-blocking standard input, slow writer", "slow non-blocking pipe",
        "file", "file", OUT, ERR, 0),
    Row("non-blocking standard input and output, slow on both ends",
        "slow non-blocking pipe", "slow non-blocking pipe", "/dev/full", OUT,
        None, 1),
]

SECONDS = 60


def set_non_blocking(fd):
    fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)


def read_all(fd):
    """Everything until the end, also from a descriptor set non-blocking."""
    fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) & ~os.O_NONBLOCK)
    data = b""
    while True:
        chunk = os.read(fd, 65536)
        if not chunk:
            return data
        data += chunk


def run(tool, row, work):
    """Runs the tool as `row` says; returns (out, err, status)."""
    closed = []
    parent_ends = []  # pipe ends the tool must not keep open
    in_file = os.path.join(work, "in")
    with open(in_file, "wb") as f:
        f.write(INPUT)
    files = {}

    def target(kind, stream):
        if kind == "file":
            files[stream] = os.path.join(work, stream)
            return open(files[stream], "wb")
        if kind == "/dev/full":
            return open("/dev/full", "wb")
        if kind == "closed":
            closed.append({"out": 1, "err": 2}[stream])
            return subprocess.DEVNULL
        read_end, write_end = os.pipe()
        if kind == "pipe, reader gone":
            os.close(read_end)
        else:
            parent_ends.append(read_end)
        if kind == "slow non-blocking pipe":
            set_non_blocking(write_end)
        return write_end

    if row.stdin == "file":
        stdin = open(in_file, "rb")
        writer_end = None
    else:
        stdin, writer_end = os.pipe()
        set_non_blocking(stdin)
    stdout = target(row.stdout, "out")
    stderr = target(row.stderr, "err")

    def set_up_child():
        if row.ignore_sigpipe:
            signal.signal(signal.SIGPIPE, signal.SIG_IGN)
        for fd in closed:
            os.close(fd)

    process = subprocess.Popen([tool], stdin=stdin, stdout=stdout,
                               stderr=stderr, preexec_fn=set_up_child)
    for end in (stdin, stdout, stderr):
        if isinstance(end, int) and end >= 0:
            os.close(end)
        elif hasattr(end, "close"):
            end.close()

    feeder = None
    if writer_end is not None:
        def feed():
            # Ten bytes at a time, with pauses in which the tool finds no
            # input.
            try:
                for at in range(0, len(INPUT), 10):
                    time.sleep(0.01)
                    os.write(writer_end, INPUT[at:at + 10])
            except BrokenPipeError:
                pass  # the tool ended early; its row says so
            os.close(writer_end)
        feeder = threading.Thread(target=feed)
        feeder.start()

    out = None
    if row.stdout == "slow non-blocking pipe":
        # The tool meets a full pipe before this reader starts.
        time.sleep(0.3)
        out = read_all(parent_ends[0])
    elif row.stdout == "pipe, reader stops after 10 bytes":
        out = b""
        while len(out) < 10:
            chunk = os.read(parent_ends[0], 10 - len(out))
            if not chunk:
                break
            out += chunk
    elif row.stdout == "pipe, reader gone":
        out = b""
    for end in parent_ends:
        os.close(end)
    try:
        status = process.wait(timeout=SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        status = "no end within %d s" % SECONDS
    if feeder is not None:
        feeder.join()
    if "out" in files:
        with open(files["out"], "rb") as f:
            out = f.read()
    err = None
    if "err" in files:
        with open(files["err"], "rb") as f:
            err = f.read()
    return out, err, status


def describe(data):
    if data is None:
        return "nothing kept"
    return "%d bytes, starting %r" % (len(data), data[:60])


def first_difference(actual, expected):
    for at, (a, e) in enumerate(zip(actual, expected)):
        if a != e:
            return at
    return min(len(actual), len(expected))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    tool = sys.argv[1]
    failed = 0
    for row in STREAM_SET_UPS:
        with tempfile.TemporaryDirectory() as work:
            out, err, status = run(tool, row, work)
        problems = []
        if status != row.status:
            problems.append("ended with %s, expected %s" % (status, row.status))
        for stream, actual, expected in (("standard output", out, row.out),
                                         ("standard error", err, row.err)):
            if actual != expected:
                where = ""
                if actual is not None and expected is not None:
                    where = " (first difference at byte %d)" % first_difference(
                        actual, expected)
                problems.append("%s holds %s%s; expected %s" % (
                    stream, describe(actual), where, describe(expected)))
        for problem in problems:
            print("FAIL: %s: %s" % (row.name, problem))
        failed += 1 if problems else 0
        if not problems:
            print("ok: %s" % row.name)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""tfo-query's command line: a table of rows, each the arguments, the
standard input, and the exact standard output, standard error and exit
status they must give.

Usage: cli_test.py TFO_QUERY VERSION
"""

import os
import subprocess
import sys
import tempfile
import threading

QUERY = sys.argv[1]
VERSION = sys.argv[2]

HINT = "Try 'tfo-query --help'.\n"
NO_FORM = "ERROR! This combination of parameters is not supported by this program\n"
REJECTED_NO_FORM = (
    '{"line":1,"piece":1,"text":"x","accepted":false,'
    '"error":"ERROR! This combination of parameters is not supported by this program",'
    '"verdict":null,"verdict_name":null,"outcome":null,"form":null,'
    '"local":null,"distant":null,"iACS":null,"oACS":null,"cSCS":null,'
    '"c_MACS":null,"steps":null}'
)


def read_here(name):
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), name),
              encoding="utf-8") as file:
        return file.read()


def usage(message):
    return {"status": 2, "out": "", "err": f"tfo-query: {message}\n" + HINT}


# The console's table for FR_AMR 12 against HR_AMR 10.
HELP_EXAMPLE_TABLE = (
    "\tFR_AMR     \t\t\t\tHR_AMR     \n\tMACS = 4\t\t\t\tMACS = 4\n"
    "\tOM   = no\t\t\t\tOM   = no\n\n\tSCS\tACS\tiACS\toACS\tcSCS\tACS\tSCS\n"
    "12.2\t-\t-\t-\t-\t-\t-\t-\n10.2\tx\tx\t-\t-\t-\t-\t-\n"
    "7.95\t-\t-\t-\t-\t-\t-\t-\n7.40\t-\t-\t-\t-\t-\tx\tx\n"
    "6.70\tx\tx\tx\tx\tx\tx\tx\n5.90\tx\tx\tx\tx\tx\tx\tx\n"
    "5.15\t-\t-\t-\t-\t-\t-\t-\n4.75\tx\tx\tx\tx\tx\tx\tx\n")
GSM_PAIR = (
    '{"line":1,"piece":1,"text":"GSM_FR 1 GSM_HR 1","accepted":true,"error":null,'
    '"verdict":"TFO is not possible","verdict_name":"not_possible","outcome":"not_possible",'
    '"form":1,"local":{"type":"GSM_FR","given":"number","number":1,"ACS":"--------",'
    '"SCS":"--------","MACS":1,"OM":"n"},"distant":{"type":"GSM_HR","given":"number",'
    '"number":1,"ACS":"--------","SCS":"--------","MACS":1,"OM":"n"},"iACS":"--------",'
    '"oACS":"--------","cSCS":"--------","c_MACS":null,'
    '"steps":["GSM_FR against GSM_HR: no TFO between these codec types",'
    '"verdict: TFO is not possible"]}')

# The summary of a.txt, standard input "x" and b.txt (FILES below): the GSM
# pair twice, a rejected line, a comment, h, and an e that leaves one line;
# each type changed to the other's betters both case lines.
FILE_A = '{"name":"{dir}/a.txt","lines":1,"ended":null,"unread_lines":0,"unread_bytes":0}'
GSM_LINES = '[{"file":0,"line":1,"piece":1},{"file":2,"line":3,"piece":1}]'
NO_LINES = '"count":0,"first":[],"more":0'
SUMMARY_OF_FILES = (
    '{"files":[' + FILE_A + ',{"name":"-","lines":1,"ended":null,"unread_lines":0,'
    '"unread_bytes":0},{"name":"{dir}/b.txt","lines":4,"ended":{"file":2,"line":4,"piece":1},'
    '"unread_lines":1,"unread_bytes":18}],"lines":6,"cases":2,'
    '"by_outcome":[{"outcome":"immediate",' + NO_LINES + '},'
    '{"outcome":"immediate_then_change",' + NO_LINES + '},'
    '{"outcome":"after_change",' + NO_LINES + '},'
    '{"outcome":"not_possible","count":2,"first":' + GSM_LINES + ',"more":0}],'
    '"by_verdict":[{"verdict_name":"not_possible","verdict":"TFO is not possible",'
    '"outcome":"not_possible","count":2,"first":' + GSM_LINES + ',"more":0}],'
    '"by_type_pair":[{"local":"GSM_FR","distant":"GSM_HR","outcomes":[0,0,0,2],"count":2,'
    '"first":' + GSM_LINES + ',"more":0}],'
    '"rejected":{"count":1,"first":[{"file":1,"line":1,"piece":1}],"more":0,"by_message":'
    '[{"message":"' + NO_FORM[:-1] + '","count":1,"first":[{"file":1,"line":1,"piece":1}],'
    '"more":0}]},"commands":{"comments":1,"help":1,"exit":1},'
    '"changes":{"bounded":false,"bound":null,"list":['
    '{"side":"local","config":"GSM_FR 1","cases":2,"short":2,"replacement":"GSM_HR 1",'
    '"change":"local type: GSM_FR \u2192 GSM_HR, number 1","before":[0,0,0,2],"after":[2,0,0,0],'
    '"better":{"count":2,"first":' + GSM_LINES + ',"more":0},"worse":{' + NO_LINES + '},'
    '"judged":1,"distinct":1},'
    '{"side":"distant","config":"GSM_HR 1","cases":2,"short":2,"replacement":"GSM_FR 1",'
    '"change":"distant type: GSM_HR \u2192 GSM_FR, number 1","before":[0,0,0,2],"after":[2,0,0,0],'
    '"better":{"count":2,"first":' + GSM_LINES + ',"more":0},"worse":{' + NO_LINES + '},'
    '"judged":1,"distinct":1}]}}')
SUMMARY_OF_NOTHING = (
    "Summary of 1 file: 0 lines read, 0 cases, 0 rejected\n"
    "  -: 0 lines read\n\n"
    "Outcomes                                         cases       %\n"
    "  Immediate TFO                                      0       -\n"
    "  Immediate TFO, then a change                       0       -\n"
    "  TFO after a change                                 0       -\n"
    "  TFO not possible                                   0       -\n\n"
    "Commands: 0 comments, 0 h, 0 e\n\n"
    "The changes that help most\n"
    "  none: no case line is short of immediate TFO\n")

# Each row: name, arguments, standard input, and what must come out. "out"
# is the whole of standard output, or "out_starts" and "out_ends" its
# beginning and its end, "out_has" parts it holds.
ROWS = [
    # Help, version and usage errors.
    ("help", ["--help"], "",
     {"status": 0, "out_starts": "Usage: tfo-query explain [--json] LINE\n", "err": ""}),
    # What the manual page says of the options and the exit status.
    ("help: the limit's range and every exit status", ["--help"], "",
     {"status": 0, "err": "",
      "out_has": ["at most N suggestions, 1 to 100000\n               (default 10)",
                  "1 when LINE is rejected, a FILE cannot be read",
                  "or the output cannot be written; 2 for a usage\nerror."]}),
    ("help after a command", ["suggest", "--help"], "",
     {"status": 0, "out_starts": "Usage: tfo-query explain", "err": ""}),
    ("version", ["--version"], "", {"status": 0, "out": f"tfo-query {VERSION}\n", "err": ""}),
    ("no command", [], "", usage("no command given")),
    ("unknown command", ["decide", "FR_AMR 1 FR_AMR 1"], "",
     usage("unknown command 'decide'")),
    ("explain without LINE", ["explain"], "", usage("explain needs a LINE")),
    ("suggest without LINE after --json", ["suggest", "--json"], "",
     usage("suggest needs a LINE")),
    ("option of another command", ["explain", "--suggest", "FR_AMR 1 FR_AMR 1"], "",
     usage("unknown option '--suggest' for explain")),
    ("--limit without a number", ["suggest", "--limit"], "",
     usage("--limit needs a number from 1 to 100000")),
    ("--limit 0", ["suggest", "--limit", "0", "FR_AMR 1 FR_AMR 2"], "",
     usage("--limit needs a number from 1 to 100000")),
    ("--limit with a letter", ["json", "--limit", "5x"], "",
     usage("--limit needs a number from 1 to 100000")),
    ("map takes no option", ["map", "--json"], "", usage("unknown option '--json' for map")),
    ("version takes no argument", ["--version", "x"], "",
     usage("unexpected argument 'x' for --version")),
    # A rejected LINE: its message without BELs, status 1; with --json the
    # object first.
    ("explain a rejected line", ["explain", "x"], "", {"status": 1, "out": "", "err": NO_FORM}),
    ("suggest a rejected number", ["suggest", "FR_AMR", "16", "HR_AMR", "1"], "",
     {"status": 1, "out": "",
      "err": "ERROR in local Codec Type: This Preferred Configuration is not allowed\n"}),
    ("explain --json a rejected line", ["explain", "--json", "x"], "",
     {"status": 1, "out": REJECTED_NO_FORM + "\n", "err": NO_FORM}),
    ("suggest --json a rejected line", ["suggest", "--json", "x"], "",
     {"status": 1, "out": REJECTED_NO_FORM[:-1] + ',"suggestions":null,"why_no_suggestions":null}\n', "err": NO_FORM}),
    # tfo-query's own messages in its own name; the console's stay its own.
    ("a line the console reads in two pieces", ["explain", "FR_AMR 1 FR_AMR 1" + " " * 237 + "x"],
     "",
     {"status": 0, "out_starts": "Line:    FR_AMR 1 FR_AMR 1" + " " * 237 + "\nVerdict: ",
      "err": "tfo-query: The line has 255 characters, more than the console reads at once: "
             "it reads them in 2 pieces of at most 254 characters, the line end counted, and "
             "takes each as a line of its own; here the first piece is taken, as the console "
             "takes it.\n"}),
    ("a line of 253 characters", ["explain", "GSM_FR 1 GSM_HR 1" + " " * 236], "",
     {"status": 0, "out_starts": "Line:    GSM_FR 1 GSM_HR 1", "err": ""}),
    ("a line feed in LINE", ["explain", "--json", "FR_AMR 1\nFR_AMR 1"], "",
     {"status": 1, "err": "tfo-query: line holds a line feed\n",
      "out_starts": '{"line":1,"piece":1,"text":"FR_AMR 1\\nFR_AMR 1","accepted":false,'
                    '"error":"tfo-query: line holds a line feed",'}),
    ("a write error", ["map"], "",
     {"status": 1, "stdout": "/dev/full", "err": "tfo-query: write error: No space left on device\n"}),
    # Options where getopt users put them: after LINE's words too; "--" ends
    # them; a mode set that begins with '-' is a word of LINE.
    ("an option after LINE", ["suggest", "FR_AMR 1 FR_AMR 3", "--limit", "2"], "",
     {"status": 0, "err": "",
      "out": "  1. FR_AMR 3 FR_AMR 3  immediate              local: 1 \u2192 3\n"
             "  2. FR_AMR 1 FR_AMR 0  immediate              distant: 3 \u2192 0\n"}),
    ("an option between LINE's words", ["suggest", "FR_AMR", "1", "--limit", "1", "FR_AMR", "3"], "",
     {"status": 0, "err": "",
      "out": "  1. FR_AMR 3 FR_AMR 3  immediate              local: 1 \u2192 3\n"}),
    ("mode sets that begin with a hyphen",
     ["suggest", "FR_AMR", "1", "FR_AMR", "-x------", "-x------", "1", "n", "--limit", "1"], "",
     {"status": 0, "err": "",
      "out": "  1. FR_AMR 6 FR_AMR -x------ -x------ 1 n  immediate              local: 1 \u2192 6\n"}),
    ("an option's word after --", ["explain", "--", "FR_AMR 1", "--json"], "",
     {"status": 1, "out": "", "err": NO_FORM}),
    ("an unknown option after LINE", ["explain", "FR_AMR 1 FR_AMR 1", "--bogus"], "",
     usage("unknown option '--bogus' for explain")),
    ("an unknown short option", ["explain", "-x"], "", usage("unknown option '-x' for explain")),
    ("a negative number is an option", ["explain", "FR_AMR", "-1", "FR_AMR", "1"], "",
     usage("unknown option '-1' for explain")),
    ("--limit for json without --suggest", ["json", "--limit", "2"], "",
     usage("--limit needs --suggest for json")),
    # getopt_long's ways: --limit=N, long options shortened to a beginning
    # that no other shares.
    ("--limit=N", ["suggest", "FR_AMR 1 FR_AMR 3", "--limit=1"], "",
     {"status": 0, "err": "",
      "out": "  1. FR_AMR 3 FR_AMR 3  immediate              local: 1 \u2192 3\n"}),
    ("shortened options", ["suggest", "--js", "--lim=1", "UMTS_AMR 2 UMTS_AMR_2 4"], "",
     {"status": 0, "err": "",
      "out_starts": '{"line":1,"piece":1,"text":"UMTS_AMR 2 UMTS_AMR_2 4","accepted":true,',
      "out_ends": '"change":"local: 2 \u2192 4"}],"why_no_suggestions":null}\n'}),
    ("--limit= without a number", ["suggest", "--limit=", "x"], "",
     usage("--limit needs a number from 1 to 100000")),
    ("an argument for an option that takes none", ["explain", "--json=1", "x"], "",
     usage("option '--json' takes no argument")),
    ("a shortened option of another command", ["explain", "--su", "x"], "",
     usage("unknown option '--su' for explain")),
    ("--help shortened", ["--he"], "",
     {"status": 0, "out_starts": "Usage: tfo-query explain [--json] LINE\n", "err": ""}),
    # json's FILE operands, each read as the console reads its input and
    # numbered from its line 1, "-" for standard input; a file that cannot
    # be read is named with the system's reason, the others read all the
    # same, and the status is 1.
    ("json of two FILEs and -", ["json", "{dir}/a.txt", "-", "{dir}/b.txt"], "x\n",
     {"status": 0, "err": "",
      "out": GSM_PAIR + "\n" + REJECTED_NO_FORM + "\n"
             + GSM_PAIR.replace('"line":1', '"line":3') + "\n"}),
    ("json of a missing FILE between two", ["json", "{dir}/a.txt", "{dir}/none.txt", "{dir}/a.txt"], "",
     {"status": 1, "err": "tfo-query: {dir}/none.txt: No such file or directory\n",
      "out": GSM_PAIR + "\n" + GSM_PAIR + "\n"}),
    ("json of a directory", ["json", "--suggest", "{dir}", "-"], "x",
     {"status": 1, "err": "tfo-query: {dir}: Is a directory\n",
      "out": REJECTED_NO_FORM[:-1] + ',"suggestions":null,"why_no_suggestions":null}\n'}),
    ("a FILE after --", ["json", "--", "--suggest"], "",
     {"status": 1, "err": "tfo-query: --suggest: No such file or directory\n", "out": ""}),
    ("--limit before --suggest", ["json", "--limit", "2", "--suggest"], "x",
     {"status": 0, "err": "", "out": REJECTED_NO_FORM[:-1] + ',"suggestions":null,"why_no_suggestions":null}\n'}),
    # summary: each FILE a dialogue of its own, "-" for standard input; the
    # files that cannot be read named, the others summed all the same.
    ("summary --json of two FILEs and -", ["summary", "--json", "{dir}/a.txt", "-", "{dir}/b.txt"],
     "x\n", {"status": 0, "err": "", "out": SUMMARY_OF_FILES + "\n"}),
    ("summary of a missing FILE between two", ["summary", "--js", "{dir}/a.txt", "{dir}/none.txt",
                                               "{dir}/a.txt"], "",
     {"status": 1, "err": "tfo-query: {dir}/none.txt: No such file or directory\n",
      "out_starts": '{"files":[' + FILE_A + ',' + FILE_A + '],"lines":2,"cases":2,'}),
    ("summary of a directory", ["summary", "--json", "{dir}", "-"], "x",
     {"status": 1, "err": "tfo-query: {dir}: Is a directory\n",
      "out_starts": '{"files":[{"name":"{dir}","lines":0,"ended":null,"unread_lines":0,'
                    '"unread_bytes":0},{"name":"-","lines":1,'}),
    # What follows an e on a pipe that ends is counted as from a file; a
    # later "-" reads on after the e, as json does.
    ("summary of a pipe ended by e", ["summary"], "GSM_FR 1 GSM_HR 1\ne\nx\n",
     {"status": 0, "err": "",
      "out_starts": "Summary of 1 file: 2 lines read, 1 case, 0 rejected\n  -: 2 lines read\n"
                    "    e at line 2 ended the dialogue; 1 line (2 bytes) after it not read\n\n"}),
    ("summary of a FILE that is a pipe, ended by e", ["summary", "/dev/stdin"],
     "GSM_FR 1 GSM_HR 1\ne\nx\n",
     {"status": 0, "err": "",
      "out_starts": "Summary of 1 file: 2 lines read, 1 case, 0 rejected\n"
                    "  /dev/stdin: 2 lines read\n"
                    "    e at line 2 ended the dialogue; 1 line (2 bytes) after it not read\n\n"}),
    ("summary of - twice, the first ended by e", ["summary", "--json", "-", "-"],
     "e\nGSM_FR 1 GSM_HR 1\n",
     {"status": 0, "err": "",
      "out_starts": '{"files":[{"name":"-","lines":1,"ended":{"file":0,"line":1,"piece":1},'
                    '"unread_lines":null,"unread_bytes":null},{"name":"-","lines":1,'
                    '"ended":null,"unread_lines":0,"unread_bytes":0}],"lines":2,"cases":1,'}),
    ("summary of an e in the second piece of a line", ["summary", "{dir}/long_e.txt"], "",
     {"status": 0, "err": "",
      "out_starts": "Summary of 1 file: 2 lines read, 1 case, 0 rejected\n"
                    "  {dir}/long_e.txt: 2 lines read\n"
                    "    e at line 1.2 ended the dialogue; 2 lines (4 bytes) after it not read\n"}),
    ("summary of nothing, as text", ["summary"], "",
     {"status": 0, "err": "", "out": SUMMARY_OF_NOTHING}),
    ("summary of one line and one case, in the singular", ["summary"], "GSM_FR 1 GSM_FR 1\n",
     {"status": 0, "err": "",
      "out_starts": "Summary of 1 file: 1 line read, 1 case, 0 rejected\n  -: 1 line read\n"}),
    ("summary as text", ["summary", "-"], read_here("summary_report.in"),
     {"status": 0, "err": "", "out": read_here("summary_report.txt")}),
    ("summary takes no --limit", ["summary", "--limit", "2"], "",
     usage("unknown option '--limit' for summary")),
    ("summary takes no --suggest", ["summary", "--suggest", "x"], "",
     usage("unknown option '--suggest' for summary")),
    ("help: summary", ["--help"], "",
     {"status": 0, "err": "",
      "out_has": ["       tfo-query summary [--json] [FILE]...\n",
                  "  summary   the cases of all FILEs (standard input where there is none,\n"]}),
    # Explanations as text: the line, the verdict (its later lines under the
    # first), the outcome, the numbered steps, the console's table.
    ("explain the help example", ["explain", "FR_AMR 12 HR_AMR 10"], "",
     {"status": 0, "err": "",
      "out_starts": "Line:    FR_AMR 12 HR_AMR 10\n"
                    "Verdict: Immediate TFO on iACS; FR-HR Matching; no further optimisation\n"
                    "Outcome: immediate\n\nSteps:\n  1. FR_AMR against HR_AMR: ",
      "out_ends": "\n  9. FR-HR matching holds: an HR_AMR side against a full-rate side on an "
                  "acceptable iACS 6.70 5.90 4.75\n"
                  " 10. verdict: Immediate TFO on iACS; FR-HR Matching; no further optimisation\n"
                  "\n" + HELP_EXAMPLE_TABLE}),
    ("explain a verdict of several lines", ["explain", "UMTS_AMR", "2", "UMTS_AMR_2", "4"], "",
     {"status": 0, "err": "",
      "out_starts": "Line:    UMTS_AMR 2 UMTS_AMR_2 4\n"
                    "Verdict: Since Dec 2004: UMTS_AMR and UMTS_AMR_2 are only compatible \n"
                    "         in single mode configurations! \n\n"
                    "         TFO is not possible: No commmon valid Single-Mode Configuration, "
                    "no side can adapt\nOutcome: not_possible\n\nSteps:\n  1. "}),
    ("explain a pair without table", ["explain", "GSM_FR", "1", "GSM_HR", "1"], "",
     {"status": 0, "err": "",
      "out": "Line:    GSM_FR 1 GSM_HR 1\nVerdict: TFO is not possible\nOutcome: not_possible\n"
             "\nSteps:\n  1. GSM_FR against GSM_HR: no TFO between these codec types\n"
             "  2. verdict: TFO is not possible\n"}),
    ("explain --json", ["explain", "--json", "GSM_FR 1 GSM_HR 1"], "",
     {"status": 0, "err": "", "out": GSM_PAIR + "\n"}),
    ("json of the same line", ["json"], "GSM_FR 1 GSM_HR 1\n",
     {"status": 0, "err": "", "out": GSM_PAIR + "\n"}),
    ("suggest --json", ["suggest", "--json", "--limit", "1", "UMTS_AMR 2 UMTS_AMR_2 4"], "",
     {"status": 0, "err": "",
      "out_starts": '{"line":1,"piece":1,"text":"UMTS_AMR 2 UMTS_AMR_2 4","accepted":true,',
      "out_ends": '"suggestions":[{"line":"UMTS_AMR 4 UMTS_AMR_2 4","outcome":"immediate",'
                  '"verdict":"Since Dec 2004: UMTS_AMR and UMTS_AMR_2 are only compatible \\n'
                  'in single mode configurations! \\n\\nImmediate TFO: Exactly one mode, common '
                  'to both sides","change":"local: 2 \u2192 4"}],"why_no_suggestions":null}\n'}),
    # Suggestions as text: rank, line, outcome, change; the words of LINE
    # joined by blanks, or "--" before them.
    ("suggest for single modes", ["suggest", "--limit", "2", "UMTS_AMR", "2", "UMTS_AMR_2", "4"], "",
     {"status": 0, "err": "",
      "out": "  1. UMTS_AMR 4 UMTS_AMR_2 4  immediate              local: 2 \u2192 4\n"
             "  2. UMTS_AMR 2 UMTS_AMR_2 2  immediate              distant: 4 \u2192 2\n"}),
    ("suggest after --", ["suggest", "--limit", "1", "--", "UMTS_AMR 2 UMTS_AMR_2 4"], "",
     {"status": 0, "err": "",
      "out": "  1. UMTS_AMR 4 UMTS_AMR_2 4  immediate              local: 2 \u2192 4\n"}),
    ("nothing to suggest at immediate TFO", ["suggest", "FR_AMR 1 FR_AMR 1"], "",
     {"status": 0, "err": "", "out": "No suggestions: the case already gives immediate TFO.\n"}),
    # Two GSM types that differ: either side takes the other's type.
    ("another codec type", ["suggest", "GSM_FR 1 GSM_HR 1"], "",
     {"status": 0, "err": "",
      "out": "  1. GSM_HR 1 GSM_HR 1  immediate              local type: GSM_FR \u2192 GSM_HR, number 1\n"
             "  2. GSM_FR 1 GSM_FR 1  immediate              distant type: GSM_HR \u2192 GSM_FR, number 1\n"}),
    # Two types that never meet: one side takes the other's type and number.
    ("another codec type and number", ["suggest", "--limit", "2", "UMTS_AMR 3 FR_AMR 5"], "",
     {"status": 0, "err": "",
      "out": "  1. HR_AMR 5 FR_AMR 5  immediate              local type: UMTS_AMR \u2192 HR_AMR, number 3 \u2192 5\n"
             "  2. FR_AMR 5 FR_AMR 5  immediate              local type: UMTS_AMR \u2192 FR_AMR, number 3 \u2192 5\n"}),
    ("suggest --json, none", ["suggest", "--json", "FR_AMR 1 FR_AMR 1"], "",
     {"status": 0, "err": "",
      "out_ends": '"suggestions":[],"why_no_suggestions":"the case already gives immediate TFO"}\n'}),
    # JSON Lines from standard input: comments, "h" and blank-free commands
    # give nothing, "e" ends, a blank line is a rejected configuration line.
    ("json of nothing", ["json"], "", {"status": 0, "out": "", "err": ""}),
    ("json ends at e", ["json"], "; remark\nh\ne\nx\n", {"status": 0, "out": "", "err": ""}),
    ("json of a rejected line after commands", ["json"], "; remark\nh\n\tx\r\n",
     {"status": 0, "err": "",
      "out": REJECTED_NO_FORM.replace('"line":1', '"line":3').replace('"x"', '"\\tx"') + "\n"}),
    ("json with suggestions of a rejected line", ["json", "--suggest"], "x",
     {"status": 0, "err": "", "out": REJECTED_NO_FORM[:-1] + ',"suggestions":null,"why_no_suggestions":null}\n'}),
    # The map: its header and first row.
    ("map", ["map"], "",
     {"status": 0, "err": "",
      "out_starts": "line,verdict,outcome\r\n"
                    "HR_AMR 0 HR_AMR 0,\"Immediate TFO on iACS; no further optimisation\n\n\","
                    "immediate\r\nHR_AMR 0 HR_AMR 1,"}),
]


# The FILEs of json: the GSM pair; then a comment, the exit command (which
# ends that file alone) and a line after it.
FILES = {
    "a.txt": "GSM_FR 1 GSM_HR 1\n",
    "b.txt": "; remark\nh\nGSM_FR 1 GSM_HR 1\ne\nFR_AMR 1 FR_AMR 1\n",
    # The GSM pair in a first piece of 254 characters, then " e" and a line.
    "long_e.txt": "GSM_FR 1 GSM_HR 1" + " " * 237 + " e\nx\ny\n",
}


def summary_ends_after_the_e_of_a_pipe(args, endless):
    """A pipe that stays open after its e (a program that waits), or that
    goes on without end, as standard input or as a FILE: the summary is
    written a second after the last byte, or after 64 MiB, without waiting
    for the end of the pipe, and says that what followed was not read."""
    with subprocess.Popen([QUERY, "summary", *args], stdin=subprocess.PIPE,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE) as run:
        def write():
            try:
                run.stdin.write(b"GSM_FR 1 GSM_HR 1\ne\nFR_AMR 1 FR_AMR 1\n")
                run.stdin.flush()
                while endless:
                    run.stdin.write(b"FR_AMR 1 FR_AMR 1\n" * 4096)
            except (BrokenPipeError, ValueError):
                pass
        writer = threading.Thread(target=write, daemon=True)
        writer.start()
        try:
            status = run.wait(timeout=20)
        except subprocess.TimeoutExpired:
            run.kill()
            print(f"summary {args} of a pipe: still reading 20 s after its e")
            return False
        finally:
            writer.join(timeout=5)
            try:
                run.stdin.close()
            except BrokenPipeError:
                pass
        out = run.stdout.read().decode("utf-8")
    expected = ("Summary of 1 file: 2 lines read, 1 case, 0 rejected\n",
                " ended the dialogue; what followed it was not read\n")
    if status != 0 or not out.startswith(expected[0]) or expected[1] not in out:
        print(f"summary {args} of a pipe (endless: {endless}): status {status}, "
              f"output {out[:300]!r}")
        return False
    return True


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for name, text in FILES.items():
            with open(os.path.join(work, name), "w", encoding="ascii") as file:
                file.write(text)
        for row in ROWS:
            failures += not check(row, work)
    pipes = [([], False), (["/dev/stdin"], False), ([], True), (["/dev/stdin"], True)]
    for args, endless in pipes:
        failures += not summary_ends_after_the_e_of_a_pipe(args, endless)
    print(f"{len(ROWS) + len(pipes) - failures} passed, {failures} failed")
    return 1 if failures else 0


def check(row, work):
    """Runs one row, with {dir} in its arguments and messages the FILEs'
    directory; prints what is wrong and returns whether nothing is."""
    name, args, stdin, expected = row
    args = [arg.replace("{dir}", work) for arg in args]
    def in_dir(value):
        if isinstance(value, list):
            return [in_dir(item) for item in value]
        return value.replace("{dir}", work) if isinstance(value, str) else value
    expected = {key: in_dir(value) for key, value in expected.items()}
    if "stdout" in expected:
        with open(expected["stdout"], "wb") as sink:
            run = subprocess.run([QUERY, *args], input=stdin.encode(), stdout=sink,
                                 stderr=subprocess.PIPE, check=False)
        run.stdout = b""
    else:
        run = subprocess.run([QUERY, *args], input=stdin.encode(), capture_output=True,
                             check=False)
    out = run.stdout.decode("utf-8")
    err = run.stderr.decode("utf-8")
    problems = []
    if run.returncode != expected["status"]:
        problems.append(f"exit status {run.returncode}, expected {expected['status']}")
    if "out" in expected and out != expected["out"]:
        problems.append(f"standard output {out!r}, expected {expected['out']!r}")
    if "out_starts" in expected and not out.startswith(expected["out_starts"]):
        problems.append(f"standard output {out[:300]!r}..., expected to begin "
                        f"{expected['out_starts']!r}")
    if "out_ends" in expected and not out.endswith(expected["out_ends"]):
        problems.append(f"standard output ...{out[-400:]!r}, expected to end "
                        f"{expected['out_ends']!r}")
    for part in expected.get("out_has", []):
        if part not in out:
            problems.append(f"standard output {out!r} does not hold {part!r}")
    if err != expected["err"]:
        problems.append(f"standard error {err!r}, expected {expected['err']!r}")
    for problem in problems:
        print(f"{name}: {problem}")
    return not problems


if __name__ == "__main__":
    sys.exit(main())

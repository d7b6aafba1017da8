#!/usr/bin/env python3
"""The lint of floors.py on small trees: a clean one passes, and each fault
planted in it is found and named."""

import os
import subprocess
import sys
import tempfile
import unittest

LINT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "floors.py")

MAP = """# Map

## Floors

| Floor | Folder | Job | May include |
|---|---|---|---|
| 3 | `src/top/` | the top | low |
| 3 | `src/side/` | beside the top | low |
| 1 | `src/low/` | the bottom | nothing |
| apart | `web/` | the page | nothing |

## Tricks

`count_modes` in `src/low/modes.h` (`modes.cpp`), held by
`Modes.CountsEveryMode` and `Modes.*`; see `low/modes.h`.
"""

FILES = {
    "src/low/modes.h": "int count_modes(int set);\n",
    "src/low/modes.cpp": '#include "low/modes.h"\n'
                         "int count_modes(int set) { return set; }\n",
    "src/low/modes_test.cpp": '#include "low/modes.h"\n'
                              '#include "memory_io.h"\n'
                              "TEST(Modes, CountsEveryMode) {}\n",
    "src/top/table.cpp": '#include "low/modes.h"\n#include "top/table.h"\n',
    "src/top/table.h": "",
    "src/side/other.h": "",
    "web/page.js": "",
    # The writer's own files may reach its state.
    "src/io/output.h": "struct OutputState; OutputState& writer_state();\n",
}


def run(files, text=MAP):
    with tempfile.TemporaryDirectory() as root:
        for path, content in dict(files, **{"docs/ARCHITECTURE.md": text}).items():
            os.makedirs(os.path.dirname(os.path.join(root, path)),
                        exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(content)
        done = subprocess.run([sys.executable, LINT, "--root", root],
                              capture_output=True, text=True, check=False)
        return done.returncode, done.stderr


class Floors(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        self.assertEqual(run(FILES), (0, ""))

    def test_each_planted_fault_is_named(self):
        # (what is planted, the files, the map, the words of the fault)
        cases = [
            ("an include from a floor above",
             dict(FILES, **{"src/low/modes.cpp": '#include "top/table.h"\n'
                            "int count_modes(int set);\n"}),
             MAP, "src/low/modes.cpp: includes top/table.h of src/top/"),
            ("an include from the same floor",
             dict(FILES, **{"src/top/table.h": '#include "side/other.h"\n'}),
             MAP, "src/top/table.h: includes side/other.h of src/side/"),
            ("a test that is gone",
             dict(FILES, **{"src/low/modes_test.cpp":
                            "TEST(Modes, CountsSomeModes) {}\n"}),
             MAP, "names the test Modes.CountsEveryMode; none such"),
            ("a suite that is gone",
             dict(FILES, **{"src/low/modes_test.cpp":
                            "TEST(ModeSet, CountsEveryMode) {}\n"}),
             MAP, "names tests Modes.*; no such suite"),
            ("a file that is gone",
             {k: v for k, v in FILES.items() if k != "src/low/modes.cpp"},
             MAP, "names modes.cpp; no such file"),
            ("a path that is wrong", FILES,
             MAP.replace("`low/modes.h`", "`top/modes.h`"),
             "names top/modes.h; no such file"),
            ("a function that is gone", FILES,
             MAP.replace("`count_modes`", "`highest_mode`"),
             "names highest_mode; the sources hold no such name"),
            ("the writer's state reached from outside",
             dict(FILES, **{"src/top/table.cpp":
                            "int n = writer_state(output).held_size;\n"}),
             MAP, "src/top/table.cpp:1: reaches the writer's state"),
            ("a function that is gone, named by the account of the threads",
             dict(FILES, **{"docs/CONCURRENCY.md":
                            "Each lane waits in `wait_for_gone`.\n"}),
             MAP, "docs/CONCURRENCY.md: names wait_for_gone; the sources "
                  "hold no such name"),
            ("no floors table", FILES, "# Map\n", "no floors table"),
        ]
        for planted, files, text, words in cases:
            with self.subTest(planted):
                status, errors = run(files, text)
                self.assertEqual(status, 1)
                self.assertIn(words, errors)


if __name__ == "__main__":
    unittest.main()

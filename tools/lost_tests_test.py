"""tools/lost_tests.py: which failed Windows tests get a second run. Only the
signs Wine is known to leave when it loses a process do; a crash, a test cut
off after "[ RUN ]" or a failed assertion never does."""

from __future__ import annotations

import pathlib
import subprocess
import sys
from xml.sax.saxutils import escape

import pytest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import lost_tests  # noqa: E402

HEAD = ("Running main() from /usr/src/googletest/googletest/src/gtest_main.cc\n"
        "Note: Google Test filter = A.B\n[==========] Running 1 test from 1 test suite.\n"
        "[----------] Global test environment set-up.\n[----------] 1 test from A\n"
        "[ RUN      ] A.B\n")
PASSED = (HEAD + "[       OK ] A.B (0 ms)\n[----------] 1 test from A (0 ms total)\n\n"
          "[----------] Global test environment tear-down\n"
          "[==========] 1 test from 1 test suite ran. (0 ms total)\n[  PASSED  ] 1 test.\n")
FAILED = (HEAD + "x_test.cpp:5: Failure\nExpected equality of these values:\n"
          "[  FAILED  ] A.B (0 ms)\n[==========] 1 test from 1 test suite ran. (0 ms total)\n"
          "[  PASSED  ] 0 tests.\n[  FAILED  ] 1 test, listed below:\n[  FAILED  ] A.B\n")
LOADER = ("Inconsistency detected by ld.so: dl-fini.c: 87: _dl_fini: "
          "Assertion `ns != LM_ID_BASE || i == nloaded' failed!\n")
PAGE_FAULT = ("wine: Unhandled page fault on write access to 0000000000000000 at address "
              "000000014000CB00 (thread 0d38), starting debugger...\n")


def status(code: int) -> str:
    return f"wine-test: exit status {code}\n"


CASES = [
    # (the failed test's output, whether it shows a process Wine lost)
    (status(1), True),
    (status(5), False),                       # a crash before the first line
    (status(3), False),
    ("", False),                              # no status line: not run by wine-test
    ("\n" + status(1) + "x\n", False),        # the status is not the last line
    (HEAD + status(1), False),                # cut off after [ RUN ] with status 1
    (HEAD + PAGE_FAULT + status(5), False),   # a crash inside a test
    (HEAD + status(3), False),                # abort() inside a test
    (PASSED + LOADER + status(127), True),
    (FAILED + LOADER + status(127), False),   # the loader's fault after a real failure
    (HEAD + LOADER + status(127), False),     # ... or before the test's verdict
    (PASSED + LOADER + status(1), False),     # that message with another status
    (PASSED + status(127), False),            # 127 without the message
    (FAILED + status(1), False),
    # Ended mid-test with exit status 0 (GoogleTest's premature-exit file was left).
    (HEAD + "wine-test: the test program ended before GoogleTest had finished (exit status 0)\n",
     False),
    ("1 failed, 3 passed in 2.00s\n", False),  # a whole-program test file
]


def report(tmp_path, cases) -> pathlib.Path:
    rows = []
    for i, (output, failed, message) in enumerate(cases):
        attrs = f'name="T.{i}" classname="T.{i}" time="0.1" status="{"fail" if failed else "run"}"'
        failure = f'<failure message="{escape(message)}"/>' if failed else ""
        rows.append(f"<testcase {attrs}>{failure}<system-out>{escape(output)}</system-out></testcase>")
    path = tmp_path / "report.xml"
    path.write_text(f'<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="windows" '
                    f'tests="{len(cases)}">{"".join(rows)}</testsuite>\n', encoding="utf-8")
    return path


@pytest.mark.parametrize("output, lost", CASES)
def test_only_the_known_signs_of_a_lost_process_give_a_second_run(tmp_path, output, lost):
    found = lost_tests.lost(report(tmp_path, [(output, True, "")]))
    assert [name for name, _ in found] == (["T.0"] if lost else []), output


def test_passed_and_timed_out_tests_are_never_listed(tmp_path):
    path = report(tmp_path, [(status(1), False, ""),            # passed (cannot be lost)
                             (status(1), True, "Timeout"),      # timed out: no second run
                             (status(1), True, "")])
    assert lost_tests.lost(path) == [("T.2", lost_tests.lost_sign(status(1)))]


def test_the_command_prints_name_and_sign_and_nothing_when_none_was_lost(tmp_path):
    path = report(tmp_path, [(status(1), True, ""), (PASSED + LOADER + status(127), True, "")])
    tool = pathlib.Path(lost_tests.__file__)
    out = subprocess.run([sys.executable, tool, path], capture_output=True, text=True, check=True)
    names = [line.split("\t") for line in out.stdout.splitlines()]
    assert [n[0] for n in names] == ["T.0", "T.1"]
    assert "no output" in names[0][1] and "loader" in names[1][1]
    none = report(tmp_path, [(HEAD + status(5), True, "")])
    assert subprocess.run([sys.executable, tool, none], capture_output=True,
                          text=True, check=True).stdout == ""

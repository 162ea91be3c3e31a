#!/usr/bin/env python3
"""Reads a CTest JUnit report of the Windows tests and prints, one per line,
each failed test whose process Wine lost, a tab, and the sign it left.

Wine now and then loses a process under load. Only the signs it is known to
leave count, each an exact exit status (cmake/wine-test writes a failed test
program's status as the last line of its output) with exact output:

  * exit status 1 and no output at all: the process was lost before the
    program wrote anything (a GoogleTest program's first line comes before
    any test runs);
  * exit status 127 from glibc's loader failing as the process ended
    ("Inconsistency detected by ld.so: dl-fini.c: ...: _dl_fini: Assertion
    ... failed!"), after GoogleTest's own verdict that every test passed.

Everything else is the test's own failure and gets no second run: a crash
status (0xC0000005 reaches Unix as 5, abort() as 3), a test that printed
"[ RUN      ]" and never its verdict, a program that ended before GoogleTest
had finished (cmake/wine-test fails it even with exit status 0), a failed
assertion, a time-out, a whole-program test (pytest, which runs natively
and retries the program's own runs itself, tests/e2e/conftest.py).

Usage: tools/lost_tests.py REPORT.xml"""

import re
import sys
import xml.etree.ElementTree as ET

STATUS_LINE = re.compile(r"(?:^|\n)wine-test: exit status (\d+)\n?$")
LOADER_AT_EXIT = re.compile(r"^Inconsistency detected by ld\.so: dl-fini\.c: \d+: _dl_fini: "
                            r"Assertion `[^\n]*' failed!$", re.M)
ALL_PASSED = re.compile(r"^\[  PASSED  \] \d+ tests?\.$", re.M)
ANY_FAILED = re.compile(r"^\[  FAILED  \]", re.M)


def lost_sign(output: str) -> str | None:
    """Why a failed test's output shows a process Wine lost, or None."""
    status = STATUS_LINE.search(output)
    if status is None:
        return None
    code, before = int(status.group(1)), output[:status.start()]
    if code == 1 and before.strip() == "":
        return "exit status 1 and no output: the process was lost before it wrote anything"
    if (code == 127 and LOADER_AT_EXIT.search(before) and ALL_PASSED.search(before)
            and not ANY_FAILED.search(before)):
        return "exit status 127: glibc's loader failed at exit after every test had passed"
    return None


def lost(report: str) -> list[tuple[str, str]]:
    found = []
    for case in ET.parse(report).getroot().iter("testcase"):
        failure = case.find("failure")
        if case.get("status") not in ("fail", "failed") and failure is None:
            continue
        if failure is not None and "Timeout" in (failure.get("message") or ""):
            continue
        output = "".join(node.text or "" for node in case.iter("system-out"))
        sign = lost_sign(output)
        if sign is not None:
            found.append((case.get("name"), sign))
    return found


if __name__ == "__main__":
    for name, sign in lost(sys.argv[1]):  # none lost: no output at all, not an empty line
        print(f"{name}\t{sign}")

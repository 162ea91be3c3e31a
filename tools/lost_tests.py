#!/usr/bin/env python3
"""Reads a CTest JUnit report and prints, one per line, the failed tests whose
process ended without a verdict of its own: neither GoogleTest's result lines
nor pytest's summary, and no time-out. That is how Wine losing a test process
under load looks; every other failure is a real one and gets no second run.

Usage: tools/lost_tests.py REPORT.xml"""

import re
import sys
import xml.etree.ElementTree as ET

VERDICT = re.compile(r"^\[  (PASSED|FAILED|SKIPPED) *\]|^\[       OK \]|"
                     r"\d+ (passed|failed|error|errors|skipped)\b", re.M)


def lost(report: str) -> list[str]:
    names = []
    for case in ET.parse(report).getroot().iter("testcase"):
        if case.get("status") not in ("fail", "failed") and case.find("failure") is None:
            continue
        output = "".join(node.text or "" for node in case.iter("system-out"))
        failure = case.find("failure")
        if failure is not None and "Timeout" in (failure.get("message") or ""):
            continue
        if not VERDICT.search(output):
            names.append(case.get("name"))
    return names


if __name__ == "__main__":
    for name in lost(sys.argv[1]):  # none lost: no output at all, not an empty line
        print(name)

#!/usr/bin/env python3
"""Counts test cases across ctest runs: a GoogleTest program counts its cases (from the XML
report it wrote), any other ctest entry counts as one. A program that crashed before writing
its report counts as one failure. Prints failures, then "N passed, M failed"."""
import os
import sys
import xml.etree.ElementTree as ET


def gtest_counts(path):
    try:
        root = ET.parse(path).getroot()
    except (ET.ParseError, OSError):
        return None
    passed, failed, names = 0, 0, []
    for case in root.iter("testcase"):
        if case.get("result") == "skipped" or case.get("status") == "notrun":
            continue
        if case.find("failure") is not None:
            failed += 1
            names.append(f"{case.get('classname')}.{case.get('name')}")
        else:
            passed += 1
    return passed, failed, names


def main(dirs):
    passed = failed = 0
    for d in dirs:
        label = os.path.basename(os.path.dirname(os.path.abspath(d)))
        junit = os.path.join(d, "ctest.xml")
        if not os.path.exists(junit):
            print(f"[{label}] no ctest results")
            failed += 1
            continue
        for case in ET.parse(junit).getroot().iter("testcase"):
            name = case.get("name")
            ok = case.get("status") in ("run", "passed") and case.find("failure") is None
            counts = gtest_counts(os.path.join(d, name + ".xml"))
            if counts is not None and counts[0] + counts[1] > 0:
                p, f, names = counts
                if not ok and f == 0:
                    f, names = f + 1, names + [f"{name} (exited with failure)"]
                passed, failed = passed + p, failed + f
                for n in names:
                    print(f"[{label}] FAILED {n}")
            else:
                passed, failed = passed + ok, failed + (not ok)
                if not ok:
                    print(f"[{label}] FAILED {name}")
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Checks that every C++ and CMake block of the guides is quoted from a file
under examples/, so that the guides show code the test suite builds.

    check_snippets.py [checkout]

A block agrees when its lines, without their common indentation, are a run
of consecutive lines of one example file, without theirs. Exits 1 and names
each block that agrees with no file."""
import pathlib
import re
import sys
import textwrap

LANGUAGES = ("cpp", "cmake")
FENCE = re.compile(r"^```(\S*)\s*$")


def blocks(path):
    """(line number, language, text) of each fenced block of a guide."""
    lines = path.read_text(encoding="utf-8").splitlines()
    i = 0
    while i < len(lines):
        m = FENCE.match(lines[i])
        if not m or not m.group(1):
            i += 1
            continue
        start, body = i + 1, []
        i += 1
        while i < len(lines) and not lines[i].startswith("```"):
            body.append(lines[i])
            i += 1
        i += 1
        yield start, m.group(1), body


def dedented(lines):
    return textwrap.dedent("\n".join(lines)).split("\n")


def quoted_in(block, files):
    want = dedented(block)
    n = len(want)
    for name, lines in files.items():
        for at in range(len(lines) - n + 1):
            if dedented(lines[at:at + n]) == want:
                return name
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    examples = root / "examples"
    files = {}
    for p in sorted(examples.rglob("*")):
        if p.is_file() and (p.suffix in (".cc", ".h", ".cmake") or p.name == "CMakeLists.txt"):
            files[p.relative_to(root)] = p.read_text(encoding="utf-8").splitlines()
    guides = [root / "README.md"] + sorted((root / "docs").glob("*.md"))
    bad = 0
    for guide in guides:
        if not guide.exists():
            continue
        for line, language, body in blocks(guide):
            if language not in LANGUAGES:
                continue
            if quoted_in(body, files) is None:
                bad += 1
                print(f"{guide.relative_to(root)}:{line}: this {language} block is not the text "
                      f"of a file under examples/", file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The plain loop that texweave's change application must agree with, as a reference for the
# benchmarks: every line of IN, its trailing white space dropped and one newline put back, has
# every rule of CHANGES replaced in it in turn, each rule over the whole line as the rules
# before it left it. CHANGES holds only lines of the form
#   $DefineTextChange <d>From<d> <e>To<e>
# (each field closed by the character that opens it, From not empty, no escapes, no
# comments), and IN holds no directives: what the benchmarks write.
#   rule_by_rule.py CHANGES IN OUT
import sys

KEYWORD = b"$DefineTextChange"
WHITE = b" \t\r\n"


def field(text):
    text = text.lstrip(WHITE)
    delimiter, rest = text[:1], text[1:]
    value, _, after = rest.partition(delimiter)
    return value, after


def rules(path):
    found = []
    with open(path, "rb") as changes:
        for line in changes:
            line = line.strip(WHITE)
            if not line:
                continue
            if not line.startswith(KEYWORD):
                sys.exit(f"{path}: not a definition: {line[:40]!r}")
            source, rest = field(line[len(KEYWORD):])
            target, _ = field(rest)
            if not source:
                sys.exit(f"{path}: an empty From text fills blank lines, which this loop does not")
            found.append((source, target))
    return found


def main():
    changes, source, target = sys.argv[1:4]
    pairs = rules(changes)
    with open(source, "rb") as lines, open(target, "wb") as out:
        for line in lines:
            line = line.rstrip(WHITE) + b"\n"
            for before, after in pairs:
                line = line.replace(before, after)
            out.write(line)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Writes the inputs of long_lines.sh into the current directory, with a fixed seed:
#  - chainN.txt and chainN.in for N rules in a chain over a line of 1 MB: rule i turns the
#    mark P(i) into P(i+1), and seven rules spread over the chain turn it into P(i+1), a run
#    of 100 letters and P(i+1) again, so that the line doubles seven times, past 100 MB. Every
#    rule changes the line all along it, and every mark begins with two letters of the text,
#    so that most positions of the line may begin one: what rescans cost most on.
#  - sparse.txt and sparse.in: 1,000 rules of which 10 occur in a line of 1 MB.
#  - the 16 MB lines of the memory table: corpus16.in (the corpus of run.sh, CORPUS, its lines
#    joined by blanks) for the 20 pairs of pairs.tsv (PAIRS), letters16.in for the chained
#    rules letters.txt (a -> b, b -> c, ... g -> h), and as16.in for a -> b.
#   long_lines.py CORPUS PAIRS
import random
import sys

MEGABYTE = 1 << 20
LETTERS = "abcdefgh"


def letters(rng, count):
    return "".join(rng.choices(LETTERS, k=count))


def define(out, source, target):
    out.write(f"$DefineTextChange /{source}/ /{target}/\n")


def chain(rng, rules):
    bigrams = [a + b for a in LETTERS for b in LETTERS]
    rng.shuffle(bigrams)
    marks = [f"{bigrams[i % len(bigrams)]}Q{i:03d}ZZZZZZZZZZZZ" for i in range(rules)]
    doubling = {round(k * rules / 7) for k in range(7)}
    with open(f"chain{rules}.txt", "w") as out:
        for i, mark in enumerate(marks):
            after = marks[i + 1] if i + 1 < rules else "done"
            define(out, mark, after + letters(rng, 100) + after if i in doubling else after)
    parts, size = [], 0
    while size < MEGABYTE:
        parts += [letters(rng, 100), marks[0]]
        size += 100 + len(marks[0])
    with open(f"chain{rules}.in", "w") as out:
        out.write("".join(parts) + "\n")


def sparse(rng):
    words = [f"w{i:04d}x" for i in range(1000)]
    with open("sparse.txt", "w") as out:
        for word in words:
            define(out, word, word.upper())
    present = words[::100]
    parts, size = [], 0
    while size < MEGABYTE:
        parts += [letters(rng, 200), rng.choice(present)]
        size += 206
    with open("sparse.in", "w") as out:
        out.write("".join(parts) + "\n")


def memory(rng, corpus, pairs):
    length = 16 * MEGABYTE
    with open(corpus, "rb") as source:
        text = source.read(3 * length).replace(b"\n", b" ")[:length].rstrip(b" ")
    with open("corpus16.in", "wb") as out:
        out.write(text + b"\n")
    with open(pairs) as source, open("pairs.txt", "w") as out:
        for line in source:
            before, after = line.rstrip("\n").split("\t")
            out.write(f'$DefineTextChange "{before}" "{after}"\n')
    with open("letters.txt", "w") as out:
        for a, b in zip(LETTERS, LETTERS[1:]):
            define(out, a, b)
    with open("letters16.in", "w") as out:
        out.write(letters(rng, length) + "\n")
    with open("a.txt", "w") as out:
        define(out, "a", "b")
    with open("as16.in", "w") as out:
        out.write("a" * length + "\n")


def main():
    corpus, pairs = sys.argv[1:3]
    rng = random.Random(20260101)
    for rules in (65, 68, 127):
        chain(rng, rules)
    sparse(rng)
    memory(rng, corpus, pairs)


if __name__ == "__main__":
    main()

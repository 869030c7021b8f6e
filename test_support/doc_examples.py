#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs the examples of the README, the pages of docs/ and the man pages as a user would type them.

The documents are named one by one, or by a folder: every Markdown file (*.md) and every man
page (a name ending in a section digit, *.1 to *.9) under it, in the order of their paths; a
folder without a document is an error, so that no document escapes the test by moving.

An example block is marked in its document:
  roff:      .\\" example: NAME [file=PATH] [default-settings]   on the line before .EX
  Markdown:  <!-- example: NAME [file=PATH] [default-settings] -->   before a fenced block
Blocks of one NAME in one document share a scratch directory and run in document order. A block with
file=PATH is written to PATH there (a make file, a C source). Any other block is a transcript:
each line that begins with "$ " is a command (it goes on in the next line when it ends in a
backslash or the next begins with "> "), run by a bash of its own in the scratch directory,
where "$?" starts as the status of the command before; the lines after it, up to the next
command, are the exact bytes that standard output and standard error show together.
"$ cat FILE" for a FILE that does not exist yet first creates FILE with the lines that the
transcript shows.
default-settings marks a block whose output holds values of the default build settings
(hashes, hidden forms, suffixes); a build with other settings skips it.
"""

import argparse
import difflib
import os
import re
import shlex
import shutil
import subprocess
import sys

ROFF_MARK = re.compile(r'^\.\\"\s*example:\s*(.*)$')
MD_MARK = re.compile(r'^<!--\s*example:\s*(.*?)\s*-->\s*$')
ROFF_ESCAPES = {
    '-': '-', 'e': '\\', '&': '', ' ': ' ',
    '(aq': "'", '(dq': '"', '(ga': '`', '(sh': '#', '(ti': '~', '(ha': '^', '(rs': '\\',
}
ROFF_ESCAPE = re.compile(r'\\(\(..|.)')


class Block:
    def __init__(self, document, where, mark, lines):
        words = mark.split()
        if not words:
            raise SystemExit(f'{where}: an example mark without a name')
        self.where = where
        self.name = words[0]
        self.directory = os.path.join(os.path.basename(document), self.name)
        self.file = None
        self.default_settings = False
        for word in words[1:]:
            if word.startswith('file='):
                self.file = word[len('file='):]
            elif word == 'default-settings':
                self.default_settings = True
            else:
                raise SystemExit(f'{where}: unknown word "{word}" in the example mark')
        self.lines = lines


def roff_text(where, line):
    if line.startswith('.') or line.startswith("'"):
        raise SystemExit(f'{where}: a request inside an example block: {line}')

    def replace(match):
        escape = match.group(1)
        if escape not in ROFF_ESCAPES:
            raise SystemExit(f'{where}: the escape \\{escape} has no plain form here')
        return ROFF_ESCAPES[escape]
    return ROFF_ESCAPE.sub(replace, line)


def marked_blocks(path, lines, mark_pattern, opens, closes, plain):
    """The marked example blocks of a document. A transcript block without a mark is an
    error, so that no example escapes the test."""
    at = 0
    while at < len(lines):
        if not opens(lines[at]):
            if mark_pattern.match(lines[at]) and not (at + 1 < len(lines) and opens(lines[at + 1])):
                raise SystemExit(f'{path}:{at + 1}: an example mark not followed by a block')
            at += 1
            continue
        end = next((n for n in range(at + 1, len(lines)) if closes(lines[n])), None)
        if end is None:
            raise SystemExit(f'{path}:{at + 1}: a block that does not end')
        mark = mark_pattern.match(lines[at - 1]) if at > 0 else None
        if mark:
            body = [plain(f'{path}:{n + 1}', lines[n]) for n in range(at + 1, end)]
            yield Block(path, f'{path}:{at}', mark.group(1), body)
        elif end > at + 1 and lines[at + 1].startswith('$ '):
            raise SystemExit(f'{path}:{at + 2}: a transcript without an example mark')
        at = end + 1


def blocks_of_roff(path, text):
    return marked_blocks(path, text.split('\n'), ROFF_MARK, lambda line: line == '.EX',
                         lambda line: line == '.EE', roff_text)


def blocks_of_markdown(path, text):
    return marked_blocks(path, text.split('\n'), MD_MARK, lambda line: line.startswith('```'),
                         lambda line: line == '```', lambda where, line: line)


def steps_of_transcript(block):
    """(command, expected output) pairs of a transcript block."""
    steps = []
    lines = list(block.lines)
    while lines:
        line = lines.pop(0)
        if not line.startswith('$ '):
            raise SystemExit(f'{block.where}: output before the first command: {line}')
        command = line[2:]
        while lines and (command.endswith('\\') or lines[0].startswith('> ')):
            line = lines.pop(0)
            command += '\n' + (line if command.endswith('\\') else line[2:])
        output = []
        while lines and not lines[0].startswith('$ '):
            output.append(lines.pop(0))
        steps.append((command, ''.join(text + '\n' for text in output)))
    return steps


DOCUMENT_NAME = re.compile(r'.*\.(md|[1-9])$')


def documents_of(paths):
    """The documents that the arguments name: files as given, folders by what they hold."""
    documents = []
    for path in paths:
        if not os.path.isdir(path):
            documents.append(path)
            continue
        found = sorted(os.path.join(folder, name) for folder, _, names in os.walk(path)
                       for name in names if DOCUMENT_NAME.fullmatch(name))
        if not found:
            raise SystemExit(f'{path}: a folder without a document (*.md, or a man page *.1 to *.9)')
        documents.extend(found)
    return documents


def write_shims(shims, args):
    """A cc that builds against this build's KITLIB, and a kitlib.pc that points at it."""
    os.makedirs(shims, exist_ok=True)
    cc = os.path.join(shims, 'cc')
    with open(cc, 'w', encoding='utf-8') as out:
        out.write('#!/bin/sh\nexec %s %s "$@" %s\n' % (
            shlex.quote(args.cc), args.cflags, args.ldflags))
    os.chmod(cc, 0o755)
    with open(os.path.join(shims, 'kitlib.pc'), 'w', encoding='utf-8') as out:
        out.write('Name: kitlib\nDescription: KITLIB of this build\nVersion: 1\n'
                  f'Cflags: -I{args.include}\n'
                  f'Libs: -L{args.lib} -Wl,-rpath,{args.lib} -lkitlib\n')


def run_block(block, directory, env):
    if block.file is not None:
        target = os.path.join(directory, block.file)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, 'w', encoding='utf-8') as out:
            out.write(''.join(line + '\n' for line in block.lines))
        return True
    passed = True
    status = 0
    for command, expected in steps_of_transcript(block):
        shown = re.fullmatch(r'cat ([\w.\-/]+)', command)
        if shown and not os.path.exists(os.path.join(directory, shown.group(1))):
            with open(os.path.join(directory, shown.group(1)), 'w', encoding='utf-8') as out:
                out.write(expected)
        # Each command runs in a shell of its own that starts with the status of the one before.
        run = subprocess.run(['bash', '-c', f'(exit {status})\n{command}'], cwd=directory, env=env,
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, check=False)
        status = run.returncode & 0xFF
        got = run.stdout.decode('utf-8', errors='surrogateescape')
        if got != expected:
            passed = False
            print(f'{block.where}: example {block.name}: "$ {command}" shows other output',
                  file=sys.stderr)
            sys.stderr.writelines(difflib.unified_diff(
                expected.splitlines(True), got.splitlines(True), 'document', 'program'))
    return passed


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--bin', required=True, help='folder of the built programs')
    parser.add_argument('--lib', required=True, help='folder of the built libkitlib.so')
    parser.add_argument('--include', required=True, help='folder of kitlib.h')
    parser.add_argument('--cc', required=True, help='the C compiler of the build')
    parser.add_argument('--cflags', default='', help='its flags')
    parser.add_argument('--ldflags', default='', help='its link flags')
    parser.add_argument('--settings', choices=['default', 'other'], required=True,
                        help='whether the build uses the default build settings')
    parser.add_argument('--work', required=True, help='scratch folder, made afresh')
    parser.add_argument('documents', nargs='+', help='documents, or folders of them')
    args = parser.parse_args()

    blocks = []
    for path in documents_of(args.documents):
        with open(path, encoding='utf-8') as source:
            text = source.read()
        reader = blocks_of_markdown if path.endswith('.md') else blocks_of_roff
        blocks.extend(reader(path, text))

    shutil.rmtree(args.work, ignore_errors=True)
    shims = os.path.join(args.work, 'shims')
    write_shims(shims, args)
    env = {
        'PATH': os.pathsep.join([shims, args.bin, '/usr/local/bin', '/usr/bin', '/bin']),
        'HOME': args.work, 'LC_ALL': 'C', 'TZ': 'UTC', 'PKG_CONFIG_PATH': shims,
    }
    failed = 0
    skipped = 0
    names = []
    for block in blocks:
        if block.default_settings and args.settings != 'default':
            skipped += 1
            continue
        directory = os.path.join(args.work, block.directory)
        if block.directory not in names:
            names.append(block.directory)
            os.makedirs(directory)
        if not run_block(block, directory, env):
            failed += 1
    print(f'{len(blocks) - skipped} example blocks of {len(names)} examples run, {failed} failed, '
          f'{skipped} skipped (they show values of the default build settings)')
    return 1 if failed or not blocks else 0


if __name__ == '__main__':
    sys.exit(main())

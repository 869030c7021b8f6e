#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Tests of doc_examples.py on small documents: what passes, and what it must catch."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

RUNNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'doc_examples.py')


class DocExamplesTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.dir = self.scratch.name

    def tearDown(self):
        self.scratch.cleanup()

    def run_on(self, name, text, settings='default', extra=()):
        path = os.path.join(self.dir, name)
        with open(path, 'w', encoding='utf-8') as out:
            out.write(textwrap.dedent(text))
        return subprocess.run(
            [sys.executable, RUNNER, '--bin', self.dir, '--lib', self.dir, '--include', self.dir,
             '--cc', 'cc', '--settings', settings, '--work', os.path.join(self.dir, 'work'),
             path, *extra], capture_output=True, text=True, check=False)

    def test_matching_transcripts_pass(self):
        cases = {
            'both streams in the order written': '''
                $ echo out; echo err >&2; echo out again
                out
                err
                out again
                ''',
            'cat of a missing file makes it, later commands see it': '''
                $ cat notes.txt
                first line

                third line
                $ wc -l <notes.txt
                3
                ''',
            'the status of the command before, continuation lines': '''
                $ (exit 3)
                $ echo "status $?"
                status 3
                $ printf '%s\\n' \\
                    joined
                joined
                $ python3 -c '
                > print("two lines")'
                two lines
                ''',
        }
        for name, transcript in cases.items():
            with self.subTest(name):
                result = self.run_on('doc.md', '<!-- example: ex -->\n```sh\n'
                                     + textwrap.dedent(transcript).lstrip('\n') + '```\n')
                self.assertEqual(result.returncode, 0, result.stderr)

    def test_drift_fails_with_place_and_difference(self):
        result = self.run_on('doc.md', '''\
            Text.

            <!-- example: drift -->
            ```sh
            $ echo 20430AEA
            20430AEB
            ```
            ''')
        self.assertEqual(result.returncode, 1)
        self.assertIn('doc.md:3: example drift: "$ echo 20430AEA" shows other output',
                      result.stderr)
        self.assertIn('-20430AEB\n+20430AEA\n', result.stderr)

    def test_roff_blocks_are_read_as_the_page_shows_them(self):
        page = (".SH EXAMPLES\n"
                ".\\\" example: make file=Makefile\n"
                ".EX\nall:\n\t@printf \\(aq%s %s\\en\\(aq \\(dqa\\-b\\(dq \\(aq\\(ga\\(aq\n.EE\n"
                ".\\\" example: make\n"
                ".EX\n$ make \\-s\na-b `\n.EE\n")
        result = self.run_on('page.1', page)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_faults_of_the_documents_are_refused(self):
        cases = [
            ('page.1', '.\\" example: x\n.EX\n$ echo \\fBbold\\fR\n.EE\n',
             'the escape \\f has no plain form here'),
            ('page.1', '.EX\n$ echo unmarked\n.EE\n', 'a transcript without an example mark'),
            ('doc.md', '```sh\n$ echo unmarked\n```\n', 'a transcript without an example mark'),
            ('doc.md', '<!-- example: x -->\ntext\n', 'an example mark not followed by a block'),
            ('doc.md', '<!-- example: x odd -->\n```\n$ true\n```\n', 'unknown word "odd"'),
        ]
        for name, text, message in cases:
            with self.subTest(message):
                result = self.run_on(name, text)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_a_folder_gives_every_markdown_file_and_man_page_under_it(self):
        docs = os.path.join(self.dir, 'docs')
        os.makedirs(os.path.join(docs, 'man', 'man1'))
        documents = {
            'guide.md': '<!-- example: a -->\n```\n$ echo guide\nguide\n```\n',
            os.path.join('man', 'man1', 'tool.1'): '.\\" example: b\n.EX\n$ echo page\npage\n.EE\n',
            'notes.txt': '```\n$ echo not a document\n```\n',
        }
        for name, text in documents.items():
            with open(os.path.join(docs, name), 'w', encoding='utf-8') as out:
                out.write(text)
        result = self.run_on('README.md', '<!-- example: c -->\n```\n$ true\n```\n', extra=[docs])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('3 example blocks of 3 examples run, 0 failed', result.stdout)
        empty = os.path.join(self.dir, 'empty')
        os.makedirs(empty)
        result = self.run_on('README.md', '', extra=[empty])
        self.assertNotEqual(result.returncode, 0)
        self.assertIn('a folder without a document', result.stderr)

    def test_default_settings_blocks_are_skipped_only_with_other_settings(self):
        doc = '<!-- example: hash default-settings -->\n```\n$ echo 1234\n1234\n```\n'
        self.assertEqual(self.run_on('doc.md', doc, 'other').returncode, 0)
        wrong = doc.replace('1234\n```', '9999\n```')
        other = self.run_on('doc.md', wrong, 'other')
        self.assertEqual(other.returncode, 0, other.stderr)
        self.assertIn('1 skipped', other.stdout)
        self.assertEqual(self.run_on('doc.md', wrong, 'default').returncode, 1)


if __name__ == '__main__':
    unittest.main()

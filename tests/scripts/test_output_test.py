#!/usr/bin/env python3
"""The test run's own output reads at 100 columns: ctest's names carry no
parameter bytes, and scripts/ctest-lines, which scripts/test runs ctest's
output through, shows a result line as its progress, name, result and time
without ctest's padding, leaving every other line as it is.

BM_BUILD_DIR names the build folder whose tests are listed (ctest sets it)."""
import os
import re
import subprocess
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
BUILD = os.environ.get('BM_BUILD_DIR', os.path.join(ROOT, 'build'))
FILTER = os.path.join(ROOT, 'scripts', 'ctest-lines')
WIDTH = 100


def filtered(text):
    return subprocess.run([FILTER], input=text, capture_output=True, text=True, timeout=60, check=True).stdout


def test_names():
    listing = subprocess.run(['ctest', '--test-dir', BUILD, '-N'], capture_output=True, text=True, timeout=120,
                             check=True).stdout
    return re.findall(r'^ *Test +#\d+: (.*)$', listing, re.M)


class TestOutput(unittest.TestCase):
    def test_result_lines_lose_the_padding_and_other_lines_stay(self):
        cases = [
            ('  12/3259 Test   #12: Some.Name ..........................   Passed    0.05 sec\n',
             '  12/3259 Some.Name  Passed 0.05 sec\n'),
            ('3253/3255 Test #3253: damaged_bytecode_copies .........***Failed   12.48 sec\n',
             '3253/3255 damaged_bytecode_copies  ***Failed 12.48 sec\n'),
            ('   5/9 Test    #5: X.Y ...***Exception: SegFault  0.01 sec\n',
             '   5/9 X.Y  ***Exception: SegFault 0.01 sec\n'),
            ('    Start 12: Some.Name\n', '    Start 12: Some.Name\n'),
            ('expected ... got 3 ... sec\n', 'expected ... got 3 ... sec\n'),
        ]
        for given, shown in cases:
            with self.subTest(given=given):
                self.assertEqual(filtered(given), shown)

    def test_names_are_plain_and_their_lines_fit_the_width(self):
        names = test_names()
        self.assertGreater(len(names), 1000)
        self.assertEqual([n for n in names if 'GetParam' in n or '-byte object' in n], [])
        count = len(names)
        lines = filtered(''.join(f'{i + 1:>4}/{count} Test #{i + 1}: {name} ....   Passed  123.45 sec\n'
                                 for i, name in enumerate(names))).splitlines()
        wide = [line for line in lines if len(line) > WIDTH]
        # A long name wraps its own line once at most; most lines fit.
        self.assertEqual([line for line in lines if len(line) > 2 * WIDTH], [])
        self.assertLess(len(wide), len(lines) // 5, wide[:5])


if __name__ == '__main__':
    unittest.main()

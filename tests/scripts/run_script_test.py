#!/usr/bin/env python3
"""scripts/run hands the user's arguments to the runner ahead of the -game it
adds, so that options the runner takes only before a game is named (-debug)
work through it; a game the user names is left alone."""
import os
import subprocess
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
RUN = os.path.join(ROOT, 'scripts', 'run')
RUNNER = os.path.join(ROOT, 'build', 'brawlmark')
DEMO = os.path.join(ROOT, 'build', 'demo', 'data.win')


class RunScriptTest(unittest.TestCase):
    def command(self, *args):
        env = dict(os.environ, BRAWLMARK_RUN_PRINT='1')
        run = subprocess.run([RUN, *args], capture_output=True, text=True, env=env, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run.stdout.splitlines()

    def test_arguments_come_before_the_demo_game(self):
        cases = [
            ((), [RUNNER, '-game', DEMO]),
            (('-debug',), [RUNNER, '-debug', '-game', DEMO]),
            (('-debug', '-noaudio'), [RUNNER, '-debug', '-noaudio', '-game', DEMO]),
            (('--help',), [RUNNER, '--help', '-game', DEMO]),
            (('-output', 'log file.txt'), [RUNNER, '-output', 'log file.txt', '-game', DEMO]),
        ]
        for args, expected in cases:
            with self.subTest(args=args):
                self.assertEqual(self.command(*args), expected)

    def test_a_named_game_is_kept_as_given(self):
        self.assertEqual(self.command('-debug', '-game', 'mine.win'), [RUNNER, '-debug', '-game', 'mine.win'])
        self.assertEqual(self.command('-game', 'mine.win', '-noaudio'), [RUNNER, '-game', 'mine.win', '-noaudio'])


if __name__ == '__main__':
    unittest.main()

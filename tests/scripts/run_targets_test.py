#!/usr/bin/env python3
"""scripts/run builds every file the game it starts reads: each file of the
build folder that the demo game opens or looks for, and that a build step
writes, is written on the way to the targets scripts/run builds, so the first
game of a fresh checkout has its fonts and its window icon; so is every
command-line tool (tools/bin), which README's "Make a game" uses. A game
whose font file is missing gets a line on the terminal naming the file and
what writes it.

The build graph (ninja -t graph) stands in for a fresh build, which would
take most of the suite's time; the files opened come from strace.

usage: run_targets_test.py BUILD_DIR NINJA [unittest arguments]"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = NINJA = None
TIMEOUT = 120  # seconds; the machine may be busy


def run_targets():
    """The targets scripts/run builds, read from the script itself."""
    with open(os.path.join(ROOT, 'scripts', 'run'), encoding='utf-8') as script:
        return [target for line in re.findall(r'--target ([^\n)]+)', script.read()) for target in line.split()]


def in_build(path):
    return os.path.normpath(path if os.path.isabs(path) else os.path.join(BUILD, path))


def ninja(*arguments):
    return subprocess.run([NINJA, '-C', BUILD, *arguments], capture_output=True, text=True, check=True).stdout


def written_on_the_way_to(targets):
    """Every file of the build graph that building the targets brings up to date."""
    return {in_build(label) for label in re.findall(r'\[label="([^"]+)"\]', ninja('-t', 'graph', *targets))}


def written_by_the_build():
    """Every file some build step writes."""
    return {in_build(line.rsplit(': ', 1)[0]) for line in ninja('-t', 'targets', 'all').splitlines()}


def run_headless(game, work, trace=None):
    """The runner started on the game as scripts/run starts it, without a
    display; the file names it opens or looks for go to trace."""
    env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy', HOME=work, XDG_DATA_HOME=work)
    command = [os.path.join(BUILD, 'brawlmark'), '-headless', '-game', game]
    if trace:
        command = ['strace', '-f', '-qq', '-e', 'trace=%file', '-o', trace] + command
        # The leak check of a sanitizer build cannot run under ptrace.
        env['ASAN_OPTIONS'] = ':'.join(filter(None, [env.get('ASAN_OPTIONS'), 'detect_leaks=0']))
    return subprocess.run(command, cwd=work, env=env, capture_output=True, text=True, timeout=TIMEOUT)


class RunTargetsTest(unittest.TestCase):
    def test_the_demo_game_opens_only_build_files_that_scripts_run_builds(self):
        targets = run_targets()
        self.assertTrue(targets, 'scripts/run names no --target')
        game = os.path.join(BUILD, 'demo', 'data.win')
        with tempfile.TemporaryDirectory() as work:
            trace = os.path.join(work, 'trace')
            run = run_headless(game, work, trace)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            with open(trace, encoding='utf-8', errors='replace') as lines:
                named = {os.path.normpath(path) for path in re.findall(r'"(/[^"]*)"', lines.read())}
        opened = sorted(named & written_by_the_build())
        self.assertIn(game, opened, 'the trace lists none of the files the game opens')
        built = written_on_the_way_to(targets)
        self.assertEqual([path for path in opened if path not in built], [],
                         f'the demo game opens these files of the build, which scripts/run (--target '
                         f'{" ".join(targets)}) does not build: add their targets to "play" (tools/CMakeLists.txt)')

    def test_scripts_run_builds_every_tool(self):
        built = written_on_the_way_to(run_targets())
        programs = sorted(os.path.splitext(name)[0] for name in os.listdir(os.path.join(ROOT, 'tools', 'bin')))
        self.assertGreaterEqual(len(programs), 8)
        self.assertEqual([name for name in programs if in_build(os.path.join('tools', name)) not in built], [],
                         'scripts/run does not build these tools: add them to the "tools" target')

    def test_a_missing_font_file_is_named_with_what_writes_it(self):
        with tempfile.TemporaryDirectory() as work:
            folder = os.path.join(work, 'game')
            os.mkdir(folder)
            for name in ('data.win', 'dat2'):
                shutil.copy(os.path.join(BUILD, 'demo', name), folder)
            run = run_headless(os.path.join(folder, 'data.win'), work)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            lines = [line for line in run.stdout.splitlines() if os.path.join(folder, 'dat1') in line]
            self.assertEqual(len(lines), 1, run.stdout)
            self.assertIn('font file dat1 is missing', lines[0])
            self.assertIn('scripts/run', lines[0])
            self.assertNotIn('font file dat2', run.stdout)


if __name__ == '__main__':
    BUILD = os.path.normpath(os.path.abspath(sys.argv.pop(1)))
    NINJA = sys.argv.pop(1)
    unittest.main()

#!/usr/bin/env python3
"""The programs of the build as a user meets them: every tool answers --help
with its usage and writes nothing, the runner's usage and README's option
list name the same options, and README's sample game, built with the
assembler command, plays in the runner.

Paths come from the environment ctest sets: BM_RUNNER (the runner),
BM_TOOLS (the tools, separated by ':') and BM_ASSEMBLER."""
import os
import re
import subprocess
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
README = os.path.join(ROOT, 'README.md')
RUNNER = os.environ.get('BM_RUNNER', os.path.join(ROOT, 'build', 'brawlmark'))
ASSEMBLER = os.environ.get('BM_ASSEMBLER', os.path.join(ROOT, 'build', 'tools', 'assemble_game'))
TOOLS = [t for t in os.environ.get('BM_TOOLS', '').split(':') if t]
HEADLESS = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy')


def readme():
    with open(README, encoding='utf-8') as f:
        return f.read()


def option_names(text):
    """The options an option list names: each line's leading words that
    start with '-' (such as '-game FILE', '-h, --help')."""
    names = set()
    for line in text.splitlines():
        match = re.match(r'\s+(-[^\s,]+(?:, -[^\s,]+)*)', line)
        if match:
            names.update(name.strip() for name in match.group(1).split(','))
    return names


class ToolsHelpTest(unittest.TestCase):
    def test_every_tool_prints_its_usage_and_writes_nothing(self):
        self.assertGreaterEqual(len(TOOLS), 8, 'ctest passes the tools in BM_TOOLS')
        for tool in TOOLS:
            for flag in ('--help', '-h'):
                with self.subTest(tool=os.path.basename(tool), flag=flag), tempfile.TemporaryDirectory() as work:
                    run = subprocess.run([tool, flag], cwd=work, capture_output=True, text=True, timeout=60,
                                         env=HEADLESS)
                    self.assertEqual(run.returncode, 0, run.stderr)
                    self.assertIn('usage: ' + os.path.basename(tool), run.stdout)
                    self.assertEqual(os.listdir(work), [], 'the tool wrote files for ' + flag)

    def test_wrong_arguments_print_the_usage_as_an_error(self):
        for tool in TOOLS:
            with self.subTest(tool=os.path.basename(tool)), tempfile.TemporaryDirectory() as work:
                run = subprocess.run([tool], cwd=work, capture_output=True, text=True, timeout=60, env=HEADLESS)
                self.assertEqual(run.returncode, 2, run.stdout)
                self.assertIn('usage: ' + os.path.basename(tool), run.stderr)


class RunnerOptionsTest(unittest.TestCase):
    def test_readme_and_the_usage_name_the_same_options(self):
        run = subprocess.run([RUNNER, '--help'], capture_output=True, text=True, timeout=60, env=HEADLESS)
        self.assertEqual(run.returncode, 0, run.stderr)
        usage = option_names(run.stdout)
        block = re.search(r'<!-- options -->\n(.*?)<!-- /options -->', readme(), re.S)
        self.assertIsNotNone(block, 'README keeps its option list between <!-- options --> markers')
        listed = option_names(block.group(1))
        self.assertIn('-debug', usage)
        self.assertIn('--version', usage)
        self.assertEqual(listed, usage)


class ReadmeSampleGameTest(unittest.TestCase):
    def sample(self):
        block = re.search(r'<!-- sample game -->\n```\n(.*?)```\n<!-- /sample game -->', readme(), re.S)
        self.assertIsNotNone(block, 'README keeps its sample game between <!-- sample game --> markers')
        return block.group(1)

    def test_the_assembler_builds_the_sample_and_the_runner_plays_it(self):
        with tempfile.TemporaryDirectory() as work:
            source = os.path.join(work, 'slide.txt')
            with open(source, 'w', encoding='utf-8') as f:
                f.write(self.sample())
            game = os.path.join(work, 'slide.win')
            built = subprocess.run([ASSEMBLER, source, game], capture_output=True, text=True, timeout=60)
            self.assertEqual(built.returncode, 0, built.stderr)
            played = subprocess.run([RUNNER, '-noaudio', '-game', game], cwd=work, capture_output=True,
                                    text=True, timeout=120, env=HEADLESS)
            self.assertEqual(played.returncode, 0, played.stdout + played.stderr)
            # 60 steps of 4 pixels from x 32.
            self.assertIn('box at x 272', played.stdout)

    def test_a_fault_names_its_line(self):
        with tempfile.TemporaryDirectory() as work:
            source = os.path.join(work, 'bad.txt')
            with open(source, 'w', encoding='utf-8') as f:
                f.write('.game Bad\n.object o_a\n.event o_a step\n    push.i 1\n    frobnicate.v\n')
            run = subprocess.run([ASSEMBLER, source, os.path.join(work, 'bad.win')], capture_output=True,
                                 text=True, timeout=60)
            self.assertEqual(run.returncode, 1)
            self.assertIn('line 5', run.stderr)
            self.assertFalse(os.path.exists(os.path.join(work, 'bad.win')))

    def test_sources_it_does_not_take_are_refused_with_exit_2(self):
        with tempfile.TemporaryDirectory() as work:
            game = os.path.join(work, 'game.win')
            fifo = os.path.join(work, 'source.fifo')
            os.mkfifo(fifo)
            huge = os.path.join(work, 'huge.txt')
            with open(huge, 'wb') as f:  # sparse: no disk taken
                f.truncate(300 << 20)
            cases = [
                (work, 'not a regular file'),
                ('/dev/zero', 'not a regular file'),
                (fifo, 'not a regular file'),  # no writer: refused, not waited on
                (huge, 'larger than the 256 MiB a source may hold'),
            ]
            for source, message in cases:
                with self.subTest(source=os.path.basename(source)):
                    run = subprocess.run([ASSEMBLER, source, game], capture_output=True, text=True, timeout=20)
                    self.assertEqual(run.returncode, 2, run.stderr)
                    self.assertIn(source + ': ' + message, run.stderr)
                    self.assertFalse(os.path.exists(game))

    def test_the_output_is_never_the_source(self):
        with tempfile.TemporaryDirectory() as work:
            # Named as the debug file the assembler writes beside a.win.
            source = os.path.join(work, 'a.zqdebug')
            text = '.game A\n'
            with open(source, 'w', encoding='utf-8') as f:
                f.write(text)
            linked = os.path.join(work, 'linked.txt')
            os.link(source, linked)
            symlinked = os.path.join(work, 'symlinked.txt')
            os.symlink(source, symlinked)
            beside = os.path.join(work, 'a.win')
            for output in (source, os.path.join(work, '.', 'a.zqdebug'), linked, symlinked, beside):
                with self.subTest(output=os.path.relpath(output, work)):
                    run = subprocess.run([ASSEMBLER, source, output], capture_output=True, text=True, timeout=60)
                    self.assertEqual(run.returncode, 2, run.stderr)
                    self.assertIn('is the source', run.stderr)
                    self.assertFalse(os.path.exists(beside))
                    with open(source, encoding='utf-8') as f:
                        self.assertEqual(f.read(), text)


if __name__ == '__main__':
    unittest.main()

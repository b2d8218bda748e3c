#!/usr/bin/env python3
"""The programs of the build as a user meets them: every tool answers --help
with its usage and writes nothing, the runner's usage and README's option
list name the same options, run_game_frames explains each of its options and
what to set without a display, and README's examples (its sample game
written to an empty folder, assembled, played and run frame by frame) print
what README says.

Paths come from the environment ctest sets: BM_RUNNER (the runner),
BM_TOOLS (the tools, separated by ':') and BM_ASSEMBLER."""
import os
import re
import subprocess
import tempfile
import unittest

import xvfb_server

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
README = os.path.join(ROOT, 'README.md')
RUNNER = os.environ.get('BM_RUNNER', os.path.join(ROOT, 'build', 'brawlmark'))
ASSEMBLER = os.environ.get('BM_ASSEMBLER', os.path.join(ROOT, 'build', 'tools', 'assemble_game'))
TOOLS = [t for t in os.environ.get('BM_TOOLS', '').split(':') if t]
HEADLESS = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy')
# No display of any kind, and no video driver chosen.
NO_DISPLAY = {k: v for k, v in os.environ.items() if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'SDL_VIDEODRIVER')}


def tool(name):
    found = [t for t in TOOLS if os.path.basename(t) == name]
    if not found:
        raise AssertionError(f'ctest passes {name} in BM_TOOLS')
    return found[0]


def readme():
    with open(README, encoding='utf-8') as f:
        return f.read()


def marked(name):
    """README's text between <!-- name --> and <!-- /name -->."""
    block = re.search(r'<!-- ' + re.escape(name) + r' -->\n(.*?)<!-- /' + re.escape(name) + ' -->', readme(), re.S)
    if block is None:
        raise AssertionError(f'README keeps its {name} between <!-- {name} --> markers')
    return block.group(1)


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
    def test_readme_and_the_usage_list_the_same_options(self):
        run = subprocess.run([RUNNER, '--help'], capture_output=True, text=True, timeout=60, env=HEADLESS)
        self.assertEqual(run.returncode, 0, run.stderr)
        usage = option_names(run.stdout)
        listed = option_names(marked('options'))
        self.assertIn('-debug', usage)
        self.assertIn('--version', usage)
        self.assertEqual(listed, usage)
        # Word for word: README's lines are the usage's, indented by four.
        options = run.stdout.split('Options:\n', 1)[1].split('\n\n', 1)[0]
        self.assertEqual(marked('options'), ''.join('    ' + line + '\n' for line in options.splitlines()))


def examples():
    """README's example commands: (command, what its comment says), the
    comment running on over the lines that start with '#'."""
    commands = []
    for line in marked('examples').splitlines():
        text = line.strip()
        if text.startswith('#'):
            commands[-1][1] += ' ' + text[1:]
        elif text:
            match = re.match(r'(.*?)\s+#\s(.*)$', text)
            command, comment = (match.group(1), match.group(2)) if match else (text, '')
            commands.append([command, comment])
    return commands


def as_built(command):
    """The command with README's build/ paths as ctest gives them."""
    command = re.sub(r'(?<![\w/])build/brawlmark\b', RUNNER, command)
    return re.sub(r'(?<![\w/])build/tools/(\w+)', lambda m: tool(m.group(1)), command)


class ReadmeExamplesTest(unittest.TestCase):
    """Each command runs in an empty folder as README writes it; those that
    set SDL_VIDEODRIVER run without a display, the others on an X server of
    their own, as on a desktop."""

    @classmethod
    def setUpClass(cls):
        cls.server, cls.display = xvfb_server.start(800, 600, tools=())

    @classmethod
    def tearDownClass(cls):
        xvfb_server.stop(cls.server)

    def sample(self):
        block = marked('sample game')
        self.assertTrue(block.startswith('```\n') and block.endswith('```\n'), 'the sample game is a code block')
        return block[4:-4]

    def test_readme_examples_print_what_readme_says(self):
        commands = examples()
        said = ' '.join(comment for _, comment in commands)
        # 60 steps of 4 pixels from x 32.
        self.assertIn('"box at x 272"', said)
        self.assertIn('run_game_frames', ' '.join(command for command, _ in commands))
        with tempfile.TemporaryDirectory() as work, tempfile.TemporaryDirectory() as saves:
            with open(os.path.join(work, 'slide.txt'), 'w', encoding='utf-8') as f:
                f.write(self.sample())
            for command, comment in commands:
                with self.subTest(command=command):
                    env = dict(NO_DISPLAY, XDG_DATA_HOME=saves)
                    if 'SDL_VIDEODRIVER=' not in command:
                        env['DISPLAY'] = self.display
                        # SDL keeps an allocation of its X connection whose stack the leak
                        # checker cannot read (and so not suppress as SDL's); the lines without
                        # a display run the same code with the leak check.
                        if 'ASAN_OPTIONS' in env:
                            env['ASAN_OPTIONS'] += ':detect_leaks=0'
                    run = subprocess.run(as_built(command), shell=True, cwd=work, capture_output=True, text=True,
                                         timeout=120, env=env)
                    self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                    for text in re.findall(r'"([^"]+)"', comment):
                        self.assertIn(text, run.stdout)
                    for written in re.findall(r'writes (\S+?)[,.]?(?:\s|$)', comment):
                        self.assertTrue(os.path.isfile(os.path.join(work, written)), written)


class RunGameFramesTest(unittest.TestCase):
    def help(self):
        run = subprocess.run([tool('run_game_frames'), '--help'], capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run.stdout

    def test_the_help_explains_every_option_of_the_usage(self):
        text = self.help()
        usage = text.split('\n\n')[0].split('\nRuns')[0]
        named = set(re.findall(r'\[(-\w+)', usage))
        self.assertGreaterEqual(len(named), 6, usage)
        self.assertEqual(named, option_names(text))
        self.assertIn('SDL_VIDEODRIVER=offscreen', text)

    def test_readme_lists_the_options_of_the_help(self):
        self.assertEqual(option_names(marked('run_game_frames options')), option_names(self.help()))

    def test_wrong_values_are_refused_with_exit_2(self):
        cases = [
            (['0'], 'FRAMES must be a whole number of 1 or more, not 0'),
            (['ten'], 'FRAMES must be a whole number of 1 or more, not ten'),
            (['5', '-dump', 'x'], '-dump takes a whole number, not x'),
            (['5', '-png', 'last', 'shot'], '-png takes a whole number, not last'),
            (['5', '-object', '1.5'], '-object takes a whole number, not 1.5'),
            (['5', '-seed', '-'], '-seed takes a whole number, not -'),
            (['5', '-frobnicate'], 'unknown argument -frobnicate'),
        ]
        with tempfile.TemporaryDirectory() as work:
            for arguments, message in cases:
                with self.subTest(arguments=arguments):
                    run = subprocess.run([tool('run_game_frames'), 'game.win'] + arguments, cwd=work,
                                         capture_output=True, text=True, timeout=60, env=HEADLESS)
                    self.assertEqual(run.returncode, 2, run.stdout + run.stderr)
                    self.assertIn('run_game_frames: ' + message, run.stderr)
                    self.assertEqual(os.listdir(work), [])

    def test_without_a_display_it_says_what_to_set(self):
        with tempfile.TemporaryDirectory() as work:
            source = os.path.join(work, 'slide.txt')
            with open(source, 'w', encoding='utf-8') as f:
                f.write('.game Slide\n')
            game = os.path.join(work, 'slide.win')
            subprocess.run([ASSEMBLER, source, game], check=True, capture_output=True, timeout=60)
            run = subprocess.run([tool('run_game_frames'), game, '3'], cwd=work, capture_output=True, text=True,
                                 timeout=60, env=NO_DISPLAY)
            self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
            self.assertIn('set SDL_VIDEODRIVER=offscreen', run.stderr)


class AssemblerTest(unittest.TestCase):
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

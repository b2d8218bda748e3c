#!/usr/bin/env python3
"""What a default run of the demo game prints on the terminal: each line is
one the runner sends to its main consoles, and nothing of the sound
library's probing of absent cards reaches it. The start-up trace (chunks,
window, drivers) waits for -debugoutput.

BM_RUNNER names the runner and BM_DEMO_GAME the demo game's data file
(ctest sets both)."""
import os
import re
import signal
import subprocess
import tempfile
import time
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
RUNNER = os.environ.get('BM_RUNNER', os.path.join(ROOT, 'build', 'brawlmark'))
DEMO_GAME = os.environ.get('BM_DEMO_GAME', os.path.join(ROOT, 'build', 'demo', 'data.win'))

# Every line a default run may print, with where it comes from.
MAIN_CONSOLE_LINES = [
    (r'#{73}', 'the working directory, framed'),
    (r'####!!!!\$\$\$\$\$\$ pwd - /.*/', 'the working directory'),
    (r'Setting scheduler resolution to \d+', 'the scheduler resolution, set at start-up'),
    (r'Unsetting previous scheduler resolution of \d+', '... and given back at the end'),
    (r'Collision Event time\(microsecs\)=\d+', 'the object loader'),
    (r'Variable_Global_Init\(\)', 'start-up steps'),
    (r'PrepareGame\(\)', 'start-up steps'),
    (r'Run_Start', 'start-up steps'),
    (r'Audio_Init\(\)', 'the game preparation steps'),
    (r'Game_Prepare\(\)', 'the game preparation steps'),
    (r'Script_Prepare\(\) ', 'the game preparation steps'),
    (r'TimeLine_Prepare\(\) ', 'the game preparation steps'),
    (r'Object_Prepare\(\) ', 'the game preparation steps'),
    (r'Preparing \d+ objects:', 'the game preparation steps'),
    (r'Room_Prepare\(\) ', 'the game preparation steps'),
    (r'Finished PrepareGame\(\) ', 'the game preparation steps'),
    (r'Could not initialize audio output device\.  Falling back to use dummy output\.', 'no sound device'),
    (r'Done g_EffectsManager\.Init\(\)', 'the game start'),
    (r'Done RenderStateManager', 'the game start'),
    (r'CreateColPairs took [0-9.]+s \d+ usecs for \d+ object types obj_col_numb=\d+ physobjcount=\d+ '
     r'resizes \d+ final size \d+', 'the game start: collision pairs'),
    (r'Done ObjectLists', 'the game start'),
    (r'Done Extension_Initialize', 'the game start'),
    (r'About to startroom', 'the game start'),
    (r'(Total memory used|Free memory|Peak memory used) = \d+ \(0x[0-9a-f]{8,}\) bytes [0-9.]+MB',
     'the memory totals at the game start'),
    (r'\*{34}\.', 'the main loop, framed'),
    (r'Entering main loop\.', 'the main loop'),
    (r'Script_Free called with \d+ and global \d+', 'the scripts freed at the end'),
]


def unexpected(lines):
    """The lines no entry of the table matches."""
    return [line for line in lines if not any(re.fullmatch(p, line) for p, _ in MAIN_CONSOLE_LINES)]


class TerminalLines(unittest.TestCase):
    def run_demo(self, *options):
        """Standard output and standard error of a demo game run with the
        given options, asked to quit a second into its main loop."""
        with tempfile.TemporaryDirectory() as home:
            # The sound server's client keeps its runtime folder in TMPDIR when
            # no XDG_RUNTIME_DIR is set: both point into this run's folder.
            env = dict(os.environ, SDL_VIDEODRIVER='offscreen', HOME=home, XDG_DATA_HOME=home, TMPDIR=home,
                       XDG_RUNTIME_DIR=home)
            env.pop('SDL_AUDIODRIVER', None)  # the machine's own sound set-up, absent cards and all
            with open(os.path.join(home, 'out'), 'w+') as out, open(os.path.join(home, 'err'), 'w+') as err:
                game = subprocess.Popen([RUNNER, '-game', DEMO_GAME, *options], stdout=out, stderr=err,
                                        env=env, cwd=home)
                deadline = time.monotonic() + 60
                while time.monotonic() < deadline and game.poll() is None:
                    out.seek(0)
                    if 'Entering main loop.' in out.read():
                        time.sleep(1)
                        break
                    time.sleep(0.1)
                game.send_signal(signal.SIGTERM)
                self.assertEqual(game.wait(timeout=60), 0)
                out.seek(0)
                err.seek(0)
                return out.read(), err.read()

    def test_a_default_run_prints_only_main_console_lines(self):
        out, err = self.run_demo()
        self.assertIn('Entering main loop.\n', out)
        self.assertNotIn('ALSA', out + err)
        self.assertEqual(unexpected(out.splitlines()), [], out)
        self.assertEqual(err, '')

    def test_the_start_up_trace_shows_with_debugoutput(self):
        with tempfile.TemporaryDirectory() as work:
            out, _ = self.run_demo('-debugoutput', os.path.join(work, 'trace.txt'))
        self.assertIn('Create Window\n', out)
        self.assertRegex(out, r'Video driver: offscreen\n')
        self.assertNotEqual(unexpected(out.splitlines()), [])

    def test_the_table_refuses_what_it_does_not_name(self):
        self.assertEqual(unexpected(['Video driver: x11', 'Audio driver: alsa', 'Entering main loop.']),
                         ['Video driver: x11', 'Audio driver: alsa'])


if __name__ == '__main__':
    unittest.main()

#!/usr/bin/env python3
"""The start-up error box on a real X server (Xvfb): it carries a title and
text that fits the screen, and a quit signal (Ctrl+C's SIGINT, SIGTERM)
while it is up closes it and ends the runner, leaving no process of the box
behind.

BM_RUNNER names the runner (ctest sets it)."""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
RUNNER = os.environ.get('BM_RUNNER', os.path.join(ROOT, 'build', 'brawlmark'))
SCREEN_WIDTH = 800
TITLE = 'Tallow Games Runner'


def descendants(pid):
    """Every living process below pid, from /proc."""
    children = {}
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open(f'/proc/{entry}/stat') as f:
                fields = f.read().rsplit(')', 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def alive(pid):
    try:
        with open(f'/proc/{pid}/stat') as f:
            return f.read().rsplit(')', 1)[1].split()[0] != 'Z'
    except OSError:
        return False


class ErrorBoxTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if shutil.which('Xvfb') is None or shutil.which('xwininfo') is None:
            raise AssertionError('Xvfb and xwininfo are needed: run scripts/test, which installs them')
        read, write = os.pipe()
        cls.server = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', f'{SCREEN_WIDTH}x600x24',
                                       '-nolisten', 'tcp'], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            cls.display = ':' + f.readline().strip()

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait(timeout=30)

    def windows(self):
        tree = subprocess.run(['xwininfo', '-root', '-tree'], capture_output=True, text=True, timeout=30,
                              env=dict(os.environ, DISPLAY=self.display)).stdout
        return re.findall(r'0x[0-9a-f]+ "([^"]*)": \(.*?\)\s+(\d+)x(\d+)\+', tree)

    def box(self):
        return [w for w in self.windows() if w[0] == TITLE]

    def start(self, work, game):
        env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER='dummy')
        env.pop('SDL_VIDEODRIVER', None)
        env.pop('WAYLAND_DISPLAY', None)
        # A file, not a pipe: a box left behind would hold a pipe open.
        log = tempfile.TemporaryFile(mode='w+')
        self.addCleanup(log.close)
        runner = subprocess.Popen([RUNNER, '-game', game], cwd=work, env=env, stdout=log, stderr=subprocess.STDOUT)
        runner.log = log
        deadline = time.monotonic() + 30
        while not self.box():
            if runner.poll() is not None or time.monotonic() > deadline:
                runner.kill()
                self.fail(f'the error box did not show (exit {runner.wait()}):\n{self.output(runner)}')
            time.sleep(0.1)
        return runner

    @staticmethod
    def output(runner):
        runner.log.seek(0)
        return runner.log.read()

    def end(self, runner, helpers):
        """Waits for the runner; False when it is still running after 10 s
        (it is then killed, with what it left behind)."""
        try:
            runner.wait(timeout=10)
            return True
        except subprocess.TimeoutExpired:
            for pid in [runner.pid] + helpers:
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
            runner.wait()
            return False

    def assert_gone(self, helpers):
        """The box's processes end with their runner (any left are killed)."""
        deadline = time.monotonic() + 5
        while any(alive(p) for p in helpers) and time.monotonic() < deadline:
            time.sleep(0.05)
        left = [p for p in helpers if alive(p)]
        for pid in left:
            os.kill(pid, signal.SIGKILL)
        self.assertEqual(left, [], 'the box outlived its runner')

    def assert_box_closed(self):
        """The box's window goes once its process has: the X server drops it
        when it reads the closed connection, a moment after the process ends."""
        deadline = time.monotonic() + 5
        while self.box() and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(self.box(), [])

    def test_a_quit_signal_closes_the_box_and_ends_the_runner(self):
        with tempfile.TemporaryDirectory() as work:
            os.mkdir(os.path.join(work, 'folder.win'))
            with open(os.path.join(work, 'notes.txt'), 'w') as f:
                f.write('not a game\n')
            cases = [('folder.win', signal.SIGINT), ('folder.win', signal.SIGTERM),
                     ('missing.win', signal.SIGTERM), ('notes.txt', signal.SIGINT)]
            for game, sig in cases:
                with self.subTest(game=game, signal=sig.name):
                    runner = self.start(work, game)
                    helpers = descendants(runner.pid)
                    self.assertTrue(helpers, 'the box runs in a process of its own')
                    runner.send_signal(sig)
                    ended = self.end(runner, helpers)
                    self.assertTrue(ended, f'{sig.name} left the runner waiting under the box:\n{self.output(runner)}')
                    # The game could not start: README's code for that.
                    self.assertEqual(runner.returncode, 1, self.output(runner))
                    self.assert_gone(helpers)
                    self.assert_box_closed()

    def test_a_second_signal_takes_the_box_down_with_the_runner(self):
        with tempfile.TemporaryDirectory() as work:
            runner = self.start(work, 'missing.win')
            helpers = descendants(runner.pid)
            # Both before the runner can take the first.
            runner.send_signal(signal.SIGTERM)
            runner.send_signal(signal.SIGTERM)
            self.assertTrue(self.end(runner, helpers), self.output(runner))
            self.assert_gone(helpers)
            self.assert_box_closed()

    def test_the_box_has_a_title_and_fits_the_screen(self):
        with tempfile.TemporaryDirectory() as work:
            # A long path makes the advice long.
            game = os.path.join(work, 'a-rather-long-folder-name-for-games', 'another-level-of-folders',
                                'missing-game-with-a-long-name.win')
            runner = self.start(work, game)
            helpers = descendants(runner.pid)
            try:
                boxes = self.box()
                self.assertEqual(len(boxes), 1, self.windows())
                self.assertLessEqual(int(boxes[0][1]), SCREEN_WIDTH, boxes)
            finally:
                runner.terminate()
                self.end(runner, helpers)
            self.assertIn('Unable to find game!!', self.output(runner))


if __name__ == '__main__':
    unittest.main()

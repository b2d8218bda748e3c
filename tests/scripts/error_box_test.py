#!/usr/bin/env python3
"""The error boxes on a real X server (Xvfb). The start-up box carries a
title and text that fits the screen, and a quit signal (Ctrl+C's SIGINT,
SIGTERM) while it is up closes it and ends the runner, leaving no process of
the box behind. A script error during play, with the game's window open,
shows its box too; once the box is answered or a quit closes it the runner
ends with 1.

BM_RUNNER names the runner and BM_ASSEMBLER the game assembler (ctest sets
both)."""
import ctypes
import os
import re
import signal
import subprocess
import tempfile
import time
import unittest

import assembled_game
import xvfb_server

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
RUNNER = os.environ.get('BM_RUNNER', os.path.join(ROOT, 'build', 'brawlmark'))
SCREEN_WIDTH = 800
TITLE = 'Tallow Games Runner'
ERROR_TITLE = 'Code Error'
XK_RETURN = 0xff0d
REVERT_TO_PARENT = 2
CURRENT_TIME = 0

# A game whose step event raises a script error on its second frame, when its
# window has long been open.
BROKEN_GAME = """
.game Broken
.globals frames
.sprite spr_box 16 16 E04040
.object o_box spr_box
.instance o_box 32 100

.event o_box create
    push.i 0
    conv.i.v
    pop.v.v $frames$ #-5

.event o_box step
    push.v $frames$ #-5
    push.i 1
    add.i.v
    pop.v.v $frames$ #-5
    push.v $frames$ #-5
    push.i 2
    set.i.v eq
    bf done
    push.i 1
    conv.i.v
    push.s "the game broke on frame 2"
    conv.s.v
    call.i show_error #2
    popz.v
done:
"""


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


def press_return(display, window):
    """Gives the window the keyboard, as a window manager would on a click,
    and types Return through the X server's test extension."""
    x11 = ctypes.CDLL('libX11.so.6')
    xtest = ctypes.CDLL('libXtst.so.6')
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise AssertionError(f'cannot open display {display}')
    try:
        x11.XSetInputFocus(connection, window, REVERT_TO_PARENT, CURRENT_TIME)
        key = x11.XKeysymToKeycode(connection, XK_RETURN)
        xtest.XTestFakeKeyEvent(connection, key, 1, CURRENT_TIME)
        xtest.XTestFakeKeyEvent(connection, key, 0, CURRENT_TIME)
        x11.XSync(connection, 0)
    finally:
        x11.XCloseDisplay(connection)


def alive(pid):
    try:
        with open(f'/proc/{pid}/stat') as f:
            return f.read().rsplit(')', 1)[1].split()[0] != 'Z'
    except OSError:
        return False


class ErrorBoxTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server, cls.display = xvfb_server.start(SCREEN_WIDTH, 600)

    @classmethod
    def tearDownClass(cls):
        xvfb_server.stop(cls.server)

    def windows(self):
        tree = subprocess.run(['xwininfo', '-root', '-tree'], capture_output=True, text=True, timeout=30,
                              env=dict(os.environ, DISPLAY=self.display)).stdout
        """(title, width, height, window id) of every window."""
        return [(title, width, height, int(window, 16)) for window, title, width, height in
                re.findall(r'(0x[0-9a-f]+) "([^"]*)": \(.*?\)\s+(\d+)x(\d+)\+', tree)]

    def box(self, title=TITLE):
        return [w for w in self.windows() if w[0] == title]

    def start(self, work, game, title=TITLE):
        env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER='dummy')
        env.pop('SDL_VIDEODRIVER', None)
        env.pop('WAYLAND_DISPLAY', None)
        # A file, not a pipe: a box left behind would hold a pipe open.
        log = tempfile.TemporaryFile(mode='w+')
        self.addCleanup(log.close)
        runner = subprocess.Popen([RUNNER, '-game', game], cwd=work, env=env, stdout=log, stderr=subprocess.STDOUT)
        runner.log = log
        deadline = time.monotonic() + 30
        while not self.box(title):
            if runner.poll() is not None or time.monotonic() > deadline:
                runner.kill()
                self.fail(f'the error box did not show (exit {runner.wait()}):\n{self.output(runner)}')
            time.sleep(0.1)
        return runner

    @staticmethod
    def output(runner):
        runner.log.seek(0)
        return runner.log.read()

    def end(self, runner, helpers, timeout=10):
        """Waits for the runner; False when it is still running after the
        timeout (it is then killed, with what it left behind)."""
        try:
            runner.wait(timeout=timeout)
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

    def assert_box_closed(self, title=TITLE):
        """The box's window goes once its process has: the X server drops it
        when it reads the closed connection, a moment after the process ends."""
        deadline = time.monotonic() + 5
        while self.box(title) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(self.box(title), [])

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

    def test_a_script_error_during_play_shows_its_box_and_ends_the_runner(self):
        with tempfile.TemporaryDirectory() as work:
            game = assembled_game.build(self, work, 'broken', BROKEN_GAME)
            # Return is the box's Abort; a runner killed outright takes its
            # box down too.
            for answer, code in (('Return', 1), ('SIGTERM', 1), ('SIGKILL', -signal.SIGKILL)):
                with self.subTest(answer=answer):
                    runner = self.start(work, game, ERROR_TITLE)
                    helpers = descendants(runner.pid)
                    try:
                        self.assertTrue(helpers, 'the box runs in a process of its own')
                        self.assertTrue([w for w in self.windows() if w[0] == 'Broken'], 'the game window is open')
                        boxes = self.box(ERROR_TITLE)
                        self.assertEqual(len(boxes), 1, self.windows())
                        _, width, _, window = boxes[0]
                        self.assertLessEqual(int(width), SCREEN_WIDTH, boxes)
                        if answer == 'Return':
                            press_return(self.display, window)
                        else:
                            runner.send_signal(getattr(signal, answer))
                        ended = self.end(runner, helpers)
                    finally:
                        self.end(runner, helpers, timeout=0)
                    self.assertTrue(ended, f'the runner kept waiting after {answer}:\n{self.output(runner)}')
                    self.assertEqual(runner.returncode, code, self.output(runner))
                    if code == 1:
                        self.assertIn('the game broke on frame 2', self.output(runner))
                    self.assert_gone(helpers)
                    self.assert_box_closed(ERROR_TITLE)

if __name__ == '__main__':
    unittest.main()

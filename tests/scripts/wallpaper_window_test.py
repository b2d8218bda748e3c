#!/usr/bin/env python3
"""The wallpaper window on a real X server (Xvfb): a desktop window that
covers the monitor, whatever size the game's room asks for."""
import os
import subprocess
import tempfile
import time
import unittest

import assembled_game
import xvfb_server

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
RUNNER = os.environ.get('BM_RUNNER', os.path.join(ROOT, 'build', 'brawlmark'))
SCREEN = (800, 600)

# The default room is 640 x 480, smaller than the screen.
GAME = """
.game Paper
.sprite spr_box 16 16 E04040
.object o_box spr_box
.instance o_box 32 100
"""


class WallpaperWindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server, cls.display = xvfb_server.start(*SCREEN, tools=('xwininfo', 'xprop'))

    @classmethod
    def tearDownClass(cls):
        xvfb_server.stop(cls.server)

    def x(self, *command):
        return subprocess.run(command, capture_output=True, text=True, timeout=30,
                              env=dict(os.environ, DISPLAY=self.display)).stdout

    def game_window(self):
        """(id, width, height, x, y) of the game's window once the game has
        entered its main loop, or None."""
        for line in self.x('xwininfo', '-root', '-tree').splitlines():
            if '"Paper"' in line:
                fields = line.split()
                geometry = fields[-2]
                size, x, y = geometry.split('+')
                width, height = size.split('x')
                return fields[0], int(width), int(height), int(x), int(y)
        return None

    def test_the_wallpaper_is_a_desktop_window_covering_the_monitor(self):
        with tempfile.TemporaryDirectory() as work:
            game = assembled_game.build(self, work, 'paper', GAME)
            log_path = os.path.join(work, 'log.txt')
            env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER='dummy')
            env.pop('SDL_VIDEODRIVER', None)
            env.pop('WAYLAND_DISPLAY', None)
            with open(log_path, 'w') as log:
                runner = subprocess.Popen([RUNNER, '-game', game, '-wallpaper', '-monitor', 'main'], cwd=work,
                                          env=env, stdout=log, stderr=subprocess.STDOUT)
            try:
                window = None
                for _ in range(200):
                    with open(log_path) as f:
                        started = 'Entering main loop.' in f.read()
                    window = self.game_window()
                    if started and window is not None or runner.poll() is not None:
                        break
                    time.sleep(0.1)
                with open(log_path) as f:
                    output = f.read()
                self.assertIsNotNone(window, output)
                self.assertIn('Entering main loop.', output)
                self.assertEqual(window[1:], (SCREEN[0], SCREEN[1], 0, 0), output)
                self.assertIn('_NET_WM_WINDOW_TYPE_DESKTOP', self.x('xprop', '-id', window[0], '_NET_WM_WINDOW_TYPE'))
            finally:
                runner.terminate()
                runner.wait(timeout=30)


if __name__ == '__main__':
    unittest.main()

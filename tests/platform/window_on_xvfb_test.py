#!/usr/bin/env python3
"""The runner's main window on a real X server (Xvfb, no window manager),
driven as a player drives it: on a small display the window fits the screen
with its top-left on it, and Alt+Enter switches to full screen, where the
picture stands at a whole scale in the middle of black, and back.

usage: window_on_xvfb_test.py RUNNER GAME_DATA_FILE [unittest arguments]
"""
import ctypes
import ctypes.util
import os
import subprocess
import sys
import tempfile
import threading
import time
import unittest

RUNNER = GAME = None
TIMEOUT = 60  # seconds; the machine may be busy and the picture is drawn in software


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
IGNORE_X_ERRORS = X_ERROR_HANDLER(lambda display, error: 0)


class Display:
    """The few Xlib and XTest calls the checks need."""

    IS_VIEWABLE = 2
    Z_PIXMAP = 2

    def __init__(self, name):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                      ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                      ctypes.POINTER(ctypes.c_uint)]
        self.x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XGetPixel.restype = ctypes.c_ulong
        self.x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        # A window can close between XQueryTree and the next call on it; Xlib's
        # default handler would end the whole test on that BadWindow.
        self.x.XSetErrorHandler.argtypes = [X_ERROR_HANDLER]
        self.x.XSetErrorHandler(IGNORE_X_ERRORS)
        self.display = self.x.XOpenDisplay(name.encode())
        if not self.display:
            raise RuntimeError(f"cannot open X display {name}")
        self.root = self.x.XDefaultRootWindow(self.display)

    def close(self):
        self.x.XCloseDisplay(self.display)

    def windows(self):
        """(x, y, width, height) of each shown top-level window."""
        return [place for _, place in self.shown()]

    def window_ids(self):
        return [window for window, _ in self.shown()]

    def shown(self):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        self.x.XSync(self.display, 0)
        if not self.x.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent),
                                 ctypes.byref(children), ctypes.byref(count)):
            return []
        found = []
        for i in range(count.value):
            a = XWindowAttributes()
            if self.x.XGetWindowAttributes(self.display, children[i], ctypes.byref(a)) and \
                    a.map_state == self.IS_VIEWABLE and a.width > 1:
                found.append((children[i], (a.x, a.y, a.width, a.height)))
        if children:
            self.x.XFree(children)
        return found

    def icon_size(self):
        """(width, height) of the first icon the shown window gives the
        desktop (_NET_WM_ICON), or None."""
        x = self.x
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                         ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong))]
        icon = x.XInternAtom(self.display, b"_NET_WM_ICON", 0)
        for window in self.window_ids():
            kind, fmt, items, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
            data = ctypes.POINTER(ctypes.c_ulong)()
            if x.XGetWindowProperty(self.display, window, icon, 0, 2, 0, 0, ctypes.byref(kind), ctypes.byref(fmt),
                                    ctypes.byref(items), ctypes.byref(after), ctypes.byref(data)) == 0 and \
                    items.value == 2:
                size = (data[0], data[1])
                x.XFree(data)
                return size
        return None

    def key_chord(self, *keysyms):
        """Presses the keys in order and lets them go in reverse."""
        codes = [self.x.XKeysymToKeycode(self.display, k) for k in keysyms]
        for c in codes:
            self.xtst.XTestFakeKeyEvent(self.display, c, 1, 0)
        for c in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.display, c, 0, 0)
        self.x.XSync(self.display, 0)

    def move_pointer(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x.XSync(self.display, 0)

    def pixels(self, points):
        """The screen's 0xRRGGBB at each point (one-pixel images, left to the
        display's end to free)."""
        out = []
        for (px, py) in points:
            image = self.x.XGetImage(self.display, self.root, px, py, 1, 1, 0xFFFFFFFF, self.Z_PIXMAP)
            out.append(self.x.XGetPixel(image, 0, 0) & 0xFFFFFF if image else None)
        return out


class FullscreenDesk(threading.Thread):
    """The least of a window manager, as a desktop would be there: it maps
    and places windows as asked, and takes a window to the whole screen and
    back when the window asks for the full-screen state (_NET_WM_STATE)."""

    MAP_REQUEST, CONFIGURE_REQUEST, CLIENT_MESSAGE = 20, 23, 33
    SUBSTRUCTURE_REDIRECT = 1 << 20
    CW_X, CW_Y, CW_WIDTH, CW_HEIGHT = 1, 2, 4, 8
    ADD, REMOVE, TOGGLE = 1, 0, 2

    def __init__(self, name, width, height):
        super().__init__(daemon=True)
        self.d = Display(name)
        self.size = (width, height)
        x = self.d.x
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XMoveResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_uint, ctypes.c_uint]
        x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                      ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
        self.state = x.XInternAtom(self.d.display, b"_NET_WM_STATE", 0)
        self.fullscreen = x.XInternAtom(self.d.display, b"_NET_WM_STATE_FULLSCREEN", 0)
        self.atom = x.XInternAtom(self.d.display, b"ATOM", 0)
        x.XSelectInput(self.d.display, self.d.root, self.SUBSTRUCTURE_REDIRECT)
        self.d.x.XSync(self.d.display, 0)
        self.windowed = {}  # window -> its place before full screen
        self.stopping = False

    def run(self):
        event = (ctypes.c_long * 24)()
        while not self.stopping:
            if not self.d.x.XPending(self.d.display):
                time.sleep(0.01)
                continue
            self.d.x.XNextEvent(self.d.display, event)
            self.handle(event)
        self.d.close()

    def stop(self):
        self.stopping = True
        self.join(10)

    def geometry(self, window):
        a = XWindowAttributes()
        self.d.x.XGetWindowAttributes(self.d.display, window, ctypes.byref(a))
        return [a.x, a.y, a.width, a.height]

    def set_state(self, window, atoms):
        values = (ctypes.c_ulong * max(1, len(atoms)))(*atoms)
        self.d.x.XChangeProperty(self.d.display, window, self.state, self.atom, 32, 0, values, len(atoms))

    def handle(self, event):
        x, raw = self.d.x, ctypes.cast(event, ctypes.POINTER(ctypes.c_int))
        kind = raw[0]
        if kind == self.MAP_REQUEST:
            x.XMapWindow(self.d.display, event[5])
        elif kind == self.CONFIGURE_REQUEST:
            window, mask = event[5], event[11]
            place = self.geometry(window)
            for i, bit in enumerate((self.CW_X, self.CW_Y, self.CW_WIDTH, self.CW_HEIGHT)):
                if mask & bit:
                    place[i] = raw[12 + i]
            x.XMoveResizeWindow(self.d.display, window, *place)
        elif kind == self.CLIENT_MESSAGE and event[5] == self.state and self.fullscreen in (event[8], event[9]):
            window, action = event[4], event[7]
            on = action == self.ADD or (action == self.TOGGLE and window not in self.windowed)
            if on and window not in self.windowed:
                self.windowed[window] = self.geometry(window)
                x.XMoveResizeWindow(self.d.display, window, 0, 0, *self.size)
                self.set_state(window, [self.fullscreen])
            elif not on and window in self.windowed:
                x.XMoveResizeWindow(self.d.display, window, *self.windowed.pop(window))
                self.set_state(window, [])
        x.XSync(self.d.display, 0)


XK_ALT_L, XK_RETURN = 0xFFE9, 0xFF0D
SURFACE = (960, 720)  # the demo game's picture


class Session:
    """Xvfb on a free display with the runner playing the demo game on it."""

    def __init__(self, width, height, desk=False):
        self.folder = tempfile.TemporaryDirectory()
        self.desk = None
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
                                      "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            self.xvfb.kill()
            raise RuntimeError("Xvfb did not start: install the xvfb package (scripts/setup --test)")
        self.name = ":" + number
        try:
            if desk:
                self.desk = FullscreenDesk(self.name, width, height)
                self.desk.start()
            self._start_runner()
        except BaseException:
            self.xvfb.kill()
            self.xvfb.wait()
            raise

    def _start_runner(self):
        env = {k: v for k, v in os.environ.items() if k not in ("SDL_VIDEODRIVER", "WAYLAND_DISPLAY")}
        env.update(DISPLAY=self.name, SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=self.folder.name,
                   HOME=self.folder.name)
        self.log = open(os.path.join(self.folder.name, "runner.log"), "w+")
        self.runner = subprocess.Popen([RUNNER, "-game", GAME, "-noaudio"], cwd=self.folder.name, env=env,
                                       stdout=self.log, stderr=subprocess.STDOUT)
        self.x = Display(self.name)

    def close(self):
        self.runner.terminate()
        try:
            self.runner.wait(30)
        except subprocess.TimeoutExpired:
            self.runner.kill()
            self.runner.wait()
        self.x.close()
        if self.desk:
            self.desk.stop()
        self.xvfb.terminate()
        self.xvfb.wait()
        self.log.close()
        self.folder.cleanup()

    def runner_output(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()[-3000:]

    def settled_window(self, wanted=lambda w: True):
        """The runner's window once it has kept one place and size for a second."""
        deadline = time.monotonic() + TIMEOUT
        last, since = None, time.monotonic()
        while time.monotonic() < deadline:
            if self.runner.poll() is not None:
                raise AssertionError("the runner ended with exit code %d:\n%s" % (self.runner.returncode,
                                                                                 self.runner_output()))
            shown = self.x.windows()
            now = shown[0] if len(shown) == 1 else None
            if now != last:
                last, since = now, time.monotonic()
            elif now is not None and wanted(now) and time.monotonic() - since >= 1.0:
                return now
            time.sleep(0.1)
        raise AssertionError(f"no settled runner window in {TIMEOUT} s (last seen {last}):\n" + self.runner_output())


class WindowOnXvfbTest(unittest.TestCase):
    def test_on_an_800_by_600_display_the_window_fits_with_its_top_left_on_screen(self):
        s = Session(800, 600)
        try:
            x, y, w, h = s.settled_window(lambda g: g[2] != SURFACE[0])
            self.assertGreaterEqual(x, 0)
            self.assertGreaterEqual(y, 0)
            self.assertLessEqual(x + w, 800)
            self.assertLessEqual(y + h, 600)
            self.assertAlmostEqual(w / h, 4 / 3, delta=0.01, msg="the picture keeps its shape")
            self.assertEqual(s.x.icon_size(), (32, 32), "the window's icon (build/icon.png beside the runner)")
        finally:
            s.close()

    def test_alt_enter_switches_to_full_screen_and_back(self):
        s = Session(1280, 1024, desk=True)
        try:
            x, y, w, h = s.settled_window()
            self.assertEqual((w, h), SURFACE)
            s.x.move_pointer(x + w // 2, y + h // 2)
            s.x.key_chord(XK_ALT_L, XK_RETURN)
            self.assertEqual(s.settled_window(lambda g: g == (0, 0, 1280, 1024)), (0, 0, 1280, 1024))
            # One whole scale of the picture fits: 960 x 720 from (160, 152).
            left, top, right, bottom = 160, 152, 160 + 960, 152 + 720
            outside = s.x.pixels([(4, 4), (left - 4, 500), (right + 4, 500), (640, top - 4), (640, bottom + 4)])
            inside = s.x.pixels([(left + 4, 500), (right - 4, 500), (640, top + 4), (640, bottom - 4)])
            self.assertEqual(outside, [0] * 5, "black round the picture")
            self.assertNotIn(0, inside, "the picture reaches its whole-scale rectangle")
            s.x.key_chord(XK_ALT_L, XK_RETURN)
            x, y, w, h = s.settled_window(lambda g: g[2:] == SURFACE)
            self.assertEqual((w, h), SURFACE)
        finally:
            s.close()


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    RUNNER, GAME = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])

"""An X server (Xvfb) of its own for a test class: started before its tests
on a free display, ended after them."""
import os
import shutil
import subprocess


def start(width, height, tools=('xwininfo',)):
    """The server process and its display name (":N")."""
    missing = [name for name in ('Xvfb',) + tuple(tools) if shutil.which(name) is None]
    if missing:
        raise AssertionError(f'{", ".join(missing)} needed: run scripts/test, which installs them')
    read, write = os.pipe()
    server = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', f'{width}x{height}x24',
                               '-nolisten', 'tcp'], pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        return server, ':' + f.readline().strip()


def stop(server):
    server.terminate()
    server.wait(timeout=30)

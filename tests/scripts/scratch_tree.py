"""A tree of files of its own for each test of a scripts/ check, removed after
the test."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts')


class ScratchTreeTest(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.TemporaryDirectory()
        self.root = self.tree.name

    def tearDown(self):
        self.tree.cleanup()

    def write(self, path, text):
        os.makedirs(os.path.dirname(os.path.join(self.root, path)), exist_ok=True)
        with open(os.path.join(self.root, path), 'w') as f:
            f.write(text)

    def run_check(self, script, *args):
        """scripts/<script> on this tree: its exit code and what it printed."""
        run = subprocess.run([sys.executable, os.path.join(SCRIPTS, script), '--root', self.root, *args],
                             capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr

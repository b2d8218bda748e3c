#!/usr/bin/env python3
"""README's debugger example as README gives it: the runner started with the
debugger on the demo game in an empty folder, the client given the port and
token it printed, and the client's output matched against README's (numbers
may differ, "..." stands for any lines). A wrong token and a port with no
runner are refused with the client's messages, and a wrong command line with
its usage."""
import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
BUILD = os.environ.get('BM_BINARY_DIR', os.path.join(ROOT, 'build'))
CLIENT = os.path.join(ROOT, 'tools', 'debugger', 'debug_client.py')
LISTENING = re.compile(r'Debugger listening on 127\.0\.0\.1:(\d+) token ([0-9a-f]{32})')


def readme_example():
    """The commands and the output between README's debugger example markers."""
    with open(os.path.join(ROOT, 'README.md')) as f:
        text = f.read()
    found = re.search(r'<!-- debugger example -->\n(.*?)<!-- /debugger example -->', text, re.S)
    if found is None:
        raise AssertionError('README has no debugger example')
    blocks, block = [], []
    for line in found.group(1).split('\n'):
        if line.startswith('    '):
            block.append(line[4:])
        elif block:
            blocks.append(block)
            block = []
    if len(blocks) != 2 or len(blocks[0]) != 2:
        raise AssertionError('README\'s debugger example is not two commands and their output')
    return blocks[0], blocks[1]


def local_path(word):
    """A path README gives from the top of the tree, in this tree and build."""
    if word.startswith('build/'):
        return os.path.join(BUILD, word[len('build/'):])
    if word.startswith('tools/'):
        return os.path.join(ROOT, word)
    return word


def expected_lines(lines):
    """README's output as patterns: any number matches, "..." any lines."""
    patterns = []
    for line in lines:
        if line.strip() == '...':
            patterns.append(None)
        else:
            patterns.append(re.compile(re.sub(r'\d+', r'\\d+', re.escape(line)) + '$'))
    return patterns


def matches(patterns, lines):
    if not patterns:
        return not lines
    if patterns[0] is None:
        return any(matches(patterns[1:], lines[i:]) for i in range(len(lines) + 1))
    return bool(lines) and patterns[0].match(lines[0]) is not None and matches(patterns[1:], lines[1:])


class DebuggerExampleTest(unittest.TestCase):
    def setUp(self):
        self.commands, self.output = readme_example()
        self.work = tempfile.TemporaryDirectory()
        self.addCleanup(self.work.cleanup)
        self.env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy')

    def start_runner(self):
        runner = subprocess.Popen([local_path(w) for w in self.commands[0].split()], cwd=self.work.name,
                                  env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        # The rest of its output is read off so that it never blocks.
        drain = threading.Thread(target=runner.stdout.read)

        def stop():
            runner.terminate()
            runner.wait(30)
            if drain.is_alive():
                drain.join()
            runner.stdout.close()

        self.addCleanup(stop)
        for line in runner.stdout:
            found = LISTENING.search(line)
            if found:
                drain.start()
                return runner, found.group(1), found.group(2)
        self.fail('the runner printed no "Debugger listening" line')

    def client(self, port, token, words=None):
        words = words or self.commands[1].split()
        argv = [local_path(w) for w in words]
        argv = [port if w == 'PORT' else token if w == 'TOKEN' else w for w in argv]
        return subprocess.run(argv, cwd=self.work.name, capture_output=True, text=True, timeout=60)

    def test_readme_example_prints_what_readme_shows(self):
        runner, port, token = self.start_runner()
        done = self.client(port, token)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        printed = done.stdout.splitlines()
        self.assertTrue(matches(expected_lines(self.output), printed),
                        'README shows:\n%s\nthe client printed:\n%s' % ('\n'.join(self.output), done.stdout))
        # After quit and the client's leaving, the game plays on.
        self.assertIsNone(runner.poll())

    def test_refusals(self):
        runner, port, token = self.start_runner()
        with socket.socket() as free:
            free.bind(('127.0.0.1', 0))
            unused = str(free.getsockname()[1])
        cases = [
            ('a wrong token', port, token[::-1], 'the runner refused the login (is the token right?)'),
            ('no runner on the port', unused, token, 'debug_client: [Errno 111] Connection refused'),
        ]
        for name, at, key, message in cases:
            with self.subTest(name):
                done = self.client(at, key, [CLIENT, 'PORT', 'TOKEN', 'status'])
                self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
                self.assertIn(message, done.stderr)
                self.assertEqual(done.stdout, '')
        # The right token still logs in once the wrong one has been dropped.
        done = self.client(port, token, [CLIENT, 'PORT', 'TOKEN', 'status'])
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertRegex(done.stdout, r'^status: running, \d+ frames in the last second, \d+ bytes in use\n')
        self.assertIsNone(runner.poll())

    def test_command_line(self):
        cases = [
            (['--help'], 0, 'stdout'),
            (['-h'], 0, 'stdout'),
            ([], 2, 'stderr'),
            (['5000', 'TOKEN'], 2, 'stderr'),
            (['port', 'TOKEN', 'status'], 2, 'stderr'),
            (['5000', 'TOKEN', 'status', 'jump'], 2, 'stderr'),
            (['5000', 'TOKEN', 'over'], 2, 'stderr'),
        ]
        for args, code, stream in cases:
            with self.subTest(args=args):
                done = subprocess.run([CLIENT] + args, capture_output=True, text=True, timeout=60)
                self.assertEqual(done.returncode, code, done.stdout + done.stderr)
                self.assertIn('Usage: debug_client.py PORT TOKEN COMMAND...', getattr(done, stream))
                self.assertEqual(getattr(done, 'stderr' if stream == 'stdout' else 'stdout'), '')


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1])

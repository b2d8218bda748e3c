#!/usr/bin/env python3
"""The runner program does not link the libraries of its rare features (video
decoding, HTTP): it opens them when a game first uses the feature, so a
start-up does not load and relocate them and the libraries they pull in.

usage: lazy_libraries_test.py RUNNER"""
import re
import subprocess
import sys
import unittest

RUNNER = None
LAZY = ('libavformat', 'libavcodec', 'libavutil', 'libswscale', 'libswresample', 'libcurl')


def needed(program):
    dynamic = subprocess.run(['readelf', '--dynamic', '--wide', program], capture_output=True, text=True, check=True)
    return re.findall(r'\(NEEDED\)\s+Shared library: \[([^\]]+)\]', dynamic.stdout)


class LazyLibrariesTest(unittest.TestCase):
    def test_the_runner_links_none_of_the_rare_features_libraries(self):
        libraries = needed(RUNNER)
        self.assertIn('libSDL2-2.0.so.0', libraries, f'readelf shows no libraries of {RUNNER}: {libraries}')
        linked = [lib for lib in libraries if lib.startswith(LAZY)]
        self.assertEqual(linked, [], f'{RUNNER} links {linked}: open them on first use through '
                         'host/loader/LazyLibrary.h instead of linking them (cmake/Dependencies.cmake)')


if __name__ == '__main__':
    RUNNER = sys.argv.pop(1)
    unittest.main()

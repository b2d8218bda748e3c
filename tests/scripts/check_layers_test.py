#!/usr/bin/env python3
"""scripts/check-layers on a tiny tree of its own: an upward include fails
with its file, line and reason."""
import unittest

from scratch_tree import ScratchTreeTest


class CheckLayersTest(ScratchTreeTest):
    def setUp(self):
        super().setUp()
        self.write('cmake/Layers.txt', '# lowest first\nbase\nruntime\nrunner\n')
        self.write('runner/b.h', '#pragma once\n')
        self.write('runtime/c.h', '#pragma once\n#include "base/a.h"\n')

    def check(self, *args):
        return self.run_check('check-layers', *args)

    def test_an_upward_include_fails_and_passes_once_removed(self):
        self.write('base/a.h', '#pragma once\n#include "runner/b.h"\n')
        code, out = self.check()
        self.assertEqual(code, 1)
        self.assertIn('base/a.h:2: includes "runner/b.h": runner/ is above base/ in cmake/Layers.txt', out)
        self.write('base/a.h', '#pragma once\n')
        code, out = self.check()
        self.assertEqual(code, 0, out)

    def test_includes_that_fail(self):
        cases = [
            ('#include "tests/support/x.h"', 'tests/ is above every layer'),
            ('#include "b.h"', "include it by its path from the tree's root"),
            ('#include "../runner/b.h"', "include it by its path from the tree's root"),
        ]
        for include, why in cases:
            with self.subTest(include=include):
                self.write('base/a.h', include + '\n')
                code, out = self.check()
                self.assertEqual(code, 1)
                self.assertIn(why, out)

    def test_system_headers_and_lower_layers_pass(self):
        self.write('base/a.h', '#include <net/if.h>\n#include "base/d.h"\n')
        self.write('runner/e.cpp', '#include "runtime/c.h"\n#include "runner/b.h"\n')
        code, out = self.check()
        self.assertEqual(code, 0, out)

if __name__ == '__main__':
    unittest.main()

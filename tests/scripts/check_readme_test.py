#!/usr/bin/env python3
"""scripts/check-readme on a tiny tree of its own: a path that names nothing,
and a way through the code whose step names a function its file lacks, fail
with the README's line."""
import os
import unittest

from scratch_tree import ScratchTreeTest

README = """# A tree

See `docs/guide.md` and `tests/<area>/`; the layer `base/` holds `base/timer/Clock`.
`build/app` is what the build writes.

Three ways through the code, each file by its path from the root:

- How time passes: `base/timer/Clock` (`Clock_Tick` and
  `Clock::Now`) → `runner/Loop` (`Loop_Run`, then `Clock_Tick` in `base/timer/Clock`).
"""


class CheckReadmeTest(ScratchTreeTest):
    def setUp(self):
        super().setUp()
        self.write('docs/guide.md', 'guide\n')
        self.write('base/timer/Clock.h', 'void Clock_Tick();\nstruct Clock { static int Now(); };\n')
        self.write('base/timer/Clock.cpp', 'int Clock::Now() { return 0; }\n')
        self.write('runner/Loop.cpp', 'void Loop_Run() {}\n')
        self.write('out/app', '')
        self.write('README.md', README)

    def check(self, *args):
        return self.run_check('check-readme', *args)

    def test_a_readme_that_matches_its_tree_passes(self):
        code, out = self.check('--build', os.path.join(self.root, 'out'))
        self.assertEqual(code, 0, out)

    def test_what_fails(self):
        cases = [
            ('`docs/guide.md`', '`docs/gide.md`', 'README.md:3: names docs/gide.md, which is not in the tree'),
            ('`base/timer/Clock`.', '`base/timer/Clocks`.', 'README.md:3: names base/timer/Clocks'),
            ('`runner/Loop` (', '`runner/Loops` (', 'README.md:9: names runner/Loops'),
            ('`Loop_Run`', '`Loop_Start`', 'README.md:8: the way through the code names `Loop_Start`, which '
                                           'runner/Loop does not hold'),
            ('`Clock::Now`', '`Clock::Later`', 'names `Clock::Later`, which base/timer/Clock does not hold'),
            ('then `Clock_Tick` in', 'then `Loop_Run` in', 'names `Loop_Run`, which base/timer/Clock does not hold'),
        ]
        for old, new, fault in cases:
            with self.subTest(new=new):
                self.write('README.md', README.replace(old, new))
                code, out = self.check()
                self.assertEqual(code, 1, out)
                self.assertIn(fault, out)

    def test_build_paths_are_checked_only_against_a_build(self):
        code, out = self.check()
        self.assertEqual(code, 0, out)
        code, out = self.check('--build', os.path.join(self.root, 'elsewhere'))
        self.assertEqual(code, 1, out)
        self.assertIn('names build/app, which is not in the build', out)


if __name__ == '__main__':
    unittest.main()

#!/usr/bin/env python3
"""scripts/check-format on a small repository of its own, with the tree's
.clang-format: lines changed since the baseline must follow it, older lines
need not, and --fix formats only the changed ones."""
import os
import shutil
import subprocess
import unittest

from scratch_tree import ScratchTreeTest

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')

# Both lines are out of the style; the baseline holds them as they are.
OLD = 'int  Old( int a ){return a;}\n\nint Kept(int a)\n{\n    return a;\n}\n'


class CheckFormatTest(ScratchTreeTest):
    def setUp(self):
        super().setUp()
        shutil.copy(os.path.join(SOURCE, '.clang-format'), self.root)
        self.git('init', '-q')
        self.write('base/a.cpp', OLD)
        self.write('base/notes.txt', 'not  C++ ( at all\n')
        self.commit('the baseline')
        baseline = self.git('rev-parse', 'HEAD').strip()
        self.write('.clang-format-baseline', f'# lines changed after this commit follow .clang-format\n{baseline}\n')
        self.commit('record the baseline')

    def git(self, *args):
        env = dict(os.environ, GIT_AUTHOR_NAME='t', GIT_AUTHOR_EMAIL='t@example.invalid',
                   GIT_COMMITTER_NAME='t', GIT_COMMITTER_EMAIL='t@example.invalid')
        return subprocess.run(['git', '-C', self.root, *args], check=True, capture_output=True, text=True,
                              env=env).stdout

    def commit(self, message):
        self.git('add', '-A')
        self.git('commit', '-q', '-m', message)

    def read(self, path):
        with open(os.path.join(self.root, path)) as f:
            return f.read()

    def check(self, *args):
        return self.run_check('check-format', *args)

    def test_the_baseline_passes_as_it_is(self):
        code, out = self.check()
        self.assertEqual(code, 0, out)

    def test_a_changed_line_out_of_style_fails_and_fix_formats_only_it(self):
        self.write('base/a.cpp', OLD.replace('    return a;', '    return a+1 ;'))
        self.write('base/notes.txt', 'still  not ( C++\n')
        self.commit('a change')
        code, out = self.check()
        self.assertEqual(code, 1, out)
        self.assertIn('+    return a + 1;', out)
        self.assertIn('run scripts/check-format --fix', out)
        self.assertNotIn('Old', out)

        code, out = self.check('--fix')
        self.assertEqual(code, 0, out)
        self.assertIn('formatted base/a.cpp', out)
        self.assertEqual(self.read('base/a.cpp'), OLD.replace('    return a;', '    return a + 1;'))
        code, out = self.check()
        self.assertEqual(code, 0, out)

    def test_uncommitted_and_untracked_files_count(self):
        cases = [('base/a.cpp', OLD + 'int  New();\n', 'int New();'),
                 ('base/new.h', '#pragma once\nint  f( );\n', 'int f();')]
        for path, text, wanted in cases:
            with self.subTest(path=path):
                self.git('checkout', '-q', '--', '.')
                self.git('clean', '-qfd')
                self.write(path, text)
                code, out = self.check()
                self.assertEqual(code, 1, out)
                self.assertIn('+' + wanted, out)

    def test_a_moved_file_keeps_its_old_lines(self):
        self.git('mv', 'base/a.cpp', 'base/moved.cpp')
        self.commit('a move')
        code, out = self.check()
        self.assertEqual(code, 0, out)

    def test_a_baseline_not_in_the_clone_says_what_to_do(self):
        self.write('.clang-format-baseline', '0123456789abcdef0123456789abcdef01234567\n')
        code, out = self.check()
        self.assertEqual(code, 1)
        self.assertIn('is not in this clone', out)
        self.assertIn('git fetch --unshallow', out)


if __name__ == '__main__':
    unittest.main()

#!/usr/bin/env python3
"""The layer hooks are installed by one explicit call, first in each program's
entry, and each hook's header names the function that installs it: no static
initialiser installs anything behind main()'s back."""
import glob
import os
import re
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
HOOKS = 'runner/layerhooks'
LAYERS = [l.split('#')[0].strip() for l in open(os.path.join(ROOT, 'cmake', 'Layers.txt'))]
LAYERS = [l for l in LAYERS if l]
INSTALLER = re.compile(r'^void (LayerHooks_\w+)\(\)\n\{\n(.*?)^\}', re.M | re.S)
TABLE = re.compile(r'HookTable<(\w+)>::Install\(')
LISTS = {'GC_AddRootVisitor': 'bool GC_AddRootVisitor(',
         'Function_AddReleaseModeListener': 'void Function_AddReleaseModeListener('}
# `const bool s_x = (Install(), true);` and the like.
STATIC_CALL = re.compile(r'^(?:static\s+)?(?:const\s+)?bool\s+\w+\s*=\s*\(\s*\w+\(.*\)\s*,\s*true\s*\)\s*;', re.M)


def read(path):
    with open(os.path.join(ROOT, path), encoding='utf-8') as f:
        return f.read()


def sources(*patterns):
    return sorted(os.path.relpath(p, ROOT) for pattern in patterns
                  for p in glob.glob(os.path.join(ROOT, pattern), recursive=True))


def layer_headers():
    return sources(*(f'{layer}/**/*.h' for layer in LAYERS))


class HookInstallersTest(unittest.TestCase):
    def test_each_hook_header_names_its_installer(self):
        headers = {path: read(path) for path in layer_headers()}
        seen = 0
        for source in sources(f'{HOOKS}/LayerHooks_*.cpp'):
            for installer, body in INSTALLER.findall(read(source)):
                wanted = f'by {installer}() ({source})'
                declarations = [rf'^struct {t}\b' for t in TABLE.findall(body)]
                declarations += [re.escape(d) for call, d in LISTS.items() if call + '(' in body]
                for declaration in declarations:
                    seen += 1
                    found = [p for p, text in headers.items() if re.search(declaration, text, re.M)]
                    with self.subTest(installer=installer, declaration=declaration):
                        self.assertEqual(len(found), 1, f'{declaration} is declared in {found or "no header"}')
                        text = headers[found[0]]
                        before = text[:re.search(declaration, text, re.M).start()]
                        comment = before[before.rstrip().rfind('\n\n') + 1:]
                        self.assertIn(wanted, comment, f'{found[0]}: the comment before {declaration} should say '
                                      f'"Installed {wanted}." (or "Added {wanted}.")')
        self.assertGreater(seen, 20, f'found only {seen} installs in {HOOKS}: has the folder moved?')

    def test_each_program_entry_installs_the_hooks_first(self):
        entries = sources('game/main.cpp', 'tools/bin/*.cpp', 'tests/support/TestMain.cpp', 'tests/*/TestMain.cpp',
                          'bench/support/BenchMain.cpp')
        self.assertGreater(len(entries), 10)
        first = re.compile(r'^int main\([^)]*\)\n\{\n    Runner_InstallLayerHooks\(\);\n', re.M)
        for entry in entries:
            with self.subTest(entry=entry):
                self.assertRegex(read(entry), first, 'main() should begin with Runner_InstallLayerHooks();')
        fuzz = read('tests/fuzz/support/FuzzInitialize.cpp')
        self.assertRegex(fuzz, r'LLVMFuzzerInitialize\([^)]*\)\n\{\n    Runner_InstallLayerHooks\(\);')

    def test_no_static_initialiser_installs_anything(self):
        for path in sources('**/*.cpp'):
            if path.startswith('build'):
                continue
            match = STATIC_CALL.search(read(path))
            with self.subTest(path=path):
                self.assertIsNone(match, f'{path}: "{match and match.group(0)}": install from the program\'s '
                                  'entry (main) instead of a static initialiser')


if __name__ == '__main__':
    unittest.main()

"""A game data file assembled from listing text, for tests that run the runner."""
import os
import subprocess

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
ASSEMBLER = os.environ.get('BM_ASSEMBLER', os.path.join(ROOT, 'build', 'tools', 'assemble_game'))


def build(test, work, name, listing):
    """The path of NAME.win in WORK, assembled from LISTING; fails TEST when
    the assembler does."""
    source, game = os.path.join(work, name + '.txt'), os.path.join(work, name + '.win')
    with open(source, 'w') as f:
        f.write(listing)
    built = subprocess.run([ASSEMBLER, source, game], capture_output=True, text=True, timeout=60)
    test.assertEqual(built.returncode, 0, built.stdout + built.stderr)
    return game

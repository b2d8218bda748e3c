#!/usr/bin/env python3
"""The order in which a game sees an instance's or a struct's members: six
members set va ... vf come back from variable_instance_get_names,
struct_get_names and json_stringify in that order, the order their ids take
in the member map.

BM_RUNNER names the runner and BM_ASSEMBLER the game assembler (ctest sets
both)."""
import os
import subprocess
import tempfile
import unittest

import assembled_game

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
RUNNER = os.environ.get('BM_RUNNER', os.path.join(ROOT, 'build', 'brawlmark'))
NAMES = ['va', 'vb', 'vc', 'vd', 've', 'vf']


def listing():
    """A game whose create event sets the members in order on itself and on a
    struct, prints what the three builtins give and ends."""
    own = ''.join(f'    push.i {i + 1}\n    conv.i.v\n    pop.v.v ${n}$ #-1\n' for i, n in enumerate(NAMES))
    struct = ''.join(f'    push.i {i + 1}\n    conv.i.v\n    push.s "{n}"\n    conv.s.v\n'
                     f'    push.v $s$ #-1\n    call.i variable_struct_set #3\n    popz.v\n'
                     for i, n in enumerate(NAMES))
    return f'''.game Order
.sprite spr_box 16 16 E04040
.object o_box spr_box
.instance o_box 32 100

.script report 1
    push.v $argument0$ #-15
    call.i string #1
    call.i show_debug_message #1
    popz.v

.event o_box create
{own}    push.v $id$ #-1
    call.i variable_instance_get_names #1
    call.i report #1
    popz.v
    push.s "{{}}"
    conv.s.v
    call.i json_parse #1
    pop.v.v $s$ #-1
{struct}    push.v $s$ #-1
    call.i struct_get_names #1
    call.i report #1
    popz.v
    push.v $s$ #-1
    call.i json_stringify #1
    call.i report #1
    popz.v
    push.i 0
    conv.i.v
    call.i game_end #1
    popz.v
'''


class MemberOrder(unittest.TestCase):
    def test_members_come_back_in_the_order_of_their_ids(self):
        with tempfile.TemporaryDirectory() as work:
            game = assembled_game.build(self, work, 'order', listing())
            env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy', HOME=work,
                       XDG_DATA_HOME=work)
            run = subprocess.run([RUNNER, '-game', game], capture_output=True, text=True, timeout=60, env=env)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        names = '[ ' + ','.join(f'"{n}"' for n in NAMES) + ' ]'
        text = '{' + ','.join(f'"{n}":{i + 1}.0' for i, n in enumerate(NAMES)) + '}'
        for builtin, wanted in [('variable_instance_get_names', names), ('struct_get_names', names),
                                ('json_stringify', text)]:
            with self.subTest(builtin=builtin):
                self.assertIn(wanted + '\n', run.stdout)


if __name__ == '__main__':
    unittest.main()

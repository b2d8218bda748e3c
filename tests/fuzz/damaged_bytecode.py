#!/usr/bin/env python3
"""Runs randomly damaged copies of a bytecode game and fails on a signal.

Each copy has a few random bytes of its CODE chunk changed (mostly inside
the entries' bytecode, sometimes in the entry table), and runs for a few
unpaced frames through run_game_frames on the offscreen drivers. Damaged
game data must be refused or end the game with the runner's fatal error
(exit 255); a signal (a crash or an abort) is a fault. A copy that loops
for ever is ended after its time limit and counted apart: looping is
something game code may do.

usage: damaged_bytecode.py RUN_GAME_FRAMES GAME.win [-count N] [-seed S]
                           [-frames F] [-timeout SECONDS] [-jobs J] [-keep DIR]
"""
import argparse
import concurrent.futures
import os
import random
import signal
import struct
import subprocess
import sys
import tempfile


def chunks(data):
    """(tag, payload start, payload end) of each chunk inside the FORM."""
    if data[:4] != b"FORM":
        raise ValueError("not a game data file: no FORM chunk")
    at, end = 8, 8 + struct.unpack_from("<I", data, 4)[0]
    while at + 8 <= min(end, len(data)):
        tag = data[at:at + 4].decode("latin-1")
        size = struct.unpack_from("<I", data, at + 4)[0]
        yield tag, at + 8, at + 8 + size
        at += 8 + size


def bytecode_ranges(data, start, end):
    """The (first, past) file offsets of each entry's bytecode in CODE."""
    count = struct.unpack_from("<I", data, start)[0]
    ranges = []
    for i in range(count):
        entry = struct.unpack_from("<I", data, start + 4 + 4 * i)[0]
        if entry == 0 or entry + 20 > end:
            continue
        length = struct.unpack_from("<I", data, entry + 4)[0]
        relative = struct.unpack_from("<i", data, entry + 12)[0]
        first = entry + 12 + relative
        if start <= first and first + length <= end and length > 0:
            ranges.append((first, first + length))
    return ranges


def damage(data, rng):
    code = next(((s, e) for tag, s, e in chunks(data) if tag == "CODE"), None)
    if code is None:
        raise ValueError("the game has no CODE chunk")
    ranges = bytecode_ranges(data, *code)
    copy = bytearray(data)
    for _ in range(rng.randint(1, 4)):
        if ranges and rng.random() < 0.85:
            first, past = rng.choice(ranges)
        else:
            first, past = code
        at = rng.randrange(first, past)
        # Type nibbles and opcodes decide what a cell is read as: change
        # whole bytes, or only one nibble of one.
        if rng.random() < 0.5:
            copy[at] = rng.randrange(256)
        else:
            copy[at] ^= rng.choice((0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x0F, 0xF0))
    return bytes(copy)


def run_copy(runner, path, frames, timeout):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", LP_NUM_THREADS="0")
    try:
        done = subprocess.run([runner, path, str(frames)], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, timeout=timeout, cwd=os.path.dirname(path))
    except subprocess.TimeoutExpired:
        return "hang", ""
    if done.returncode < 0:
        return "signal %s" % signal.Signals(-done.returncode).name, done.stderr.decode("utf-8", "replace")[-2000:]
    return "exit %d" % done.returncode, ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("runner")
    parser.add_argument("game")
    parser.add_argument("-count", type=int, default=150)
    parser.add_argument("-seed", type=int, default=1)
    parser.add_argument("-frames", type=int, default=30)
    parser.add_argument("-timeout", type=float, default=20.0)
    parser.add_argument("-jobs", type=int, default=4)
    parser.add_argument("-keep", help="folder for the copies that end with a signal")
    args = parser.parse_args()
    args.runner = os.path.abspath(args.runner)
    with open(args.game, "rb") as f:
        original = f.read()
    rng = random.Random(args.seed)
    outcomes = {}
    faults = []
    with tempfile.TemporaryDirectory() as work:
        copies = []
        for i in range(args.count):
            path = os.path.join(work, "damaged-%03d" % i, "data.win")
            os.makedirs(os.path.dirname(path))
            with open(path, "wb") as f:
                f.write(damage(original, rng))
            copies.append(path)
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            runs = {pool.submit(run_copy, args.runner, path, args.frames, args.timeout): path for path in copies}
            for future in concurrent.futures.as_completed(runs):
                outcome, log = future.result()
                outcomes[outcome] = outcomes.get(outcome, 0) + 1
                if outcome.startswith("signal"):
                    faults.append((runs[future], outcome, log))
                    if args.keep:
                        os.makedirs(args.keep, exist_ok=True)
                        keep = os.path.join(args.keep, os.path.basename(os.path.dirname(runs[future])) + ".win")
                        with open(runs[future], "rb") as src, open(keep, "wb") as dst:
                            dst.write(src.read())
    print("%d damaged copies of %s (seed %d):" % (args.count, args.game, args.seed))
    for outcome in sorted(outcomes):
        print("  %-20s %d" % (outcome, outcomes[outcome]))
    for path, outcome, log in faults:
        print("%s ended with %s:\n%s" % (os.path.basename(os.path.dirname(path)), outcome, log))
    if faults:
        print("damaged bytecode crashed the runner: rerun with -keep DIR to keep the copies, "
              "then run one with run_game_frames under a debugger")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

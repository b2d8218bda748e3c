#!/usr/bin/env python3
"""A small remote-debugger client for a game started with -debugger PORT.

Usage: debug_client.py PORT TOKEN COMMAND...

PORT and TOKEN are those of the runner's line "Debugger listening on
127.0.0.1:PORT token TOKEN". The commands run in order on one connection:

  status               paused or running, frame rate, memory in use, and the
                       console lines printed since the last status
  pause                halt the game's frames (no reply)
  run                  let the game run again (no reply)
  step [into|over|out] run to the next line of script code (no reply)
  instances            the live instances: id, object, position
  quit                 the runner drops its debug server once this client
                       has gone (no reply)

The protocol is described in docs/debugger.md. Ends with 0, or with 1 on a
refused connection or login, 2 on a wrong command line.
"""
import socket
import struct
import sys

GREETING = b'BRAWLMARK-NET-V01\0'
LOGIN = struct.pack('<4I', 0x4B4D4C42, 0x4E49474F, 16, 0)
REPLY = struct.pack('<3I', 0x594C5052, 0x4B4F4E45, 12)
MAGIC = 0xBE11C0DE
STEPS = {'into': 0, 'over': 1, 'out': 2}


class Reader:
    """The payload of one reply, read in order."""

    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, form):
        values = struct.unpack_from('<' + form, self.data, self.at)
        self.at += struct.calcsize('<' + form)
        return values if len(values) > 1 else values[0]

    def text(self):
        length = self.take('I')
        raw = self.data[self.at:self.at + length]
        self.at += length
        return raw.rstrip(b'\0').decode('utf-8', 'replace')


class Link:
    def __init__(self, port, token):
        self.sock = socket.create_connection(('127.0.0.1', port), timeout=10)
        if self.receive(len(GREETING)) != GREETING:
            raise ConnectionError('the runner did not greet as a debug server')
        self.sock.sendall(LOGIN + token.encode('ascii', 'replace'))
        try:
            accepted = self.receive(len(REPLY)) == REPLY
        except ConnectionError:
            accepted = False
        if not accepted:
            raise ConnectionError('the runner refused the login (is the token right?)')

    def receive(self, count):
        data = b''
        while len(data) < count:
            chunk = self.sock.recv(count - len(data))
            if not chunk:
                raise ConnectionError('the runner closed the connection')
            data += chunk
        return data

    def send(self, command, payload=b''):
        self.sock.sendall(struct.pack('<4I', MAGIC, 44, 16 + len(payload), command) + payload)

    def ask(self, command, payload=b''):
        """Sends a command that is answered and returns its reply payload."""
        self.send(command, payload)
        magic, length, answered = struct.unpack('<3I', self.receive(12))
        if magic != MAGIC or answered != command or length < 12:
            raise ConnectionError('unexpected reply to command %d' % command)
        return Reader(self.receive(length - 12))


def object_names(link):
    """Object index to name, from the game-data packet's OBJ_ section."""
    r = link.ask(2)
    r.take('4s'), r.take('II')  # VER_: version, 0
    r.take('4s')  # CODE
    for _ in range(r.take('I')):
        r.take('I'), r.text()
    r.take('4s')  # OBJ_
    names = {}
    for _ in range(r.take('I')):
        index = r.take('6I')[0]
        names[index] = r.text()
        for _ in range(15):  # event types
            for _ in range(r.take('I')):
                r.take('IIQ'), r.text()
    return names


def status(link):
    r = link.ask(1, struct.pack('<Ii', 1, 0))
    paused, _ = r.take('II')
    r.take('%df' % r.take('I'))  # frame-rate samples
    rate = r.take('i')
    memory, _ = r.take('IQ')
    for _ in range(r.take('H')):  # markers
        r.take('H'), r.text()
    print('status: %s, %d frames in the last second, %d bytes in use' %
          ('paused' if paused else 'running', rate, memory))
    for line in r.text().splitlines():
        print('console: ' + line)


def instances(link):
    names = object_names(link)
    r = link.ask(11, struct.pack('<i', 1))  # state with the instance list
    if r.take('I'):  # paused: memory, then the paused dump
        r.take('IQ')
        if r.take('q') != -1:
            raise ConnectionError('paused inside script code: step or run first')
        r.take('I')  # globals (not asked for)
        r.text()  # console text, left for status
    else:
        r.take('I')  # globals (not asked for)
    r.take('6I')  # data-structure counts
    ids = [r.take('II') for _ in range(r.take('I'))]
    print('instances: %d' % len(ids))
    for ident, index in sorted(ids):
        record = link.ask(7, struct.pack('<II', 1, ident))
        _, _, live = record.take('III')
        if not live:
            continue
        x, y = record.take('8x2f')
        print('  %d %s at %g,%g' % (ident, names.get(index, '<object %d>' % index), x, y))


def parse(words):
    """The commands in order, each with its step kind; None on a wrong one."""
    commands, words = [], list(words)
    while words:
        word = words.pop(0)
        if word not in ('status', 'instances', 'pause', 'run', 'step', 'quit'):
            return None
        kind = words.pop(0) if word == 'step' and words and words[0] in STEPS else 'into'
        commands.append((word, kind))
    return commands


def run(link, commands):
    for word, kind in commands:
        if word == 'status':
            status(link)
        elif word == 'instances':
            instances(link)
        elif word == 'pause':
            link.send(3)
            print('paused')
        elif word == 'run':
            link.send(4)
            print('running')
        elif word == 'step':
            link.send(6, struct.pack('<I', STEPS[kind]))
            print('stepped ' + kind)
        elif word == 'quit':
            link.send(20)
            print('quit')


def main(argv):
    if argv[:1] in (['-h'], ['--help']):
        sys.stdout.write(__doc__)
        return 0
    commands = parse(argv[2:])
    if len(argv) < 3 or not argv[0].isdigit() or not commands:
        sys.stderr.write(__doc__)
        return 2
    try:
        link = Link(int(argv[0]), argv[1])
        run(link, commands)
        link.sock.close()
    except (OSError, ConnectionError, struct.error) as fault:
        sys.stderr.write('debug_client: %s\n' % fault)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))

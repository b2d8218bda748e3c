# A live-wallpaper companion on 127.0.0.1: listens (on the port given, 0 for
# any free one), prints "PORT n", takes the runner's connections and prints
# each message it receives (u32 little-endian length, then JSON) as
# "MSG i TEXT" numbered from 1. Commands: "send HEX" writes raw bytes to the
# latest connection and prints "SENT".
import socket
import sys
import threading

lock = threading.Lock()
state = {"conn": None, "count": 0}


def say(line):
    with lock:
        print(line, flush=True)


def reader(conn):
    data = b""
    while True:
        try:
            chunk = conn.recv(65536)
        except OSError:
            chunk = b""
        if not chunk:
            say("EOF")
            return
        data += chunk
        while len(data) >= 4:
            n = int.from_bytes(data[:4], "little")
            if len(data) < 4 + n:
                break
            with lock:
                state["count"] += 1
                number = state["count"]
            say("MSG %d %s" % (number, data[4:4 + n].decode()))
            data = data[4 + n:]


def acceptor(listener):
    while True:
        conn, _ = listener.accept()
        state["conn"] = conn
        say("ACCEPTED")
        threading.Thread(target=reader, args=(conn,), daemon=True).start()


def main():
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", int(sys.argv[1])))
    listener.listen(5)
    say("PORT %d" % listener.getsockname()[1])
    threading.Thread(target=acceptor, args=(listener,), daemon=True).start()
    for line in sys.stdin:
        words = line.split()
        if words and words[0] == "send":
            state["conn"].sendall(bytes.fromhex(words[1]))
            say("SENT")


main()

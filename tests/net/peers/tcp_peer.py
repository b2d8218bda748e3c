# A TCP peer on 127.0.0.1 driven by lines on standard input.
#   tcp_peer.py server GREETING_HEX|silent [REPLY_HEX]   listens, prints
#       "PORT n", takes one connection and sends the greeting (nothing when
#       silent); with a reply it reads the 16-byte login, prints "LOGIN HEX"
#       and sends the reply; then serves it as connection 0.
#   tcp_peer.py client PORT                  opens connections on "connect".
# Commands: "connect" (prints "CONNECTED i"), "connectfrom ADDRESS" (the same
# from that local source address), "send i HEX", "close i".
# Bulk sends run on a thread of their own and print "DONE i" when all went,
# "BROKEN i" when the other end closed first: "repeat i HEX COUNT" sends the
# bytes COUNT times over, "pad i HEX N" the bytes followed by N bytes "x".
# "stream i HEX" sends the bytes over and over until the other end closes.
# "quiet i" stops printing what connection i receives.
# Received bytes are printed as "GOT i HEX", the end of a connection as "EOF i".
import socket
import sys
import threading

out_lock = threading.Lock()
connections = []
quiet = set()


def say(line):
    with out_lock:
        print(line, flush=True)


def reader(index, conn):
    while True:
        try:
            data = conn.recv(65536)
        except OSError:
            data = b""
        if not data:
            say("EOF %d" % index)
            return
        if index not in quiet:
            say("GOT %d %s" % (index, data.hex()))


def adopt(conn):
    connections.append(conn)
    index = len(connections) - 1
    threading.Thread(target=reader, args=(index, conn), daemon=True).start()
    return index


def bulk(index, data):
    def run():
        try:
            connections[index].sendall(data)
            say("DONE %d" % index)
        except OSError:
            say("BROKEN %d" % index)
    threading.Thread(target=run, daemon=True).start()


def stream(index, data):
    try:
        while True:
            connections[index].sendall(data)
    except OSError:
        say("BROKEN %d" % index)


def main():
    mode = sys.argv[1]
    if mode == "server":
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(5)
        say("PORT %d" % listener.getsockname()[1])
        conn, _ = listener.accept()
        say("ACCEPTED")
        if sys.argv[2] != "silent":
            conn.sendall(bytes.fromhex(sys.argv[2]))
        if len(sys.argv) > 3:
            login = b""
            while len(login) < 16:
                chunk = conn.recv(16 - len(login))
                if not chunk:
                    break
                login += chunk
            say("LOGIN " + login.hex())
            conn.sendall(bytes.fromhex(sys.argv[3]))
        adopt(conn)
    port = int(sys.argv[2]) if mode == "client" else 0
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "connect":
            conn = socket.create_connection(("127.0.0.1", port))
            say("CONNECTED %d" % adopt(conn))
        elif words[0] == "connectfrom":
            conn = socket.create_connection(("127.0.0.1", port), source_address=(words[1], 0))
            say("CONNECTED %d" % adopt(conn))
        elif words[0] == "send":
            connections[int(words[1])].sendall(bytes.fromhex(words[2]))
            say("SENT")
        elif words[0] == "repeat":
            bulk(int(words[1]), bytes.fromhex(words[2]) * int(words[3]))
        elif words[0] == "pad":
            bulk(int(words[1]), bytes.fromhex(words[2]) + b"x" * int(words[3]))
        elif words[0] == "stream":
            threading.Thread(target=stream, args=(int(words[1]), bytes.fromhex(words[2]) * 4096),
                             daemon=True).start()
        elif words[0] == "quiet":
            quiet.add(int(words[1]))
        elif words[0] == "close":
            # shutdown first: a plain close would wait for the reader's recv.
            connections[int(words[1])].shutdown(socket.SHUT_RDWR)
            connections[int(words[1])].close()


main()

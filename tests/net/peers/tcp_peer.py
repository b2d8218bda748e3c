# A TCP peer on 127.0.0.1 driven by lines on standard input.
#   tcp_peer.py server GREETING_HEX|silent [REPLY_HEX]   listens, prints
#       "PORT n", takes one connection and sends the greeting (nothing when
#       silent); with a reply it reads the 16-byte login, prints "LOGIN HEX"
#       and sends the reply; then serves it as connection 0.
#   tcp_peer.py client PORT                  opens connections on "connect".
# Commands: "connect" (prints "CONNECTED i"), "connectfrom ADDRESS" (the same
# from that local source address), "send i HEX", "close i".
# Received bytes are printed as "GOT i HEX", the end of a connection as "EOF i".
import socket
import sys
import threading

out_lock = threading.Lock()
connections = []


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
        say("GOT %d %s" % (index, data.hex()))


def adopt(conn):
    connections.append(conn)
    index = len(connections) - 1
    threading.Thread(target=reader, args=(index, conn), daemon=True).start()
    return index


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
        elif words[0] == "close":
            # shutdown first: a plain close would wait for the reader's recv.
            connections[int(words[1])].shutdown(socket.SHUT_RDWR)
            connections[int(words[1])].close()


main()

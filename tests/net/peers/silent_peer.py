# Servers on 127.0.0.1 that take connections and never answer: the peer
# listens on as many ports as its argument says, prints "PORT n" for each,
# and prints "REQUEST n" when a connection to port n sends its first bytes.
# What arrives is read and dropped; connections stay open until the client
# leaves.
import selectors
import socket
import sys

selector = selectors.DefaultSelector()
for _ in range(int(sys.argv[1])):
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    listener.setblocking(False)
    selector.register(listener, selectors.EVENT_READ, None)
    print("PORT %d" % listener.getsockname()[1], flush=True)

while True:
    for key, _ in selector.select():
        if key.data is None:
            conn, _ = key.fileobj.accept()
            conn.setblocking(False)
            selector.register(conn, selectors.EVENT_READ, [key.fileobj.getsockname()[1], False])
            continue
        try:
            data = key.fileobj.recv(65536)
        except OSError:
            data = b""
        if not data:
            selector.unregister(key.fileobj)
            key.fileobj.close()
        elif not key.data[1]:
            key.data[1] = True
            print("REQUEST %d" % key.data[0], flush=True)

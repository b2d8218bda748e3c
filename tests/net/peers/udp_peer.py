# A UDP peer on 127.0.0.1 driven by lines on standard input. It prints
# "PORT n" for its main socket and "GOT LENGTH HEX" for every datagram that
# socket receives. "send PORT HEX" sends from the main socket, "spoof PORT
# HEX" from a second socket (another source port); "repeat PORT HEX COUNT"
# sends the datagram COUNT times from the main socket.
import socket
import sys
import threading

out_lock = threading.Lock()


def say(line):
    with out_lock:
        print(line, flush=True)


main_socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
main_socket.bind(("127.0.0.1", 0))
other_socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
other_socket.bind(("127.0.0.1", 0))


def reader():
    while True:
        data, _ = main_socket.recvfrom(65536)
        say("GOT %d %s" % (len(data), data.hex()))


threading.Thread(target=reader, daemon=True).start()
say("PORT %d" % main_socket.getsockname()[1])
for line in sys.stdin:
    words = line.split()
    if len(words) == 3 and words[0] in ("send", "spoof"):
        sender = main_socket if words[0] == "send" else other_socket
        sender.sendto(bytes.fromhex(words[2]), ("127.0.0.1", int(words[1])))
        say("SENT")
    elif len(words) == 4 and words[0] == "repeat":
        data = bytes.fromhex(words[2])
        for _ in range(int(words[3])):
            main_socket.sendto(data, ("127.0.0.1", int(words[1])))
        say("SENT")

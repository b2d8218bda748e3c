# A WebSocket server on 127.0.0.1, or on the loopback address given with
# --host first (the websockets package). It prints "PORT n" once listening
# and "GOT text|binary HEX" for each message.
#   ws_peer.py echo [CERT KEY]   echoes every message with its type (TLS
#                                with the certificate and key when given)
#   ws_peer.py pieces            sends one binary message in five 4096-byte
#                                frames to each client
#   ws_peer.py close             closes each connection right away
import asyncio
import ssl
import sys

import websockets

HOST = "127.0.0.1"
if sys.argv[1] == "--host":
    HOST = sys.argv[2]
    del sys.argv[1:3]


async def handler(ws, path=None):
    mode = sys.argv[1]
    if mode == "close":
        await ws.close()
        return
    if mode == "pieces":
        await ws.send([bytes([65 + i]) * 4096 for i in range(5)])
    async for message in ws:
        kind = "text" if isinstance(message, str) else "binary"
        data = message.encode() if isinstance(message, str) else message
        print("GOT %s %s" % (kind, data.hex()), flush=True)
        if mode == "echo":
            await ws.send(message)


async def main():
    context = None
    if len(sys.argv) > 3:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
    async with websockets.serve(handler, HOST, 0, ssl=context) as server:
        print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
        await asyncio.Future()


asyncio.run(main())

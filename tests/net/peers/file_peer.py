# A plain HTTP file server on 127.0.0.1 for download tests: it serves the
# folder given as its argument with the standard library's handler (a
# missing file gets the handler's 404 page) and prints "PORT n" once
# listening.
import functools
import http.server
import sys

handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
handler.func.log_message = lambda *args: None
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
server.daemon_threads = True
print("PORT %d" % server.server_address[1], flush=True)
server.serve_forever()

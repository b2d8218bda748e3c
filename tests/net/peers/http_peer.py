# An HTTP server on 127.0.0.1 for the request tests. It prints "PORT n" once
# listening. Paths: /hold/NAME answers only after "release NAME" arrives on
# standard input (printing "HELD NAME" when the request came); /big, /zero,
# /headers, /huge, /redirect and /setcookie give the answers their names
# say; any other path echoes the request as JSON. With a certificate and
# key as arguments it serves HTTPS.
import http.server
import json
import ssl
import sys
import threading

held = {}
held_lock = threading.Lock()
out_lock = threading.Lock()


def say(line):
    with out_lock:
        print(line, flush=True)


def event(name):
    with held_lock:
        return held.setdefault(name, threading.Event())


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, code, data, headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def echo(self, body):
        info = {name: self.headers.get(header) for name, header in
                (("accept", "Accept"), ("length", "Content-Length"), ("cookie", "Cookie"),
                 ("agent", "User-Agent"), ("custom", "X-Custom"))}
        info["method"] = self.command
        info["body"] = body.decode("latin-1")
        self.reply(200, json.dumps(info, sort_keys=True).encode())

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        path = self.path
        if path.startswith("/hold/"):
            name = path[len("/hold/"):]
            say("HELD " + name)
            event(name).wait(60)
            return self.echo(body)
        if path == "/big":
            return self.reply(200, bytes(97 + i % 26 for i in range(200 * 1024)))
        if path == "/zero":
            return self.reply(200, b"ab\0cd")
        if path == "/headers":
            return self.reply(200, b"h", [("X-Test", "1"), ("X-Test", "2")])
        if path == "/huge":
            self.send_response(200)
            self.send_header("Content-Length", str(64 * 1024 * 1024 + 1))
            self.end_headers()
            self.wfile.write(b"x" * 4096)
            return
        if path == "/redirect":
            return self.reply(302, b"", [("Location", "/moved")])
        if path == "/setcookie":
            return self.reply(200, b"set", [("Set-Cookie", "session=abc; Path=/")])
        self.echo(body)

    do_GET = do_POST = do_PUT = do_DELETE = handle_any


def commands():
    for line in sys.stdin:
        words = line.split()
        if len(words) == 2 and words[0] == "release":
            event(words[1]).set()


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
if len(sys.argv) > 2:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[1], sys.argv[2])
    server.socket = context.wrap_socket(server.socket, server_side=True)
# A client that hangs up mid-answer (a refused oversized answer) is no error here.
server.handle_error = lambda request, address: None
threading.Thread(target=commands, daemon=True).start()
say("PORT %d" % server.server_address[1])
server.serve_forever()

#!/usr/bin/env python3
"""A web server for the game's services that answers badly on purpose, in turn.

It serves the routes of the local server (/time, /games/getjson, /games/offline.json,
/pictures/NAME) on 127.0.0.1, but every request gets the next answer of a fixed rotation:
a good one now and then, and otherwise errors, garbage, a body far over any cap, a body cut
short of its length, a slow trickle, a redirect to itself, an empty body, a malformed time, a
feed whose entries are the wrong shape. The game must keep running, never hang its frame and
keep its memory bounded whatever comes back.

The first line of standard output is the base URL; it runs until SIGTERM or SIGINT.
"""
import argparse
import http.server
import itertools
import json
import signal
import socketserver
import sys
import threading
import time

GOOD_TIME = b"2030-01-01/12:00:00"
PNG_HEADER = b"\x89PNG\r\n\x1a\n"


def feed(entries):
    return json.dumps({"games": entries}).encode()


def good_feed(base):
    return feed([{"name": "Rival", "icon": f"{base}/pictures/rival.png",
                        "linkofgame": "https://example.invalid/rival"}])


ANSWERS = [
    ("good", lambda h: h.reply(200, h.good_body())),
    ("server error", lambda h: h.reply(500, b"internal error")),
    ("not found", lambda h: h.reply(404, b"")),
    ("garbage", lambda h: h.reply(200, bytes(range(256)) * 8)),
    ("oversized", lambda h: h.reply(200, b"9" * (8 << 20))),
    ("cut short", lambda h: h.cut_short()),
    ("slow", lambda h: h.trickle()),
    ("redirect to itself", lambda h: h.reply(302, b"", [("Location", h.path)])),
    ("empty", lambda h: h.reply(200, b"")),
    ("bad time", lambda h: h.reply(200, b"2030-13-45/99:99:99")),
    ("time far off", lambda h: h.reply(200, b"99999-01-01/00:00:00")),
    ("wrong shape", lambda h: h.reply(200, b'{"games": [1, "x", null, {"icon": 7}], "x": {}}')),
    ("deep nesting", lambda h: h.reply(200, b"[" * 100000)),
    ("many entries", lambda h: h.reply(200, feed([
        {"name": f"g{i}", "icon": f"{h.base()}/pictures/p{i}.png", "linkofgame": "x"}
        for i in range(5000)]))),
    ("bad picture", lambda h: h.reply(200, PNG_HEADER + b"\0" * 64, [("Content-Type", "image/png")])),
    ("closed", lambda h: h.close_at_once()),
]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    rotation = None  # set by main: an iterator over ANSWERS shared by every thread
    lock = threading.Lock()
    counts = {}

    def do_GET(self):
        with Handler.lock:
            name, answer = next(Handler.rotation)
            Handler.counts[name] = Handler.counts.get(name, 0) + 1
        try:
            answer(self)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def base(self):
        return f"http://127.0.0.1:{self.server.server_address[1]}"

    def good_body(self):
        if self.path.startswith("/time"):
            return GOOD_TIME
        if self.path.startswith("/pictures/"):
            return PNG_HEADER  # a picture the decoder refuses: the good answer is the feed
        return good_feed(self.base())

    def reply(self, code, body, headers=()):
        self.send_response(code)
        for key, value in headers:
            self.send_header(key, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def cut_short(self):
        self.send_response(200)
        self.send_header("Content-Length", "100000")
        self.end_headers()
        self.wfile.write(b"2030-01-01")
        self.close_connection = True

    def trickle(self):
        body = self.good_body()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        for byte in body[:20]:
            self.wfile.write(bytes([byte]))
            self.wfile.flush()
            time.sleep(0.25)
        self.close_connection = True

    def close_at_once(self):
        self.close_connection = True
        self.connection.shutdown(2)

    def log_message(self, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    Handler.rotation = itertools.cycle(ANSWERS)
    server = Server(("127.0.0.1", args.port), Handler)
    print(f"http://127.0.0.1:{server.server_address[1]}", flush=True)

    def stop(*_):
        threading.Thread(target=server.shutdown).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    server.serve_forever()
    print("hostile server: " + ", ".join(f"{k} {v}" for k, v in sorted(Handler.counts.items())),
          file=sys.stderr)


if __name__ == "__main__":
    main()

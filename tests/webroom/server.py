#!/usr/bin/env python3
"""The web room's control channel: serves the page and carries commands to it
and its events back, as the test table does on its standard input and output.

    server.py [--port N]    (0, the default: any free port)

Standard output, a line each: 'listening PORT' once it serves, then every event
the page reports ('ready X Y W H', 'rest CODE SEAT', 'gathered N', 'done').
Standard input: 'next' plays one card, 'again' the hand once more, 'quit' ends
the server with 0 (so does the end of the input). The page asks for commands
with GET /command (answered once one is there, or empty after a while) and
reports with POST /event.
"""
import argparse
import functools
import http.server
import os
import queue
import sys
import threading

COMMANDS = ("next", "again")
commands = queue.Queue()
say_lock = threading.Lock()


def say(line):
    with say_lock:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


class Handler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        # A page reloaded in the same profile must never see an old file.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_GET(self):
        if self.path != "/command":
            return super().do_GET()
        try:
            body = commands.get(timeout=20).encode()
        except queue.Empty:
            body = b""
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        if self.path != "/event":
            self.send_error(404)
            return
        length = int(self.headers.get("Content-Length") or 0)
        line = self.rfile.read(length).decode(errors="replace").strip()
        if line and "\n" not in line:
            say(line)
        self.send_response(204)
        self.end_headers()

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    root = os.path.dirname(os.path.abspath(__file__))
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", args.port), functools.partial(Handler, directory=root))
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    say(f"listening {server.server_address[1]}")
    for line in sys.stdin:
        command = line.strip()
        if command == "quit":
            break
        if command in COMMANDS:
            commands.put(command)
        elif command:
            print(f"server.py: unknown command '{command}' (next, again, quit)", file=sys.stderr)
    server.shutdown()


if __name__ == "__main__":
    main()

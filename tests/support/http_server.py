#!/usr/bin/env python3
"""A loopback HTTP(S) server for the outside-services tests.

Serves the files of --root. NAME.type beside a file gives its Content-Type (else by extension).
Fault paths:
  /status/N          answers with status N
  /truncate/NAME     promises the whole file, sends half, closes
  /huge              promises and streams 200 MB
  /stall             sends the headers and a few bytes, then nothing
  /redirect?to=URL   302 to URL
Writes its port to --port-file once it listens; every request path goes to --log (one a line).
"""
import argparse, http.server, os, socketserver, ssl, sys, threading, time, urllib.parse

args = None


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *a):
        pass

    def note(self):
        if args.log:
            with open(args.log, "a") as f:
                f.write(self.path + "\n")

    def plain(self, status, body=b"", ctype="text/plain"):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.note()
        url = urllib.parse.urlparse(self.path)
        path = url.path
        try:
            if path.startswith("/status/"):
                return self.plain(int(path[8:]), b"no")
            if path == "/redirect":
                to = urllib.parse.parse_qs(url.query).get("to", [""])[0]
                self.send_response(302)
                self.send_header("Location", to)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if path == "/huge":
                total = 200 << 20
                self.send_response(200)
                self.send_header("Content-Type", "video/mp4")
                self.send_header("Content-Length", str(total))
                self.end_headers()
                chunk = b"\0" * 65536
                for _ in range(total // len(chunk)):
                    self.wfile.write(chunk)
                return
            if path == "/huge-unannounced":
                self.send_response(200)
                self.send_header("Content-Type", "video/mp4")
                self.send_header("Connection", "close")
                self.end_headers()
                chunk = b"\0" * 65536
                for _ in range(3200):
                    self.wfile.write(chunk)
                return
            if path == "/stall":
                self.send_response(200)
                self.send_header("Content-Type", "video/mp4")
                self.send_header("Content-Length", "100000")
                self.end_headers()
                self.wfile.write(b"\0\0\0\x18ftyp")
                self.wfile.flush()
                time.sleep(120)
                return
            truncate = path.startswith("/truncate/")
            name = path[len("/truncate/"):] if truncate else path.lstrip("/")
            if not name or "/" in name or name.startswith("."):
                return self.plain(404, b"no")
            full = os.path.join(args.root, name)
            if not os.path.isfile(full):
                return self.plain(404, b"no")
            with open(full, "rb") as f:
                data = f.read()
            ctype = None
            if os.path.isfile(full + ".type"):
                with open(full + ".type") as f:
                    ctype = f.read().strip()
            if ctype is None:
                ctype = "video/mp4" if name.endswith(".mp4") else "application/json" if name.endswith(".json") else "text/plain"
            self.send_response(200)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(len(data)))
            if truncate:
                self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(data[: len(data) // 2] if truncate else data)
            if truncate:
                self.wfile.flush()
                self.close_connection = True
        except (BrokenPipeError, ConnectionResetError):
            pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    global args
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--port-file", required=True)
    p.add_argument("--log")
    p.add_argument("--cert")
    p.add_argument("--key")
    args = p.parse_args()
    srv = Server(("127.0.0.1", 0), Handler)
    if args.cert:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(args.cert, args.key)
        srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(srv.server_address[1]))
    os.rename(tmp, args.port_file)
    srv.serve_forever()


if __name__ == "__main__":
    main()

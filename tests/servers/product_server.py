#!/usr/bin/env python3
"""The product's two web services on 127.0.0.1, for running the installer without the internet:
the download server (update manifest and the "deploy.dll" component) and the web service that
receives the activation report. Every request is appended to a log file as one JSON line.

usage: product_server.py --port-file F --log F --component FILE [--version 1.0.0.2]
The chosen port is written to --port-file once the server listens (0 = any free port)."""
import argparse
import hashlib
import http.server
import json
import os
import socketserver
import sys
import threading
import urllib.parse


def make_handler(args, component_bytes):
    digest = hashlib.sha256(component_bytes).hexdigest()
    lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *a):  # quiet: requests go to the JSON log
            pass

        def record(self):
            with lock, open(args.log, "a", encoding="utf-8") as f:
                f.write(json.dumps({"method": self.command, "path": self.path,
                                    "headers": dict(self.headers)}) + "\n")

        def send(self, code, body=b"", ctype="application/octet-stream", head=False):
            self.send_response(code)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Last-Modified", "Tue, 15 Dec 2026 08:00:00 GMT")
            self.end_headers()
            if not head:
                self.wfile.write(body)

        def route(self, head):
            self.record()
            url = urllib.parse.urlsplit(self.path)
            port = self.server.server_address[1]
            if url.path == "/Lantide/release/Update.xml":
                xml = ('<?xml version="1.0" encoding="utf-8"?>\n<update>\n'
                       f'  <file Name="deploy.dll" Url="http://127.0.0.1:{port}/components/deploy.dll" '
                       f'Ver="{args.version}" Sha256="{digest}"/>\n</update>\n').encode()
                self.send(200, xml, "text/xml", head)
            elif url.path == "/components/deploy.dll":
                self.send(200, component_bytes, head=head)
            elif url.path == "/index.php":
                self.send(200, b"ok", "text/plain", head)
            else:
                self.send(404, b"not found", "text/plain", head)

        def do_GET(self):
            self.route(False)

        def do_HEAD(self):
            self.route(True)

    return Handler


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--port-file", required=True)
    p.add_argument("--log", required=True)
    p.add_argument("--component", required=True)
    p.add_argument("--version", default="1.0.0.2")
    args = p.parse_args()
    with open(args.component, "rb") as f:
        component = f.read()
    server = Server(("127.0.0.1", args.port), make_handler(args, component))
    tmp = args.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(tmp, args.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())

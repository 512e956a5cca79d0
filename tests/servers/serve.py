#!/usr/bin/env python3
"""Test servers on 127.0.0.1 for the HTTP tests: a private nginx (the well-behaved server) and
a fault server (misbehaving answers chosen by the request path).

Usage: serve.py STATE_DIR DOCROOT NGINX_BINARY

Writes STATE_DIR/ports ("nginx=N" and "fault=N" lines) once both accept connections, logs
every fault-server request to STATE_DIR/fault-requests.log and nginx's to
STATE_DIR/nginx-access.log. Runs until STATE_DIR/lease is deleted or not refreshed for a
minute (the test program that started it went away), then stops nginx, writes
STATE_DIR/stopped and exits. It never holds the starter's output: it is started with its
standard handles pointing at files.
"""
import os
import signal
import socket
import socketserver
import subprocess
import sys
import threading
import time

LEASE_STALE_SECONDS = 60
LAST_MODIFIED = "Tue, 10 Mar 2015 06:05:09 GMT"
LM_EPOCH = 1425967509  # the same moment as a Unix time

STATE = DOCROOT = NGINX = None
LOG_LOCK = threading.Lock()


def body_bytes(start, end):
    """Bytes start..end-1 of the test resource: a repeating pattern with period 251."""
    return bytes((i % 251) for i in range(start, end))


def log_request(method, target, headers):
    line = "%s %s|range=%s|ims=%s\n" % (method, target, headers.get("range", ""),
                                       headers.get("if-modified-since", ""))
    with LOG_LOCK, open(os.path.join(STATE, "fault-requests.log"), "a") as f:
        f.write(line)


def parse_ims(value):
    from email.utils import parsedate_to_datetime
    try:
        return parsedate_to_datetime(value).timestamp()
    except Exception:
        return None


class Handler(socketserver.BaseRequestHandler):
    def read_head(self):
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = self.request.recv(4096)
            if not chunk:
                return None
            data += chunk
        return data.split(b"\r\n\r\n", 1)[0].decode("latin-1")

    def send(self, data):
        self.request.sendall(data.encode("latin-1") if isinstance(data, str) else data)

    def answer(self, status, headers=(), body=b"", length=None, send_body=True):
        lines = ["HTTP/1.1 " + status, "Connection: close"]
        if length is None:
            length = len(body)
        if length >= 0:
            lines.append("Content-Length: %d" % length)
        lines += list(headers)
        self.send("\r\n".join(lines) + "\r\n\r\n")
        if send_body and body:
            self.send(body)

    def handle(self):
        self.request.settimeout(120)
        try:
            head = self.read_head()
        except OSError:
            return
        if head is None:
            return
        lines = head.split("\r\n")
        method, target = lines[0].split(" ")[0:2]
        headers = {}
        for l in lines[1:]:
            if ":" in l:
                k, v = l.split(":", 1)
                headers[k.strip().lower()] = v.strip()
        if not target.startswith("/__"):
            log_request(method, target, headers)
        try:
            self.route(method, target, headers, head)
        except OSError:
            pass

    def route(self, method, target, headers, head):
        path, _, query = target.partition("?")
        parts = path.strip("/").split("/")
        kind = parts[0]
        num = int(parts[-1]) if parts[-1].isdigit() else 0
        get = method == "GET"
        if kind == "echo":
            self.answer("200 OK", ["Content-Type: text/plain"], (head + "\r\n").encode("latin-1"))
        elif kind == "status":
            self.answer("%d Status %d" % (num, num), [], b"error page %d\n" % num, send_body=get)
        elif kind == "always304":
            self.answer("304 Not Modified", [], b"", length=-1)
        elif kind in ("file", "nolm", "head405", "norange", "badrange"):
            self.resource(kind, method, num, headers)
        elif kind == "redirect":
            self.redirect(parts, query)
        elif kind == "cut":
            self.cut(parts[1], num, get)
        elif kind == "biglen":
            self.answer("200 OK", ["Last-Modified: " + LAST_MODIFIED], body_bytes(0, 1000) if get else b"",
                        length=5000000000)
        elif kind == "chunked":
            self.chunked(parts[1] == "ok", num, get)
        elif kind == "drip":
            self.drip(num, get)
        elif kind == "stall":
            self.stall(num, get)
        elif kind == "silent":
            self.wait_for_close()
        else:
            self.answer("404 Not Found", [], b"no such case\n", send_body=get)

    def resource(self, kind, method, size, headers):
        lm = [] if kind == "nolm" else ["Last-Modified: " + LAST_MODIFIED]
        if kind == "head405" and method == "HEAD":
            return self.answer("405 Method Not Allowed", [], b"", length=0)
        ims = parse_ims(headers.get("if-modified-since", "")) if kind != "nolm" else None
        if ims is not None and ims >= LM_EPOCH:
            return self.answer("304 Not Modified", lm, b"", length=-1)
        start, end = 0, size
        rng = headers.get("range", "")
        status = "200 OK"
        if kind == "badrange" or (rng.startswith("bytes=") and kind != "norange"):
            a, _, b = (rng[6:] if rng.startswith("bytes=") else "0-").partition("-")
            start = int(a)
            end = min(size, int(b) + 1) if b else size
            status = "206 Partial Content"
            shown = start + 100 if kind == "badrange" else start
            lm = lm + ["Content-Range: bytes %d-%d/%d" % (shown, end - 1, size)]
        body = body_bytes(start, end)
        self.answer(status, lm + ["Accept-Ranges: bytes"], body, send_body=method == "GET")

    def redirect(self, parts, query):
        how = parts[1]
        if how == "rel":
            loc = "../file/1000"
        elif how == "port":
            port, _, rest = query.partition("&")
            loc = "http://127.0.0.1:%s/%s" % (port, rest)
        elif how == "loop":
            loc = "/redirect/loop"
        else:  # chain/N: N more redirects, then the resource
            n = int(parts[2])
            loc = "/redirect/chain/%d" % (n - 1) if n > 0 else "/file/1000"
        self.answer("302 Found", ["Location: " + loc], b"moved\n")

    def cut(self, how, size, get):
        self.answer("200 OK", ["Last-Modified: " + LAST_MODIFIED], b"", length=size, send_body=False)
        if not get:
            return
        self.send(body_bytes(0, size // 2))
        # Give the client time to read the headers: a reset may throw away what it has not read.
        time.sleep(0.3)
        if how == "reset":
            import struct
            self.request.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        else:
            self.request.shutdown(socket.SHUT_WR)

    def chunked(self, complete, size, get):
        self.send("HTTP/1.1 200 OK\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n\r\n")
        if not get:
            return
        for pos in range(0, size, 1000):
            piece = body_bytes(pos, min(size, pos + 1000))
            self.send(b"%x\r\n" % len(piece) + piece + b"\r\n")
        if complete:
            self.send(b"0\r\n\r\n")
        else:
            self.request.shutdown(socket.SHUT_WR)

    def drip(self, size, get):
        self.answer("200 OK", [], b"", length=size, send_body=False)
        if not get:
            return
        for pos in range(0, size, 50):
            self.send(body_bytes(pos, min(size, pos + 50)))
            time.sleep(0.1)

    def stall(self, size, get):
        self.answer("200 OK", [], b"", length=size, send_body=False)
        if not get:
            return
        self.send(body_bytes(0, min(size, 100)))
        self.wait_for_close()

    def wait_for_close(self):
        """Says nothing more until the client gives up (or two minutes pass)."""
        self.request.settimeout(1)
        deadline = time.time() + 120
        while time.time() < deadline:  # until the client gives up
            try:
                if not self.request.recv(1):
                    return
            except socket.timeout:
                continue


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def accepts(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        return True
    except OSError:
        return False


NGINX_CONF = """daemon off;
master_process off;
worker_processes 1;
error_log %(state)s/nginx-error.log;
pid %(state)s/nginx.pid;
events { worker_connections 256; }
http {
  log_format xm '$request_method $request_uri|range=$http_range|ims=$http_if_modified_since|$status';
  access_log %(state)s/nginx-access.log xm;
  client_body_temp_path %(state)s/tmp-body;
  proxy_temp_path %(state)s/tmp-proxy;
  fastcgi_temp_path %(state)s/tmp-fastcgi;
  uwsgi_temp_path %(state)s/tmp-uwsgi;
  scgi_temp_path %(state)s/tmp-scgi;
  types { text/xml xml; }
  default_type application/octet-stream;
  sendfile on;
  if_modified_since before;
  server {
    listen 127.0.0.1:%(port)d;
    root %(docroot)s;
  }
}
"""


def start_nginx():
    for _ in range(10):
        port = free_port()
        conf = os.path.join(STATE, "nginx.conf")
        with open(conf, "w") as f:
            f.write(NGINX_CONF % {"state": STATE, "port": port, "docroot": DOCROOT})
        out = open(os.path.join(STATE, "nginx-out.log"), "ab")
        proc = subprocess.Popen([NGINX, "-p", STATE, "-c", conf, "-e", os.path.join(STATE, "nginx-error.log")],
                                stdin=subprocess.DEVNULL, stdout=out, stderr=out, close_fds=True)
        for _ in range(100):
            if proc.poll() is not None:
                break
            if accepts(port):
                return proc, port
            time.sleep(0.05)
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    raise SystemExit("nginx did not start; see nginx-error.log")


def lease_alive():
    try:
        return time.time() - os.path.getmtime(os.path.join(STATE, "lease")) < LEASE_STALE_SECONDS
    except OSError:
        return False


def main():
    global STATE, DOCROOT, NGINX
    STATE, DOCROOT, NGINX = sys.argv[1], sys.argv[2], sys.argv[3]
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    nginx, nginx_port = start_nginx()
    fault = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=fault.serve_forever, daemon=True).start()
    tmp = os.path.join(STATE, "ports.tmp")
    with open(tmp, "w") as f:
        f.write("nginx=%d\nfault=%d\n" % (nginx_port, fault.server_address[1]))
    os.replace(tmp, os.path.join(STATE, "ports"))
    try:
        while not stop.is_set() and lease_alive() and nginx.poll() is None:
            stop.wait(0.2)
    finally:
        fault.shutdown()
        if nginx.poll() is None:
            nginx.terminate()
            try:
                nginx.wait(10)
            except subprocess.TimeoutExpired:
                nginx.kill()
                nginx.wait()
        with open(os.path.join(STATE, "stopped"), "w") as f:
            f.write("stopped\n")


if __name__ == "__main__":
    main()

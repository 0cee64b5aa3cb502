"""Helpers for whole-program tests: a loopback HTTP server, a temporary profile and the real binary."""

import hashlib
import http.server
import os
import select
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import unittest

FERULO_BIN = os.environ.get("FERULO_BIN", os.path.join(os.path.dirname(__file__), "../../build/bin/ferulo"))


def loaded_key(path):
    return hashlib.sha1(path.encode()).hexdigest()


class RecordingServer:
    """Serves small HTML pages on 127.0.0.1 and records every request."""

    def __init__(self):
        self.requests = []  # (path, headers dict)
        self.routes = {}  # path -> (status, content type, body bytes, extra headers)
        self.lock = threading.Lock()
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                with owner.lock:
                    owner.requests.append((self.path, {k.lower(): v for k, v in self.headers.items()}))
                route = owner.routes.get(self.path) or owner.routes.get(self.path.split("?")[0])
                if route is None:
                    # The picture is asked for only once the page has been committed and parsed.
                    body = ('<html><head><title>page</title></head><body>page<img src="/__loaded__/%s">'
                            '</body></html>' % loaded_key(self.path)).encode()
                    route = (200, "text/html; charset=utf-8", body, {})
                status, ctype, body, extra = route
                self.send_response(status)
                self.send_header("Content-Type", ctype)
                self.send_header("Content-Length", str(len(body)))
                if "Cache-Control" not in extra:
                    self.send_header("Cache-Control", "no-store")
                for k, v in extra.items():
                    self.send_header(k, v)
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path):
        return "http://127.0.0.1:%d%s" % (self.httpd.server_address[1], path)

    def route(self, path, body, ctype="text/html; charset=utf-8", status=200, headers=None):
        self.routes[path] = (status, ctype, body if isinstance(body, bytes) else body.encode(), headers or {})

    def paths(self):
        with self.lock:
            return [p for p, _ in self.requests]

    def requests_for(self, path):
        with self.lock:
            return [h for p, h in self.requests if p == path]

    def wait_for(self, path, timeout=30, count=1):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if len(self.requests_for(path)) >= count:
                return True
            time.sleep(0.05)
        return False

    def wait_loaded(self, path, timeout=30, count=1):
        """Waits until the default page at this path has been shown (its picture was requested)."""
        return self.wait_for("/__loaded__/" + loaded_key(path), timeout, count)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def wait_until(predicate, timeout=30, step=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(step)
    return predicate()


class FeruloTestCase(unittest.TestCase):
    """Each test gets a server, a fresh profile folder and cleans up every process it started."""

    def setUp(self):
        self.server = RecordingServer()
        self.profile = tempfile.mkdtemp(prefix="ferulo-e2e-")
        self.procs = []

    def tearDown(self):
        for p in self.procs:
            if p.poll() is None:
                p.kill()
                p.wait(10)
        self.server.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def env(self, **extra):
        env = dict(os.environ)
        if not env.get("DISPLAY"):
            env["QT_QPA_PLATFORM"] = "offscreen"
        env.update({k: str(v) for k, v in extra.items()})
        return env

    def start(self, *args, profile=None, **env):
        cmd = [FERULO_BIN, "--profile", profile or self.profile, *args]
        p = subprocess.Popen(cmd, env=self.env(**env), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             start_new_session=True)
        self.procs.append(p)
        return p

    def stop(self, proc, sig=signal.SIGTERM, timeout=30):
        proc.send_signal(sig)
        return proc.wait(timeout)

    def path(self, name):
        return os.path.join(self.profile, name)

    def write_ini(self, text, profile=None):
        with open(os.path.join(profile or self.profile, "Ferulo.ini"), "wb") as f:
            f.write(text.replace("\n", "\r\n").encode("cp932"))

    def read_lines(self, name):
        with open(self.path(name), "rb") as f:
            data = f.read()
        return data.decode("cp932").split("\r\n")[:-1] if data else []


def hand_off_socket(profile, runtime_dir):
    """Where the instance on this profile listens when XDG_RUNTIME_DIR is runtime_dir."""
    return os.path.join(runtime_dir, "ferulo-%d" % os.geteuid(), hashlib.sha1(profile.encode()).hexdigest()[:16])


def wait_for_output(stream, text, timeout=30):
    """Reads a process's pipe until text (UTF-8) has come; returns everything read."""
    fd = stream.fileno()
    seen = b""
    deadline = time.monotonic() + timeout
    while text.encode() not in seen and time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            break
        chunk = os.read(fd, 65536)
        if not chunk:
            break
        seen += chunk
    return seen.decode(errors="replace")


def press_key_in_dialogs(key, title="Ferulo", timeout=30):
    """Types a key into the modal question shown over the start-up progress box (both carry the
    program's title; the progress box ignores Return and Escape)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                             capture_output=True, text=True).stdout.split()
        if len(out) >= 2:
            time.sleep(0.3)  # let the question take its input
            for wid in out:
                subprocess.run(["xdotool", "windowfocus", "--sync", wid], capture_output=True, timeout=5)
                subprocess.run(["xdotool", "key", "--clearmodifiers", key], capture_output=True, timeout=5)
            return True
        time.sleep(0.1)
    return False


def have_display():
    return bool(os.environ.get("DISPLAY")) and shutil.which("xdotool") is not None

"""Helpers shared by the process-level benchmarks: a browser process in its own process group,
stopped with everything it started, and the memory of a process tree."""

import http.server
import os
import shutil
import signal
import statistics
import subprocess
import tempfile
import threading
import time

POLL_SECONDS = 0.05
TERMINATE_GRACE_SECONDS = 5.0
PSS_SAMPLE_SECONDS = 1.0
# Memory counts as settled once two samples a second apart differ by less than this share.
PSS_STABLE_SHARE = 0.01


class _LoopbackHTTPServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    # A hundred tabs ask at once; the listen queue is sized when the socket opens.
    request_queue_size = 256


class LoopbackServer:
    """An HTTP server on 127.0.0.1 with a thread for each request, answering inside `with`.
    Subclasses answer GET in _handle(request); HEAD is refused unless they override
    _handle_head."""

    def __init__(self):
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                server._handle(self)

            def do_HEAD(self):
                server._handle_head(self)

            def log_message(self, *args):
                pass

        self._httpd = _LoopbackHTTPServer(("127.0.0.1", 0), Handler)
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)

    @property
    def port(self):
        return self._httpd.server_address[1]

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self._httpd.shutdown()
        self._httpd.server_close()
        self._thread.join(timeout=5)

    def _handle(self, request):
        raise NotImplementedError

    def _handle_head(self, request):
        request.send_error(501)


class RunFailed(Exception):
    pass


def sleep_while_running(program, moment, deadline, late="still waiting at the timeout"):
    """Sleeps until moment; fails when the program ends first, or with `late` when moment lies
    past deadline."""
    if moment > deadline:
        raise RunFailed(late)
    while time.monotonic() < moment:
        if program.process.poll() is not None:
            raise RunFailed(f"the program ended early (exit status "
                            f"{program.process.returncode})")
        time.sleep(min(0.1, max(0.0, moment - time.monotonic())))


class Program:
    """One process of a browser program, in its own process group with its engine helpers."""

    def __init__(self, command, profile, urls, log):
        self.started = time.monotonic()
        self.process = subprocess.Popen(
            command + ["--profile", profile] + urls,
            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
            start_new_session=True)

    def wait_exit(self, deadline):
        try:
            self.process.wait(timeout=max(0.0, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            raise RunFailed("the process did not end within the timeout") from None
        return time.monotonic()

    def stop(self):
        """SIGTERM to the group, SIGKILL after a grace period; returns once the group is gone."""
        group = self.process.pid
        if not signal_group(group, signal.SIGTERM):
            self.process.wait()
            return
        deadline = time.monotonic() + TERMINATE_GRACE_SECONDS
        while time.monotonic() < deadline:
            self.process.poll()
            if not signal_group(group, 0):
                break
            time.sleep(POLL_SECONDS)
        else:
            signal_group(group, signal.SIGKILL)
        self.process.wait()
        # Helpers may outlive the leader briefly; the profile must not be in use when removed.
        deadline = time.monotonic() + TERMINATE_GRACE_SECONDS
        while signal_group(group, 0) and time.monotonic() < deadline:
            time.sleep(POLL_SECONDS)
        signal_group(group, signal.SIGKILL)


def signal_group(group, sig):
    """Sends sig to the group; False when the group no longer exists."""
    try:
        os.killpg(group, sig)
        return True
    except ProcessLookupError:
        return False


def tail(log_path, lines=15):
    """The end of a program's output, indented for a failure report."""
    try:
        with open(log_path, "rb") as f:
            text = f.read().decode("utf-8", "replace").splitlines()
    except OSError:
        return ""
    return "\n".join("    | " + line for line in text[-lines:])


def descendants(pid):
    """pid and every process below it, found through the parent ids in /proc."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", "rb") as f:
                stat = f.read()
        except OSError:
            continue  # ended meanwhile
        # The command name may hold spaces and parentheses; the fields after it do not.
        fields = stat[stat.rfind(b")") + 2:].split()
        children.setdefault(int(fields[1]), []).append(int(entry))
    tree, pending = [], [pid]
    while pending:
        current = pending.pop()
        tree.append(current)
        pending.extend(children.get(current, []))
    return tree


def pss_kib(pid):
    """Proportional set size of one process in KiB; 0 when it has ended."""
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return 0


def tree_pss_kib(pid):
    """PSS summed over pid and its descendants, in KiB. Shared pages count once in the sum."""
    return sum(pss_kib(p) for p in descendants(pid))


def settled_tree_pss_kib(program, not_before, deadline):
    """(KiB, process count) of the program's tree once its memory has stopped changing, sampled
    from not_before on."""
    late = "memory still changing at the timeout"
    sleep_while_running(program, not_before, deadline, late)
    previous = tree_pss_kib(program.process.pid)
    while True:
        sleep_while_running(program, time.monotonic() + PSS_SAMPLE_SECONDS, deadline, late)
        current = tree_pss_kib(program.process.pid)
        if abs(current - previous) <= PSS_STABLE_SHARE * previous:
            return current, len(descendants(program.process.pid))
        previous = current


class Series:
    """Values of one measurement over the runs, printed as min, median and max."""

    def __init__(self, label, unit="s", scale=1.0, digits=3):
        self.label = label
        self.unit = unit
        self.scale = scale  # the printed number is value / scale
        self.digits = digits
        self.values = []
        self.failures = 0

    @property
    def median(self):
        return statistics.median(self.values) if self.values else None

    def _number(self, value):
        return f"{value / self.scale:7.{self.digits}f}" + (f" {self.unit}" if self.unit else "")

    def line(self, width):
        failed = f"  ({self.failures} failed)" if self.failures else ""
        if not self.values:
            return f"{self.label:<{width}}  no successful run{failed}"
        if len(self.values) == 1:
            return f"{self.label:<{width}}  {self._number(self.values[0])}{failed}"
        return (f"{self.label:<{width}}  min {self._number(min(self.values))}  "
                f"median {self._number(self.median)}  max {self._number(max(self.values))}  "
                f"n={len(self.values)}{failed}")


def ratio_line(label, numerator, denominator, goal=None):
    """The ratio of two medians, with whether it meets an upper goal."""
    if numerator is None or denominator is None or denominator == 0:
        return f"{label}: n/a"
    value = numerator / denominator
    if goal is None:
        return f"{label}: {value:.2f}"
    verdict = "met" if value <= goal else "NOT met"
    return f"{label}: {value:.2f}  (goal at most {goal:g}: {verdict})"


class OwnDisplay:
    """An Xvfb server with openbox managing its windows, made the display of this process and
    of every program it starts; for benchmarks that drive a real window from outside."""

    def __init__(self, screen="1280x1024x24"):
        self.screen = screen
        self.server = self.window_manager = None
        self.name = None

    def __enter__(self):
        for tool in ("Xvfb", "openbox", "xprop"):
            if shutil.which(tool) is None:
                raise RunFailed(f"{tool} is not installed")
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_end)
        with os.fdopen(read_end, "rb") as pipe:
            number = pipe.readline().strip().decode()
        if not number:
            self.__exit__(None, None, None)
            raise RunFailed("Xvfb did not start")
        self.name = f":{number}"
        os.environ["DISPLAY"] = self.name
        os.environ.pop("WAYLAND_DISPLAY", None)
        os.environ["QT_QPA_PLATFORM"] = "xcb"
        with tempfile.TemporaryFile() as log:
            self.window_manager = subprocess.Popen(
                ["openbox", "--sm-disable"], stdin=subprocess.DEVNULL, stdout=log,
                stderr=subprocess.STDOUT, start_new_session=True)
            deadline = time.monotonic() + 10
            while not self._window_manager_running():
                if time.monotonic() > deadline or self.window_manager.poll() is not None:
                    status = self.window_manager.poll()
                    self.__exit__(None, None, None)
                    log.seek(0)
                    output = log.read().decode("utf-8", "replace").strip()
                    raise RunFailed(f"openbox did not start on {self.name} (exit status "
                                    f"{status}): {output}")
                time.sleep(POLL_SECONDS)
        return self

    def _window_manager_running(self):
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                capture_output=True, text=True)
        return result.returncode == 0 and "window id" in result.stdout

    def __exit__(self, *exc):
        for process in (self.window_manager, self.server):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=TERMINATE_GRACE_SECONDS)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

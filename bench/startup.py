#!/usr/bin/env python3
"""Start-up timing of two browser programs, run alternately on a local test page.

Each run starts a program on a fresh profile folder with the page URL(s) and measures the
wall time until the local server has served the page's last resource (an image the page
requests after its 'load' event) for every tab.

    python3 bench/startup.py --scenario cold1 --runs 5 \
        --a build/bin/ferulo --b build/bin/bare_browser

Scenarios:
  cold1    one URL
  cold10   ten URLs, one tab each
  handoff  program A is started and loads a page; then a second A process is started on the
           same profile with another URL. Its lifetime and the time until the first process
           has loaded that URL are compared with A's cold start (and B's, when given).

The caller provides the display (xvfb-run, or QT_QPA_PLATFORM=offscreen).
"""

import argparse
import os
import shlex
import shutil
import statistics
import sys
import tempfile
import threading
import time
import urllib.parse

from benchlib import POLL_SECONDS, LoopbackServer, Program, RunFailed, tail

PAGES_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages")
LAST_RESOURCE = "late.png"
CONTENT_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".png": "image/png",
}


class PageServer(LoopbackServer):
    """Serves bench/pages under /<run token>/ and notes when each tab's last resource went out.

    The run token in the path keeps late requests of a finished run from counting for the next
    one; the query's n tells the tabs of one run apart.
    """

    def __init__(self):
        self._files = {}
        for name in os.listdir(PAGES_DIR):
            path = os.path.join(PAGES_DIR, name)
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    self._files[name] = f.read()
        self._served = {}  # (token, n) -> monotonic time the last resource was sent
        self._changed = threading.Condition()
        super().__init__()

    def url(self, token, n):
        return f"http://127.0.0.1:{self.port}/{token}/index.html?n={n}"

    def _handle_head(self, request):
        self._handle(request, send_body=False)

    def _handle(self, request, send_body=True):
        parts = urllib.parse.urlsplit(request.path)
        segments = parts.path.split("/")
        body = self._files.get(segments[2]) if len(segments) == 3 else None
        if body is None:
            request.send_error(404)
            return
        request.send_response(200)
        request.send_header("Content-Type", CONTENT_TYPES.get(
            os.path.splitext(segments[2])[1], "application/octet-stream"))
        request.send_header("Content-Length", str(len(body)))
        # Every run must fetch everything over the wire, whatever the profile holds.
        request.send_header("Cache-Control", "no-store")
        request.end_headers()
        if send_body:
            request.wfile.write(body)
        request.wfile.flush()
        if segments[2] == LAST_RESOURCE:
            query = urllib.parse.parse_qs(parts.query)
            with self._changed:
                key = (segments[1], query.get("n", [""])[0])
                self._served.setdefault(key, time.monotonic())
                self._changed.notify_all()

    def wait_for_pages(self, token, tabs, process, deadline):
        """Time the last of the tabs' final resources was served, once all have been.

        Fails when the deadline passes or the process ends first."""
        keys = [(token, str(n)) for n in tabs]
        with self._changed:
            while True:
                times = [self._served.get(key) for key in keys]
                if None not in times:
                    return max(times)
                if process.poll() is not None:
                    raise RunFailed(f"the program ended (exit status {process.returncode}) "
                                    f"before loading {sum(t is None for t in times)} page(s)")
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    raise RunFailed(f"{sum(t is None for t in times)} page(s) not loaded "
                                    "within the timeout")
                self._changed.wait(min(remaining, POLL_SECONDS))


class Bench:
    def __init__(self, server, timeout, work_dir):
        self.server = server
        self.timeout = timeout
        self.work_dir = work_dir
        self.run_count = 0

    def _new_run(self):
        self.run_count += 1
        token = f"r{self.run_count}"
        profile = tempfile.mkdtemp(prefix=f"profile-{token}-", dir=self.work_dir)
        log_path = os.path.join(self.work_dir, f"{token}.log")
        return token, profile, log_path

    def cold(self, command, tabs):
        """Seconds from process start until every tab's page has loaded."""
        token, profile, log_path = self._new_run()
        program = None
        try:
            with open(log_path, "wb") as log:
                urls = [self.server.url(token, n) for n in tabs]
                program = Program(command, profile, urls, log)
                deadline = program.started + self.timeout
                loaded = self.server.wait_for_pages(token, tabs, program.process, deadline)
                return loaded - program.started
        except RunFailed as error:
            raise RunFailed(f"{error}\n{tail(log_path)}") from None
        finally:
            if program is not None:
                program.stop()
            shutil.rmtree(profile, ignore_errors=True)

    def handoff(self, command, record_cold):
        """(second process's lifetime, second URL loaded); the first process's cold start goes
        to record_cold as soon as it is known, so that it counts even when the hand-off fails."""
        token, profile, log_path = self._new_run()
        first = second = None
        try:
            with open(log_path, "wb") as log:
                first = Program(command, profile, [self.server.url(token, 1)], log)
                loaded = self.server.wait_for_pages(
                    token, [1], first.process, first.started + self.timeout)
                record_cold(loaded - first.started)
                second = Program(command, profile, [self.server.url(token, 2)], log)
                deadline = second.started + self.timeout
                ended = second.wait_exit(deadline)
                # Whichever process shows the page, the first one must still be alive.
                loaded = self.server.wait_for_pages(token, [2], first.process, deadline)
                if second.process.returncode != 0:
                    raise RunFailed(
                        f"the second process ended with status {second.process.returncode}")
                return ended - second.started, loaded - second.started
        except RunFailed as error:
            raise RunFailed(f"{error}\n{tail(log_path)}") from None
        finally:
            for program in (second, first):
                if program is not None:
                    program.stop()
            shutil.rmtree(profile, ignore_errors=True)


class Series:
    def __init__(self, label):
        self.label = label
        self.values = []
        self.failures = 0

    @property
    def median(self):
        return statistics.median(self.values) if self.values else None

    def line(self, width):
        failed = f"  ({self.failures} failed)" if self.failures else ""
        if not self.values:
            return f"{self.label:<{width}}  no successful run{failed}"
        return (f"{self.label:<{width}}  min {min(self.values):7.3f} s  "
                f"median {self.median:7.3f} s  max {max(self.values):7.3f} s  "
                f"n={len(self.values)}{failed}")


def _attempt(series, measure):
    try:
        value = measure()
    except RunFailed as error:
        series.failures += 1
        print(f"  {series.label}: run failed: {error}", file=sys.stderr)
        return None
    series.values.append(value)
    return value


def _ratio(label, numerator, denominator):
    if numerator.median is None or denominator.median is None:
        return f"{label}: n/a"
    return f"{label}: {numerator.median / denominator.median:.2f}"


def run_cold(bench, args, tabs):
    programs = [("A", args.a)] + ([("B", args.b)] if args.b else [])
    series = {name: Series(f"{name} {shlex.join(cmd)}") for name, cmd in programs}
    for _ in range(args.warmup):
        for name, cmd in programs:
            _attempt(Series(f"{name} warm-up"), lambda: bench.cold(cmd, tabs))
    for i in range(args.runs):
        for name, cmd in programs:
            value = _attempt(series[name], lambda: bench.cold(cmd, tabs))
            if value is not None and args.verbose:
                print(f"  run {i + 1} {name}: {value:.3f} s", file=sys.stderr)
    width = max(len(s.label) for s in series.values())
    print(f"scenario {args.scenario}: {len(tabs)} tab(s), {args.runs} run(s) each, "
          "time from process start until the last page resource was served")
    for s in series.values():
        print(s.line(width))
    if "B" in series:
        print(_ratio("ratio of medians A/B", series["A"], series["B"]))
        a, b = series["A"].values, series["B"].values
        if a and b:
            # Less sensitive to a busy machine than the medians.
            print(f"ratio of minimums A/B: {min(a) / min(b):.2f}")
    return list(series.values())


def run_handoff(bench, args):
    a = shlex.join(args.a)
    cold = Series(f"A cold start (first process) {a}")
    lifetime = Series("A second process lifetime")
    loaded = Series("A second URL loaded")
    b_cold = Series(f"B cold start {shlex.join(args.b)}") if args.b else None

    def handoff_run():
        lived, shown = bench.handoff(args.a, cold.values.append)
        loaded.values.append(shown)
        return lived

    for _ in range(args.warmup):
        _attempt(Series("A warm-up"), lambda: bench.handoff(args.a, lambda _: None))
        if b_cold:
            _attempt(Series("B warm-up"), lambda: bench.cold(args.b, [1]))
    for i in range(args.runs):
        value = _attempt(lifetime, handoff_run)
        if value is not None and args.verbose:
            print(f"  run {i + 1} A: second process lived {value:.3f} s", file=sys.stderr)
        if b_cold:
            _attempt(b_cold, lambda: bench.cold(args.b, [1]))
    every = [cold, lifetime, loaded] + ([b_cold] if b_cold else [])
    width = max(len(s.label) for s in every)
    print(f"scenario handoff: {args.runs} run(s), times from the start of each process")
    for s in every:
        print(s.line(width))
    print(_ratio("second process lifetime / A cold start (medians)", lifetime, cold))
    print(_ratio("second URL loaded / A cold start (medians)", loaded, cold))
    if b_cold:
        print(_ratio("A cold start / B cold start (medians)", cold, b_cold))
    return every


def parse_args(argv):
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--scenario", choices=["cold1", "cold10", "handoff"], default="cold1")
    parser.add_argument("--runs", type=int, default=5, help="timed runs per program (5)")
    parser.add_argument("--warmup", type=int, default=1,
                        help="untimed runs per program first, to fill the file cache (1)")
    parser.add_argument("--timeout", type=float, default=60.0,
                        help="seconds any one wait may take (60)")
    parser.add_argument("--a", required=True, type=shlex.split,
                        help="command of program A (may carry its own arguments)")
    parser.add_argument("--b", type=shlex.split, help="command of program B")
    parser.add_argument("--verbose", action="store_true", help="print every run's time")
    args = parser.parse_args(argv)
    if args.runs < 1 or args.warmup < 0 or args.timeout <= 0:
        parser.error("--runs must be at least 1, --warmup not negative, --timeout positive")
    for cmd in filter(None, [args.a, args.b]):
        if not cmd or shutil.which(cmd[0]) is None:
            parser.error(f"not an executable program: {shlex.join(cmd)}")
    if args.runs < 5:
        print("note: fewer than 5 runs per program make the medians unreliable",
              file=sys.stderr)
    return args


def main(argv):
    args = parse_args(argv)
    work_dir = tempfile.mkdtemp(prefix="startup-bench-")
    try:
        with PageServer() as server:
            bench = Bench(server, args.timeout, work_dir)
            if args.scenario == "handoff":
                results = run_handoff(bench, args)
            else:
                results = run_cold(bench, args, range(1, 11 if args.scenario == "cold10" else 2))
    finally:
        shutil.rmtree(work_dir, ignore_errors=True)
    return 1 if any(s.failures for s in results) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

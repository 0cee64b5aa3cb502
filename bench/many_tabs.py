#!/usr/bin/env python3
"""A hundred tabs at once: Ferulo opening a list of 100 URLs against Ferulo with one URL, with
the bare program opening the same URLs beside it.

    python3 bench/many_tabs.py [--runs N] [--verbose]

The 100 pages come from a loopback server in this script: text from 4 KiB to 300 KiB, a third
of them with two images, a quarter with a script timer. After its 'load' event every page
requests a beacon carrying its number, which tells when a tab has loaded.

Figures (each program starts on a fresh profile folder):
  1  start until the active tab has loaded (its beacon): Ferulo 100 URLs / 1 URL, goal 1.2;
     the active tab is the one whose page is requested first.
  2  PSS of the whole process tree 60 s after the start: Ferulo 100 URLs / 1 URL, goal 2.
  3  Ferulo with every tab shown once (Ctrl+Tab from outside, each page loaded before the
     next key), then left for the discard delay (shortened to 20 s in [TabLife] of
     Ferulo.ini) and until its memory settles: PSS / Ferulo's 1-URL figure, goal 1.5.
  4  showing a discarded tab again: time from the key to its beacon / the same tab's first
     load when first shown, median over 10 tabs, goal 1.2.

By default the script brings its own display, Xvfb with openbox, since the keys of figures
3 and 4 need a window manager; --caller-display uses $DISPLAY as it is instead.
"""

import argparse
import os
import random
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
from contextlib import contextmanager

from benchlib import (POLL_SECONDS, LoopbackServer, OwnDisplay, Program, RunFailed, Series, descendants,
                      ratio_line, settled_tree_pss_kib, sleep_while_running, tail,
                      tree_pss_kib)

PAGES_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages")
IMAGES = ("banner.png", "photo.png")
NEXT_TAB_KEY = "ctrl+Tab"
# Time for the rest of the list to be made behind the loaded front tab.
LIST_MADE_SECONDS = 2.0
# Consecutive tabs that do not load again when shown before figure 4 gives up.
MISSES_BEFORE_GIVING_UP = 3

# Goals: upper bounds of the ratios.
GOAL_START = 1.2
GOAL_MEMORY_60S = 2.0
GOAL_MEMORY_DISCARDED = 1.5
GOAL_SHOW_AGAIN = 1.2

WORDS = ("タブ", "ページ", "読み込み", "表示", "記事", "天気", "予報", "東京", "大阪", "駅",
         "電車", "時刻表", "新しい", "古い", "速い", "静かな", "今日", "明日", "の", "を",
         "に", "は", "が", "と", "で", "browser", "memory", "layout", "script", "network",
         "cache", "frame", "image", "table", "link", "list", "2024", "15", "300")


def page_bytes(n):
    """Page n of the list: its text size, images and timer follow from n alone, so that every
    run and both programs see the same pages; neighbouring tabs differ in size."""
    rank = (n * 37) % 100  # 37 is prime to 100: each size once, scattered over the tabs
    text_size = int(4096 * (75 ** (rank / 99)))  # 4 KiB .. 300 KiB
    rng = random.Random(n)
    parts = [f"<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\">"
             f"<title>タブ測定 {n}</title></head><body>\n<h1>タブ測定ページ {n}</h1>\n"]
    if n % 3 == 0:
        parts.append("".join(f"<img src=\"{name}?n={n}\" alt=\"画像\">\n" for name in IMAGES))
    if n % 4 == 2:
        # A page that keeps working in the background until it is frozen.
        parts.append("<p id=\"clock\">0</p>\n<script>var ticks = 0; setInterval(function () {"
                     " document.getElementById('clock').textContent = ++ticks; }, 200);"
                     "</script>\n")
    size = 0
    paragraph = 0
    while size < text_size:
        if paragraph % 8 == 0:
            parts.append(f"<h2>節 {paragraph // 8 + 1}</h2>\n")
        words = " ".join(rng.choice(WORDS) for _ in range(rng.randint(40, 120)))
        text = f"<p>{words}。</p>\n"
        parts.append(text)
        size += len(text.encode())
        paragraph += 1
    parts.append("<script>addEventListener('load', function () {"
                 f" new Image().src = 'beacon?n={n}&v=' + document.visibilityState; }});"
                 "</script>\n</body></html>\n")
    return "".join(parts).encode()


class TabServer(LoopbackServer):
    """Serves the pages under /<run token>/ and notes, per run, the order in which pages were
    requested and every beacon with its time. The token keeps late requests of a finished run
    from counting for the next one."""

    def __init__(self, page_count):
        self.page_count = page_count
        self._pages = {n: page_bytes(n) for n in range(1, page_count + 1)}
        self._images = {}
        for name in IMAGES:
            with open(os.path.join(PAGES_DIR, name), "rb") as f:
                self._images[name] = f.read()
        self._requested = {}  # token -> [(n, time)] pages in the order asked for
        self._beacons = {}  # token -> [(n, time, visibility)]
        self._changed = threading.Condition()
        super().__init__()

    def url(self, token, n):
        return f"http://127.0.0.1:{self.port}/{token}/{n}.html"

    def _handle(self, request):
        parts = urllib.parse.urlsplit(request.path)
        segments = parts.path.split("/")
        if len(segments) != 3:
            request.send_error(404)
            return
        token, name = segments[1], segments[2]
        query = urllib.parse.parse_qs(parts.query)
        now = time.monotonic()
        if name == "beacon":
            self._note(self._beacons, token,
                       (int(query["n"][0]), now, query.get("v", ["?"])[0]))
            self._send(request, b"", "image/gif")
        elif name in self._images:
            self._send(request, self._images[name], "image/png")
        elif name.endswith(".html") and name[:-5].isdigit() and int(name[:-5]) in self._pages:
            self._note(self._requested, token, (int(name[:-5]), now))
            self._send(request, self._pages[int(name[:-5])], "text/html; charset=utf-8")
        else:
            request.send_error(404)

    @staticmethod
    def _send(request, body, content_type):
        request.send_response(200)
        request.send_header("Content-Type", content_type)
        request.send_header("Content-Length", str(len(body)))
        # Every load, first or again, must fetch everything over the wire.
        request.send_header("Cache-Control", "no-store")
        request.end_headers()
        request.wfile.write(body)

    def _note(self, table, token, entry):
        with self._changed:
            table.setdefault(token, []).append(entry)
            self._changed.notify_all()

    def wait(self, find, process, deadline, what):
        """The first value find() gives other than None, asked whenever a request arrives.
        find gets (requested pages, beacons) of nothing but this call's token; see for_run."""
        with self._changed:
            while True:
                found = find()
                if found is not None:
                    return found
                if process.poll() is not None:
                    raise RunFailed(f"the program ended (exit status {process.returncode}) "
                                    f"while waiting for {what}")
                remaining = deadline - time.monotonic()
                if remaining <= 0:
                    raise RunFailed(f"no {what} within the timeout")
                self._changed.wait(min(remaining, POLL_SECONDS))

    def requested(self, token):
        with self._changed:
            return list(self._requested.get(token, []))

    def beacons(self, token):
        with self._changed:
            return list(self._beacons.get(token, []))


def first_beacon(beacons, n, after):
    """(time, visibility) of tab n's first beacon after a moment, or None."""
    return next(((t, v) for m, t, v in beacons if m == n and t >= after), None)


def write_tab_life(profile, freeze_seconds, discard_seconds):
    """[TabLife] of a fresh profile's Ferulo.ini, as the program writes it: plain ASCII lines
    ended by CR LF."""
    lines = ["[TabLife]", "bLoadTabsWhenShown=1", "bFreezeTabs=1",
             f"iFreezeTabsSeconds={freeze_seconds}", "bDiscardTabs=1",
             f"iDiscardTabsSeconds={discard_seconds}"]
    with open(os.path.join(profile, "Ferulo.ini"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))


def ferulo_window(pid, deadline):
    """The largest visible window of the process, once there is one."""
    while True:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               capture_output=True, text=True).stdout.split()
        sizes = []
        for window in found:
            shape = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                                   capture_output=True, text=True).stdout
            fields = dict(line.split("=", 1) for line in shape.split() if "=" in line)
            sizes.append((int(fields.get("WIDTH", 0)) * int(fields.get("HEIGHT", 0)), window))
        if sizes:
            return max(sizes)[1]
        if time.monotonic() > deadline:
            raise RunFailed("no visible window of the program")
        time.sleep(0.2)


def press(key):
    """Sends the key to the focused window; the time just before it was sent."""
    pressed = time.monotonic()
    subprocess.run(["xdotool", "key", key], check=True)
    return pressed


class Bench:
    def __init__(self, server, args, work_dir):
        self.server = server
        self.args = args
        self.work_dir = work_dir
        self.run_count = 0
        self.active_pages = {}  # (name, count) -> the pages that were active, over the runs

    def say(self, text):
        if self.args.verbose:
            print(f"  {text}", file=sys.stderr)

    @contextmanager
    def running(self, command, count, tab_life=None):
        """(token, program) of a start on a fresh profile with the first count pages; tab_life
        (freeze s, discard s) goes into Ferulo.ini first. A failure carries the log's end."""
        self.run_count += 1
        token = f"r{self.run_count}"
        profile = tempfile.mkdtemp(prefix=f"profile-{token}-", dir=self.work_dir)
        log_path = os.path.join(self.work_dir, f"{token}.log")
        if tab_life:
            write_tab_life(profile, *tab_life)
        program = None
        try:
            with open(log_path, "wb") as log:
                addresses = [self.server.url(token, n) for n in range(1, count + 1)]
                program = Program(command, profile, addresses, log)
                yield token, program
        except RunFailed as error:
            raise RunFailed(f"{error}\n{tail(log_path)}") from None
        finally:
            if program is not None:
                program.stop()
            shutil.rmtree(profile, ignore_errors=True)

    def active_loaded(self, token, program, deadline, n=None):
        """(n, seconds from the start, visibility) of the load of tab n, by default of the tab
        whose page was requested first."""
        server = self.server
        if n is None:
            n = server.wait(lambda: (server.requested(token) or [None])[0], program.process,
                            deadline, "page request")[0]
        t, visibility = server.wait(
            lambda: first_beacon(server.beacons(token), n, 0), program.process, deadline,
            f"beacon of the active tab (page {n})")
        return n, t - program.started, visibility

    def start(self, name, command, count, tab_life, warm_up=False):
        """Figures 1 and 2 of one start: (active tab loaded s, all loaded s or None, PSS KiB
        at the memory moment). Ferulo's active tab is the one it loads first; the bare
        program's is its last, which it shows (but every tab it has counts as visible)."""
        with self.running(command, count, tab_life) as (token, program):
            deadline = program.started + self.args.timeout
            n, loaded, visibility = self.active_loaded(
                token, program, deadline, None if tab_life else count)
            if warm_up:
                self.say(f"{name}, {urls(count)}: warm-up, loaded after {loaded:.3f} s")
                return None
            self.active_pages.setdefault((name, count), set()).add(n)
            self.say(f"{name}, {urls(count)}: active tab (page {n}, {visibility}) loaded "
                     f"after {loaded:.3f} s")
            everything = None
            if not tab_life and count > 1:
                # The bare program loads every tab at once; when it has finished tells more.
                last = self.server.wait(
                    lambda: self._all_beacons(token, count), program.process, deadline,
                    f"beacons of all {count} tabs")
                everything = last - program.started
                self.say(f"{name}, {urls(count)}: all loaded after {everything:.3f} s")
            moment = program.started + self.args.memory_after
            sleep_while_running(program, moment, moment + 1)
            kib = tree_pss_kib(program.process.pid)
            loaded_pages = len({m for m, _, _ in self.server.beacons(token)})
            self.say(f"{name}, {urls(count)}: {kib / 1024:.1f} MiB after "
                     f"{self.args.memory_after:g} s in {len(descendants(program.process.pid))} "
                     f"processes, {loaded_pages} page(s) loaded")
            return loaded, everything, kib

    def _all_beacons(self, token, count):
        last = {}
        for n, t, _ in self.server.beacons(token):
            last.setdefault(n, t)
        return max(last.values()) if len(last) == count else None

    def cycle(self, command, count):
        """Figures 3 and 4 of one start with shortened delays: (PSS KiB with every tab shown
        once, PSS KiB after the discard delay, [(first load s, load again s)] per tab)."""
        args = self.args
        with self.running(command, count, (args.freeze, args.discard)) as (token, program):
            deadline = program.started + args.timeout
            active, _, _ = self.active_loaded(token, program, deadline)
            window = ferulo_window(program.process.pid, deadline)
            subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True,
                           timeout=args.timeout)
            # Ferulo makes the rest of a list once its front has loaded; until then the next-tab
            # key has nowhere to go.
            time.sleep(LIST_MADE_SECONDS)
            order, first_load = [active], {}
            pressed = time.monotonic()
            for _ in range(count - 1):
                pressed = press(NEXT_TAB_KEY)
                seen = set(order)
                n, t = self.server.wait(
                    lambda: next(((m, t) for m, t, _ in self.server.beacons(token)
                                  if t >= pressed and m not in seen), None),
                    program.process, pressed + args.timeout,
                    f"beacon of a tab not shown before, after {NEXT_TAB_KEY} "
                    f"({len(order)} of {count} shown)")
                order.append(n)
                first_load[n] = t - pressed
            self.say(f"Ferulo: all {count} tabs shown once; first loads median "
                     f"{statistics.median(first_load.values()):.3f} s")
            shown = tree_pss_kib(program.process.pid)
            self.say(f"Ferulo: {shown / 1024:.1f} MiB with every tab shown once")
            kib, processes = settled_tree_pss_kib(
                program, pressed + args.discard + args.settle,
                pressed + args.discard + args.settle + args.timeout)
            self.say(f"Ferulo: {kib / 1024:.1f} MiB in {processes} processes "
                     f"{time.monotonic() - pressed:.0f} s after the last tab was left")
            return shown, kib, self._show_again(token, program, order, first_load)

    def _show_again(self, token, program, order, first_load):
        """Shows the tabs again in the order they were first shown, beginning with the one
        active at the start (the key wraps round to it), until args.revisits tabs timed when
        first shown have loaded again; [(first load s, load again s)]."""
        args = self.args
        pairs, misses = [], 0
        for n in order:
            if len(pairs) >= args.revisits or misses >= MISSES_BEFORE_GIVING_UP:
                break
            pressed = press(NEXT_TAB_KEY)
            try:
                t, _ = self.server.wait(
                    lambda: first_beacon(self.server.beacons(token), n, pressed),
                    program.process, pressed + args.reload_wait, f"beacon of page {n}")
            except RunFailed:
                if program.process.poll() is not None:
                    raise
                misses += 1
                self.say(f"Ferulo: page {n} did not load again within "
                         f"{args.reload_wait:g} s of being shown (not discarded)")
                continue
            misses = 0
            if n in first_load:
                pairs.append((first_load[n], t - pressed))
                self.say(f"Ferulo: page {n} loaded again in {t - pressed:.3f} s, "
                         f"first time {first_load[n]:.3f} s")
            else:
                self.say(f"Ferulo: page {n} loaded again in {t - pressed:.3f} s (loaded at "
                         "the start: no first showing to compare)")
        return pairs


def attempt(series, measure):
    """measure()'s value, or None after reporting the failure against every series."""
    try:
        return measure()
    except RunFailed as error:
        for s in series:
            s.failures += 1
        print(f"  {series[0].label}: run failed: {error}", file=sys.stderr)
        return None


def urls(count):
    return "1 URL" if count == 1 else f"{count} URLs"


def mib_series(label):
    return Series(label, "MiB", 1024, 1)


def print_block(title, series):
    print(title)
    width = max(len(s.label) for s in series)
    for s in series:
        print("  " + s.line(width))


def parse_args(argv):
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--ferulo", type=shlex.split, default=["build/bin/ferulo"],
                        help="command of Ferulo (build/bin/ferulo)")
    parser.add_argument("--bare", type=shlex.split, default=["build/bin/bare_browser"],
                        help="command of the bare program (build/bin/bare_browser)")
    parser.add_argument("--runs", type=int, default=1, help="runs of each start (1)")
    parser.add_argument("--warmup", type=int, default=1,
                        help="untimed starts of each program with one URL first, to fill the "
                             "file cache (1)")
    parser.add_argument("--tabs", type=int, default=100, help="URLs of the list (100)")
    parser.add_argument("--memory-after", type=float, default=60.0,
                        help="seconds from the start to the memory of figure 2 (60)")
    parser.add_argument("--freeze", type=int, default=5,
                        help="iFreezeTabsSeconds for figures 3 and 4 (5)")
    parser.add_argument("--discard", type=int, default=20,
                        help="iDiscardTabsSeconds for figures 3 and 4 (20)")
    parser.add_argument("--settle", type=float, default=10.0,
                        help="seconds after the discard delay before memory is sampled (10)")
    parser.add_argument("--revisits", type=int, default=10,
                        help="tabs shown again for figure 4 (10)")
    parser.add_argument("--reload-wait", type=float, default=10.0,
                        help="seconds a tab shown again may take to load (10)")
    parser.add_argument("--timeout", type=float, default=120.0,
                        help="seconds a start may take to load, and any other wait (120)")
    parser.add_argument("--skip-cycle", action="store_true",
                        help="figures 1 and 2 only, no display driving")
    parser.add_argument("--caller-display", action="store_true",
                        help="use $DISPLAY (which must have a window manager) instead of an "
                             "own Xvfb with openbox")
    parser.add_argument("--verbose", action="store_true", help="print every measurement")
    args = parser.parse_args(argv)
    if (args.runs < 1 or args.warmup < 0 or args.tabs < 2 or args.revisits < 1 or args.freeze < 1
            or args.discard < 1 or min(args.memory_after, args.settle, args.reload_wait) < 0
            or args.timeout <= 0):
        parser.error("--runs and --revisits must be at least 1, --tabs at least 2, the "
                     "delays positive and the waits not negative")
    for cmd in (args.ferulo, args.bare):
        if not cmd or shutil.which(cmd[0]) is None:
            parser.error(f"not an executable program: {shlex.join(cmd)}")
    if not args.skip_cycle and shutil.which("xdotool") is None:
        parser.error("figures 3 and 4 need xdotool (or give --skip-cycle)")
    return args


def run(args, work_dir):
    tabs = args.tabs
    ferulo, bare = shlex.join(args.ferulo), shlex.join(args.bare)
    # Ferulo's starts get the default [TabLife] written out, like the shortened one of the
    # cycle, so that every Ferulo start reads a Ferulo.ini.
    defaults = (300, 1800)
    starts = [
        ("Ferulo", args.ferulo, 1, defaults), ("Ferulo", args.ferulo, tabs, defaults),
        ("bare", args.bare, 1, None), ("bare", args.bare, tabs, None)]
    loaded = {(name, count): Series(f"{name} {urls(count)}") for name, _, count, _ in starts}
    memory = {(name, count): mib_series(f"{name} {urls(count)}")
              for name, _, count, _ in starts}
    bare_all = Series(f"bare {tabs} URLs, every tab loaded")
    shown = mib_series(f"Ferulo {tabs} URLs, every tab shown once")
    discarded = mib_series(f"Ferulo {tabs} URLs, shown once, then left {args.discard} s "
                           f"+ settled")
    first_load, again, again_ratio = (Series("first load when first shown"),
                                      Series("load when shown again"),
                                      Series("again / first, median over tabs", "", 1, 2))
    with TabServer(tabs) as server:
        bench = Bench(server, args, work_dir)
        # One URL is enough to bring the programs and the engine into the file cache.
        for _ in range(args.warmup):
            for name, command, count, tab_life in starts[0], starts[2]:
                attempt([Series(f"{name} {urls(count)}, warm-up")],
                        lambda: bench.start(name, command, count, tab_life, warm_up=True))
        for _ in range(args.runs):
            for name, command, count, tab_life in starts:
                key = (name, count)
                result = attempt([loaded[key], memory[key]],
                                 lambda: bench.start(name, command, count, tab_life))
                if result:
                    loaded[key].values.append(result[0])
                    memory[key].values.append(result[2])
                    if result[1] is not None:
                        bare_all.values.append(result[1])
            if args.skip_cycle:
                continue
            result = attempt([shown, discarded], lambda: bench.cycle(args.ferulo, tabs))
            if result:
                shown.values.append(result[0])
                discarded.values.append(result[1])
                if result[2]:
                    first_load.values.append(statistics.median(p[0] for p in result[2]))
                    again.values.append(statistics.median(p[1] for p in result[2]))
                    again_ratio.values.append(statistics.median(p[1] / p[0] for p in result[2]))

    print(f"Ferulo: {ferulo}\nbare:   {bare}\n{args.runs} run(s) of each start; "
          f"{tabs} loopback pages of 4-300 KiB")
    print_block("figure 1: start until the active tab has loaded", [
        loaded[("Ferulo", 1)], loaded[("Ferulo", tabs)], loaded[("bare", 1)],
        loaded[("bare", tabs)], bare_all])
    for name in ("Ferulo", "bare"):
        pages = ", ".join(str(n) for n in sorted(bench.active_pages.get((name, tabs), [])))
        print(f"  {name}'s active tab with {tabs} URLs: page {pages or '?'}")
    print("  " + ratio_line(f"ratio Ferulo {tabs}/1 (medians)", loaded[("Ferulo", tabs)].median,
                            loaded[("Ferulo", 1)].median, GOAL_START))
    print("  " + ratio_line(f"ratio bare {tabs}/1 (medians)", loaded[("bare", tabs)].median,
                            loaded[("bare", 1)].median))
    print_block(f"figure 2: memory (PSS of the process tree) {args.memory_after:g} s after "
                "the start", [memory[key] for key in loaded])
    print("  " + ratio_line(f"ratio Ferulo {tabs}/1 (medians)", memory[("Ferulo", tabs)].median,
                            memory[("Ferulo", 1)].median, GOAL_MEMORY_60S))
    print("  " + ratio_line(f"ratio bare {tabs}/1 (medians)", memory[("bare", tabs)].median,
                            memory[("bare", 1)].median))
    every = list(loaded.values()) + list(memory.values()) + [bare_all]
    if not args.skip_cycle:
        print_block(f"figure 3: memory after every tab was shown once and left (freeze "
                    f"{args.freeze} s, discard {args.discard} s)",
                    [shown, discarded, memory[("Ferulo", 1)], memory[("bare", tabs)]])
        print("  " + ratio_line(f"ratio discarded / Ferulo 1 URL (medians)", discarded.median,
                                memory[("Ferulo", 1)].median, GOAL_MEMORY_DISCARDED))
        print_block(f"figure 4: a tab shown again after the discard delay, key to its beacon "
                    f"({args.revisits} tabs)", [first_load, again, again_ratio])
        if again_ratio.values:
            print("  " + ratio_line("ratio again/first (median of the per-tab ratios)",
                                    again_ratio.median, 1, GOAL_SHOW_AGAIN))
        else:
            print("  ratio again/first: n/a (no tab loaded again when shown: nothing was "
                  "discarded)")
        every += [shown, discarded]
    return 1 if any(s.failures for s in every) else 0


def main(argv):
    args = parse_args(argv)
    work_dir = tempfile.mkdtemp(prefix="many-tabs-bench-")
    started = time.monotonic()
    try:
        if args.caller_display:
            status = run(args, work_dir)
        else:
            with OwnDisplay():
                status = run(args, work_dir)
    except RunFailed as error:
        print(f"error: {error}", file=sys.stderr)
        status = 1
    finally:
        shutil.rmtree(work_dir, ignore_errors=True)
    print(f"({time.monotonic() - started:.0f} s in all)")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

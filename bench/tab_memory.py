#!/usr/bin/env python3
"""Memory added per blank tab: Ferulo against the bare program.

Each program is started on a fresh profile folder once with one "about:blank" URL and once
with 21, left until its memory stops changing, and measured as the PSS (proportional set
size) summed over the program and every process it started. The memory of one more tab is
(PSS with 21 tabs - PSS with 1 tab) / 20, so the fixed cost of a window drops out.

    xvfb-run -a -s "-screen 0 1280x1024x24" python3 bench/tab_memory.py

The programs run alternately; the figures are medians over the runs and the ratio
Ferulo/bare of the medians. The caller provides the display.
"""

import argparse
import os
import shlex
import shutil
import statistics
import sys
import tempfile

from benchlib import Program, RunFailed, settled_tree_pss_kib, tail


class Bench:
    def __init__(self, settle, timeout, work_dir, verbose):
        self.settle = settle
        self.timeout = timeout
        self.work_dir = work_dir
        self.verbose = verbose
        self.run_count = 0

    def pss(self, command, tabs):
        """KiB of the settled process tree with `tabs` blank tabs."""
        self.run_count += 1
        profile = tempfile.mkdtemp(prefix=f"profile-r{self.run_count}-", dir=self.work_dir)
        log_path = os.path.join(self.work_dir, f"r{self.run_count}.log")
        program = None
        try:
            with open(log_path, "wb") as log:
                program = Program(command, profile, ["about:blank"] * tabs, log)
                kib, processes = self._settled(program)
                if self.verbose:
                    print(f"  {shlex.join(command)}, {tabs} tab(s): {kib / 1024:.1f} MiB "
                          f"in {processes} processes", file=sys.stderr)
                return kib
        except RunFailed as error:
            raise RunFailed(f"{error}\n{tail(log_path)}") from None
        finally:
            if program is not None:
                program.stop()
            shutil.rmtree(profile, ignore_errors=True)

    def _settled(self, program):
        return settled_tree_pss_kib(program, program.started + self.settle,
                                    program.started + self.timeout)


class Series:
    def __init__(self, name, command):
        self.label = f"{name} {shlex.join(command)}"
        self.command = command
        self.one, self.many, self.per_tab = [], [], []
        self.failures = 0

    def measure(self, bench, tabs):
        try:
            one = bench.pss(self.command, 1)
            many = bench.pss(self.command, tabs)
        except RunFailed as error:
            self.failures += 1
            print(f"  {self.label}: run failed: {error}", file=sys.stderr)
            return
        self.one.append(one)
        self.many.append(many)
        self.per_tab.append((many - one) / (tabs - 1))

    def line(self, width, tabs):
        failed = f"  ({self.failures} failed)" if self.failures else ""
        if not self.per_tab:
            return f"{self.label:<{width}}  no successful run{failed}"
        mib = lambda values: statistics.median(values) / 1024
        return (f"{self.label:<{width}}  per tab {mib(self.per_tab):6.2f} MiB "
                f"(min {min(self.per_tab) / 1024:.2f}, max {max(self.per_tab) / 1024:.2f})  "
                f"1 tab {mib(self.one):6.1f} MiB  {tabs} tabs {mib(self.many):6.1f} MiB  "
                f"n={len(self.per_tab)}{failed}")


def parse_args(argv):
    parser = argparse.ArgumentParser(
        description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--ferulo", type=shlex.split, default=["build/bin/ferulo"],
                        help="command of Ferulo (build/bin/ferulo)")
    parser.add_argument("--bare", type=shlex.split, default=["build/bin/bare_browser"],
                        help="command of the bare program (build/bin/bare_browser)")
    parser.add_argument("--runs", type=int, default=3, help="runs per program (3)")
    parser.add_argument("--tabs", type=int, default=21, help="tabs of the larger start (21)")
    parser.add_argument("--settle", type=float, default=4.0,
                        help="seconds after the start before memory is sampled (4)")
    parser.add_argument("--timeout", type=float, default=60.0,
                        help="seconds a start may take to settle (60)")
    parser.add_argument("--verbose", action="store_true", help="print every measurement")
    args = parser.parse_args(argv)
    if args.runs < 1 or args.tabs < 2 or args.settle < 0 or args.timeout <= args.settle:
        parser.error("--runs must be at least 1, --tabs at least 2, --settle not negative "
                     "and --timeout longer than --settle")
    for cmd in (args.ferulo, args.bare):
        if not cmd or shutil.which(cmd[0]) is None:
            parser.error(f"not an executable program: {shlex.join(cmd)}")
    return args


def main(argv):
    args = parse_args(argv)
    work_dir = tempfile.mkdtemp(prefix="tab-memory-bench-")
    series = [Series("Ferulo", args.ferulo), Series("bare", args.bare)]
    try:
        bench = Bench(args.settle, args.timeout, work_dir, args.verbose)
        for _ in range(args.runs):
            for s in series:
                s.measure(bench, args.tabs)
    finally:
        shutil.rmtree(work_dir, ignore_errors=True)
    print(f"memory per blank tab: (PSS with {args.tabs} tabs - PSS with 1 tab) / "
          f"{args.tabs - 1}, summed over the program and its helper processes, "
          f"{args.runs} run(s) each")
    width = max(len(s.label) for s in series)
    for s in series:
        print(s.line(width, args.tabs))
    ferulo, bare = series
    if ferulo.per_tab and bare.per_tab:
        print(f"per-tab ratio Ferulo/bare (medians): "
              f"{statistics.median(ferulo.per_tab) / statistics.median(bare.per_tab):.2f}")
    else:
        print("per-tab ratio Ferulo/bare (medians): n/a")
    return 1 if any(s.failures for s in series) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

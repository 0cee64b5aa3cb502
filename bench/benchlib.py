"""Helpers shared by the process-level benchmarks: a browser process in its own process group,
stopped with everything it started, and the memory of a process tree."""

import os
import signal
import subprocess
import time

POLL_SECONDS = 0.05
TERMINATE_GRACE_SECONDS = 5.0


class RunFailed(Exception):
    pass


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

"""The hand-off socket against clients that are idle, too big or another user's."""

import ctypes
import fcntl
import os
import shutil
import socket
import struct
import tempfile
import time
import unittest

from ferulo_e2e import FeruloTestCase, hand_off_socket, wait_for_output

NOBODY = 65534


def read_to_end(sock, timeout):
    """Everything the other side sends until it closes; None when it stays open past the time."""
    sock.settimeout(timeout)
    data = b""
    try:
        while True:
            chunk = sock.recv(65536)
            if not chunk:
                return data
            data += chunk
    except ConnectionResetError:
        return data
    except socket.timeout:
        return None


class HandOffSocketTest(FeruloTestCase):
    def setUp(self):
        super().setUp()
        self.runtime = tempfile.mkdtemp(prefix="ferulo-run-")
        os.chmod(self.runtime, 0o700)
        self.addCleanup(shutil.rmtree, self.runtime, True)

    def start_instance(self):
        p = self.start(self.server.url("/first"), XDG_RUNTIME_DIR=self.runtime)
        self.assertTrue(self.server.wait_loaded("/first"))
        return p, hand_off_socket(self.profile, self.runtime)

    def hand_off(self, path):
        second = self.start(self.server.url(path), XDG_RUNTIME_DIR=self.runtime)
        self.assertEqual(second.wait(30), 0)
        self.assertTrue(self.server.wait_loaded(path))

    def answer_time(self, path, url):
        """Seconds from connecting until the instance took the URL."""
        with socket.socket(socket.AF_UNIX) as s:
            started = time.monotonic()
            s.connect(path)
            s.settimeout(30)
            self.assertEqual(s.recv(1), b"R")
            body = url.encode() + b"\0"
            s.sendall(struct.pack(">I", len(body)) + body)
            self.assertEqual(s.recv(1), b"1")
            return time.monotonic() - started

    def test_hand_off_is_answered_at_once_while_a_long_list_opens(self):
        p, path = self.start_instance()
        many = self.start(*["about:blank#%d" % i for i in range(200)], XDG_RUNTIME_DIR=self.runtime)
        self.assertEqual(many.wait(30), 0)
        # While the window opens the 200 tabs, later starts are answered on a thread of their own.
        times = []
        for i in range(8):
            times.append(self.answer_time(path, self.server.url("/late%d" % i)))
            time.sleep(0.3)
        self.assertLess(max(times), 0.5, times)
        self.assertEqual(self.stop(p, timeout=60), 0)
        urls = self.read_lines("WindowClose.dat")
        self.assertEqual(len(urls), 1 + 200 + 8)
        self.assertEqual(urls[-8:], [self.server.url("/late%d" % i) for i in range(8)])

    def test_idle_clients_are_dropped_and_do_not_stop_hand_offs(self):
        p, path = self.start_instance()
        idle = []
        for _ in range(40):
            s = socket.socket(socket.AF_UNIX)
            s.connect(path)
            idle.append(s)
        started = time.monotonic()
        self.hand_off("/second")
        for s in idle:
            self.assertIn(read_to_end(s, 10), (b"", b"R"))
            s.close()
        self.assertLess(time.monotonic() - started, 15)
        self.assertTrue(os.path.exists(path))
        self.hand_off("/third")
        self.assertEqual(self.stop(p), 0)

    def test_oversized_message_is_refused_before_it_is_read(self):
        p, path = self.start_instance()
        s = socket.socket(socket.AF_UNIX)
        s.connect(path)
        self.assertEqual(s.recv(1), b"R")
        started = time.monotonic()
        try:
            s.sendall(struct.pack(">I", 100 * 1024 * 1024) + b"x" * 65536)
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.assertEqual(read_to_end(s, 5), b"")
        self.assertLess(time.monotonic() - started, 3)
        s.close()
        self.hand_off("/after")
        self.assertEqual(self.stop(p), 0)
        self.assertEqual(self.read_lines("WindowClose.dat"), [self.server.url("/first"), self.server.url("/after")])

    @unittest.skipUnless(os.geteuid() == 0, "needs a second user")
    def test_client_of_another_user_gets_nothing(self):
        p, path = self.start_instance()
        # Search rights of root for the private folder, the identity of another user on the socket.
        libc = ctypes.CDLL(None, use_errno=True)
        os.seteuid(NOBODY)
        try:
            libc.setfsuid(0)
            s = socket.socket(socket.AF_UNIX)
            s.connect(path)
        finally:
            os.seteuid(0)
        try:
            s.sendall(struct.pack(">I", 6) + b"http:\0")
        except (BrokenPipeError, ConnectionResetError):
            pass
        self.assertEqual(read_to_end(s, 5), b"")
        s.close()
        self.hand_off("/after")
        self.assertEqual(self.stop(p), 0)
        self.assertEqual(self.read_lines("WindowClose.dat"), [self.server.url("/first"), self.server.url("/after")])

    @unittest.skipUnless(os.geteuid() == 0, "needs a second user")
    def test_socket_of_another_user_gets_nothing(self):
        cases = [  # where the other user's socket is
            "their folder",  # made first in the shared temporary folder
            "our folder",  # a socket there whose listener is another user
        ]
        for case in cases:
            with self.subTest(case=case):
                base = os.path.join(self.runtime, case.replace(" ", "-"))
                os.makedirs(base)
                os.chmod(base, 0o1777)
                path = hand_off_socket(self.profile, base)
                os.makedirs(os.path.dirname(path), mode=0o700)
                if case == "their folder":
                    os.chown(os.path.dirname(path), NOBODY, NOBODY)
                    os.chmod(os.path.dirname(path), 0o777)
                squatter = socket.socket(socket.AF_UNIX)
                squatter.bind(path)
                os.seteuid(NOBODY)
                try:
                    squatter.listen(8)  # the listener's identity is taken here
                finally:
                    os.seteuid(0)
                # Someone holds the profile, so the start tries to hand over.
                lock = os.open(self.path("Ferulo.lock"), os.O_RDWR | os.O_CREAT, 0o600)
                fcntl.flock(lock, fcntl.LOCK_EX)
                try:
                    env = {"XDG_RUNTIME_DIR": "", "TMPDIR": base, "FERULO_PROFILE_WAIT_MS": 300}
                    start = self.start(self.server.url("/secret"), **env)
                    wait_for_output(start.stderr, "応答がありません", timeout=15)
                    self.assertEqual(self.stop(start), 1)
                finally:
                    os.close(lock)
                squatter.settimeout(0.2)
                received = b""
                try:
                    while True:
                        conn, _ = squatter.accept()
                        try:
                            conn.sendall(b"R")
                        except OSError:
                            pass
                        received += read_to_end(conn, 2) or b""
                        conn.close()
                except socket.timeout:
                    pass
                squatter.close()
                self.assertEqual(received, b"")


if __name__ == "__main__":
    unittest.main()

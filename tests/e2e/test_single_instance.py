"""A second start hands its URLs to the running instance, unless several instances are allowed."""

import os
import shutil
import signal
import tempfile
import time
import unittest

from ferulo_e2e import FeruloTestCase, hand_off_socket, wait_for_output


class SingleInstanceTest(FeruloTestCase):
    def test_second_start_hands_over_quoted_and_long_urls_and_ends(self):
        first = self.start(self.server.url("/first"))
        self.assertTrue(self.server.wait_loaded("/first"))
        long_path = "/long?" + "x" * 5000
        started = time.monotonic()
        second = self.start('"%s"' % self.server.url("/quoted"), self.server.url(long_path))
        self.assertEqual(second.wait(30), 0)
        self.assertLess(time.monotonic() - started, 10)
        # The last handed URL is shown and loads; the one behind it loads when first shown.
        self.assertTrue(self.server.wait_loaded(long_path), self.server.paths())
        self.assertNotIn("/quoted", self.server.paths())
        self.assertEqual(second.stdout.read(), b"")
        self.assertEqual(self.stop(first), 0)
        self.assertEqual(self.read_lines("WindowClose.dat"),
                         [self.server.url("/first"), self.server.url("/quoted"), self.server.url(long_path)])

    def test_second_start_without_urls_opens_nothing(self):
        first = self.start(self.server.url("/first"))
        self.assertTrue(self.server.wait_loaded("/first"))
        second = self.start('""')
        self.assertEqual(second.wait(30), 0)
        time.sleep(1)
        self.assertEqual(self.stop(first), 0)
        self.assertEqual(self.read_lines("WindowClose.dat"), [self.server.url("/first")])

    def test_double_instance_runs_a_second_instance_only_on_another_profile(self):
        # Two processes never share a profile: the setting does not hand over, so the second start
        # on the same profile tells the user and ends.
        self.write_ini("[bDoubleInstance]\nbDoubleInstance=1\n")
        first = self.start(self.server.url("/first"))
        self.assertTrue(self.server.wait_loaded("/first"))
        other = os.path.join(self.profile, "other")
        os.makedirs(other)
        self.write_ini("[bDoubleInstance]\nbDoubleInstance=1\n", profile=other)
        elsewhere = self.start(self.server.url("/elsewhere"), profile=other)
        self.assertTrue(self.server.wait_loaded("/elsewhere"))
        second = self.start(self.server.url("/second"))
        self.assertIn("別の Ferulo が使用中", wait_for_output(second.stderr, "使用中", timeout=10))
        self.assertEqual(self.stop(second), 1)
        self.assertNotIn("/second", self.server.paths())
        self.assertEqual(self.stop(elsewhere), 0)
        self.assertEqual(self.stop(first), 0)
        self.assertEqual(self.read_lines("WindowClose.dat"), [self.server.url("/first")])

    def test_frozen_instance_keeps_its_profile_and_socket(self):
        runtime = tempfile.mkdtemp(prefix="ferulo-run-")
        self.addCleanup(shutil.rmtree, runtime, True)
        os.chmod(runtime, 0o700)
        first = self.start(self.server.url("/first"), XDG_RUNTIME_DIR=runtime)
        self.assertTrue(self.server.wait_loaded("/first"))
        socket_path = hand_off_socket(self.profile, runtime)
        self.assertTrue(os.path.exists(socket_path))
        first.send_signal(signal.SIGSTOP)
        try:
            second = self.start(self.server.url("/second"), XDG_RUNTIME_DIR=runtime, FERULO_PROFILE_WAIT_MS=500)
            self.assertIn("応答がありません", wait_for_output(second.stderr, "応答がありません", timeout=15))
            self.assertEqual(self.stop(second), 1)
            self.assertTrue(os.path.exists(socket_path), "the running instance's socket is kept")
            self.assertNotIn("/second", self.server.paths())
        finally:
            first.send_signal(signal.SIGCONT)
        third = self.start(self.server.url("/third"), XDG_RUNTIME_DIR=runtime)
        self.assertEqual(third.wait(30), 0)
        self.assertTrue(self.server.wait_loaded("/third"))
        time.sleep(0.5)
        self.assertEqual(self.stop(first), 0)
        # The frozen instance never got the second start's URL late.
        self.assertEqual(self.read_lines("WindowClose.dat"), [self.server.url("/first"), self.server.url("/third")])


if __name__ == "__main__":
    unittest.main()

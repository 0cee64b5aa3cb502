"""A second start hands its URLs to the running instance, unless several instances are allowed."""

import time
import unittest

from ferulo_e2e import FeruloTestCase


class SingleInstanceTest(FeruloTestCase):
    def test_second_start_hands_over_quoted_and_long_urls_and_ends(self):
        first = self.start(self.server.url("/first"))
        self.assertTrue(self.server.wait_loaded("/first"))
        long_path = "/long?" + "x" * 5000
        started = time.monotonic()
        second = self.start('"%s"' % self.server.url("/quoted"), self.server.url(long_path))
        self.assertEqual(second.wait(30), 0)
        self.assertLess(time.monotonic() - started, 10)
        self.assertTrue(self.server.wait_loaded("/quoted"), self.server.paths())
        self.assertTrue(self.server.wait_loaded(long_path))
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

    def test_double_instance_lets_a_second_instance_run(self):
        self.write_ini("[bDoubleInstance]\nbDoubleInstance=1\n")
        first = self.start(self.server.url("/first"))
        self.assertTrue(self.server.wait_loaded("/first"))
        second = self.start(self.server.url("/second"))
        self.assertTrue(self.server.wait_loaded("/second"))
        time.sleep(1)
        self.assertIsNone(second.poll(), "the second instance keeps running")
        self.assertEqual(self.stop(second), 0)
        self.assertEqual(self.stop(first), 0)


if __name__ == "__main__":
    unittest.main()

"""Options that answer and end before anything starts: --version and --help."""

import os
import subprocess
import unittest

from ferulo_e2e import FERULO_BIN, FeruloTestCase


class InformationOptionsTest(FeruloTestCase):
    def run_option(self, *args):
        return subprocess.run([FERULO_BIN, *args], env=self.env(), capture_output=True, timeout=10)

    def test_version_and_help_print_and_end_without_touching_the_profile(self):
        profile = os.path.join(self.profile, "never-made")
        cases = [  # arguments, text that must be printed
            (["--version"], "Ferulo %s" % os.environ.get("FERULO_VERSION", "")),
            (["--help"], "使い方: ferulo"),
            (["--profile", profile, "http://127.0.0.1:9/", "--version"], "Ferulo "),
            (["--help", "--profile", profile], "--profile"),
        ]
        for args, expected in cases:
            with self.subTest(args=args):
                done = self.run_option(*args)
                self.assertEqual(done.returncode, 0)
                self.assertIn(expected, done.stdout.decode())
                self.assertEqual(done.stderr, b"")
                self.assertFalse(os.path.exists(profile))

    def test_version_does_not_reach_a_running_instance(self):
        first = self.start(self.server.url("/first"))
        self.assertTrue(self.server.wait_loaded("/first"))
        for option in ("--version", "--help"):
            done = self.run_option("--profile", self.profile, option, self.server.url("/handed"))
            self.assertEqual(done.returncode, 0)
            self.assertNotEqual(done.stdout, b"")
        self.assertEqual(self.stop(first), 0)
        self.assertNotIn("/handed", self.server.paths())
        self.assertEqual(self.read_lines("WindowClose.dat"), [self.server.url("/first")])


if __name__ == "__main__":
    unittest.main()

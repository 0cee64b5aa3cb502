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

    def test_information_that_cannot_be_written_ends_with_an_error(self):
        cases = [  # option, how stdout is redirected
            ("--version", "> /dev/full"),
            ("--help", "> /dev/full"),
            ("--version", ">&-"),
        ]
        for option, redirect in cases:
            with self.subTest(option=option, redirect=redirect):
                done = subprocess.run(["sh", "-c", 'exec "$0" "$1" %s' % redirect, FERULO_BIN, option],
                                      env=self.env(), capture_output=True, timeout=10)
                self.assertEqual(done.returncode, 1)
                self.assertIn("標準出力に書き込めません", done.stderr.decode())

    def test_start_without_a_display_says_so_and_ends(self):
        cases = [  # environment beyond the display variables, which are all taken away
            {},
            {"DISPLAY": ":4242"},  # no server there
            {"QT_QPA_PLATFORM": "xcb"},
        ]
        for extra in cases:
            with self.subTest(env=extra):
                env = {k: v for k, v in self.env().items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
                env.update(extra)
                done = subprocess.run([FERULO_BIN, "--profile", self.profile, self.server.url("/page")],
                                      env=env, capture_output=True, timeout=30)
                self.assertEqual(done.returncode, 1)
                self.assertIn("ディスプレイを開けませんでした", done.stderr.decode())
                self.assertEqual(self.server.paths(), [])
        # Nothing was left that keeps the next start from running.
        p = self.start(self.server.url("/page"))
        self.assertTrue(self.server.wait_loaded("/page"))
        self.assertEqual(self.stop(p), 0)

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

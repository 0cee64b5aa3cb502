"""Start-up: first start, command-line URLs and files, start modes."""

import os
import time
import unittest

from ferulo_e2e import FeruloTestCase, wait_until


class StartupTest(FeruloTestCase):
    def test_first_start_without_settings_opens_the_home_page_and_writes_settings_at_exit(self):
        p = self.start()
        self.assertTrue(wait_until(lambda: os.path.isdir(self.path("Favorite")), 30))
        # The home page of a new profile is about:blank; the exit records what the tab showed.
        time.sleep(3)
        self.assertEqual(self.stop(p), 0)
        self.assertEqual(self.read_lines("WindowClose.dat"), ["about:blank"])
        with open(self.path("Ferulo.ini"), "rb") as f:
            ini = f.read()
        self.assertIn(b"[InitMode]\r\nInitMode=1\r\n", ini)
        for folder in ("Favorite", "Res", "plugin"):
            self.assertTrue(os.path.isdir(self.path(folder)), folder)
        self.assertTrue(os.path.isfile(self.path("Res/Fer.avi")))
        self.assertEqual(p.stdout.read(), b"")
        self.assertEqual(p.stderr.read(), b"")

    def test_arguments_open_tabs_in_order_and_files_become_file_urls(self):
        page = os.path.join(self.profile, "local page.html")
        with open(page, "w") as f:
            f.write("<title>local</title>local")
        urls = [self.server.url("/one"), page, self.server.url("/two?x=\"q\"")]
        p = self.start(*urls)
        # The last tab is the active one and loads; the tabs behind it load when first shown.
        self.assertTrue(self.server.wait_loaded("/two?x=q"), self.server.paths())
        self.assertNotIn("/one", self.server.paths())
        self.assertEqual(self.stop(p), 0)
        self.assertEqual(self.read_lines("WindowClose.dat"),
                         [self.server.url("/one"), "file://" + page,
                          self.server.url("/two?x=q")])

    def test_damaged_settings_file_loads_what_it_can(self):
        junk = bytes(range(256)) * 40000  # 10 MB of binary, invalid code page 932 and NULs
        with open(self.path("Ferulo.ini"), "wb") as f:
            f.write(b"[Mine]\r\nkeep=\x82\xa0yes\r\nno equals sign here\r\n" + junk +
                    b"\r\n[InitMode]\r\nInitMode=3\r\n[InitMode]\r\nInitMode=0\r\n")
        with open(self.path("WindowClose.dat"), "wb") as f:
            f.write((self.server.url("/restored") + "\r\n").encode())
        p = self.start()
        self.assertTrue(self.server.wait_loaded("/restored"))  # the first InitMode counts
        self.assertEqual(self.stop(p), 0)
        with open(self.path("Ferulo.ini"), "rb") as f:
            ini = f.read()
        self.assertTrue(ini.startswith(b"[Mine]\r\nkeep=\x82\xa0yes\r\nno equals sign here\r\n"))
        self.assertIn(b"[bDoubleInstance]\r\nbDoubleInstance=0\r\n", ini)

    def test_start_modes(self):
        closed, startup = self.server.url("/closed"), self.server.url("/startup-on")
        cases = [  # InitMode, page to wait for, WindowClose.dat after the exit
            (0, None, [closed]),  # no tab at exit: the previous list stays
            (2, None, ["about:blank"]),
            (3, "/closed", [closed]),
            (4, "/startup-on", [startup]),
        ]
        for mode, wait_path, expected in cases:
            with self.subTest(mode=mode):
                profile = os.path.join(self.profile, "mode%d" % mode)
                os.makedirs(profile)
                self.write_ini("[InitMode]\nInitMode=%d\n" % mode, profile=profile)
                with open(os.path.join(profile, "WindowClose.dat"), "wb") as f:
                    f.write((closed + "\r\n").encode())
                with open(os.path.join(profile, "StartUpURL.dat"), "wb") as f:
                    f.write((startup + "\uff401\r\n" + self.server.url("/startup-off") +
                             "\uff400\r\n").encode("cp932"))
                p = self.start(profile=profile)
                if wait_path:
                    self.assertTrue(self.server.wait_loaded(wait_path))
                else:
                    time.sleep(3)
                self.assertEqual(self.stop(p), 0)
                self.assertNotIn("/startup-off", self.server.paths())
                with open(os.path.join(profile, "WindowClose.dat"), "rb") as f:
                    self.assertEqual(f.read().decode().split("\r\n")[:-1], expected)


if __name__ == "__main__":
    unittest.main()

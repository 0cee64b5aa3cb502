"""The orderly exit: session files, settings and clean-up, by signal; crash recovery after a kill."""

import os
import signal
import sqlite3
import subprocess
import time
import unittest

from ferulo_e2e import FeruloTestCase, have_display, press_key_in_dialogs, wait_until


def program_of(process):
    try:
        return os.readlink("/proc/%d/exe" % process.pid)
    except OSError:
        return ""


class ExitTest(FeruloTestCase):
    def test_signals_end_ferulo_the_orderly_way(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                p = self.start(self.server.url("/" + sig.name), FERULO_AUTOSAVE_MS=200)
                self.assertTrue(self.server.wait_loaded("/" + sig.name))
                self.assertTrue(wait_until(lambda: self.server.url("/" + sig.name) in
                                           (open(self.path("Exception.dat"), "rb").read().decode()
                                            if os.path.exists(self.path("Exception.dat")) else "")))
                self.assertEqual(self.stop(p, sig), 0)
                self.assertFalse(os.path.exists(self.path("Exception.dat")))
                self.assertEqual(self.read_lines("WindowClose.dat"), [self.server.url("/" + sig.name)])
                self.assertTrue(os.path.exists(self.path("Ferulo.ini")))

    def test_signal_while_a_page_dialog_is_open_ends_ferulo_the_orderly_way(self):
        for kind in ("alert", "confirm", "prompt"):
            with self.subTest(dialog=kind):
                profile = os.path.join(self.profile, kind)
                os.makedirs(profile)
                self.server.route("/" + kind, "<html><body><script>%s('x')</script></body></html>" % kind)
                p = self.start(self.server.url("/" + kind), profile=profile, FERULO_AUTOSAVE_MS=200)
                exception = os.path.join(profile, "Exception.dat")
                self.assertTrue(self.server.wait_for("/" + kind))
                self.assertTrue(wait_until(lambda: os.path.exists(exception)))
                time.sleep(1.5)  # the dialog is up and its loop runs
                self.assertEqual(self.stop(p), 0)
                self.assertFalse(os.path.exists(exception))
                self.assertTrue(os.path.exists(os.path.join(profile, "Ferulo.ini")))

    def test_signal_early_in_the_start_ends_it_in_order(self):
        # From the moment the program proper is being loaded (the launcher has handed over), a
        # signal must end the start the orderly way instead of killing it.
        for delay in (0, 0.02, 0.05, 0.15, 0.3, 0.6, 1.2):
            with self.subTest(delay=delay):
                profile = os.path.join(self.profile, "after-%dms" % (delay * 1000))
                p = self.start(self.server.url("/page"), profile=profile, FERULO_AUTOSAVE_MS=50)
                self.assertTrue(wait_until(lambda: program_of(p).endswith("/ferulo-main"), step=0.001))
                time.sleep(delay)
                self.assertEqual(self.stop(p), 0)
                names = os.listdir(profile)
                self.assertNotIn("Exception.dat", names)
                self.assertEqual([n for n in names if ".tmp" in n], [])
                if "Ferulo.ini" in names:
                    with open(os.path.join(profile, "Ferulo.ini"), "rb") as f:
                        ini = f.read()
                    self.assertIn(b"[bDoubleInstance]\r\nbDoubleInstance=0\r\n", ini)
                    self.assertTrue(ini.endswith(b"\r\n"))

    def test_unwritable_profile_still_starts_and_exits(self):
        blocker = os.path.join(self.profile, "file")
        open(blocker, "w").close()
        profile = os.path.join(blocker, "profile")  # below a file: nothing can be created
        p = self.start(self.server.url("/page"), profile=profile)
        self.assertTrue(self.server.wait_loaded("/page"))
        self.assertEqual(self.stop(p), 0)
        self.assertEqual(os.listdir(self.profile), ["file"])

    @unittest.skipUnless(have_display(), "needs an X display and xdotool")
    def test_crash_recovery_question(self):
        for answer, key in (("yes", "Return"), ("no", "Escape")):
            with self.subTest(answer=answer):
                profile = os.path.join(self.profile, answer)
                os.makedirs(profile)
                a, b = self.server.url("/%s-a" % answer), self.server.url("/%s-b" % answer)
                p = self.start(a, b, profile=profile, FERULO_AUTOSAVE_MS=200)
                # The tab in front loads; the one behind it waits until it is shown.
                self.assertTrue(self.server.wait_loaded("/%s-b" % answer))
                exception = os.path.join(profile, "Exception.dat")
                self.assertTrue(wait_until(lambda: os.path.exists(exception) and
                                           open(exception, "rb").read() == (a + "\r\n" + b + "\r\n").encode()))
                p.kill()
                p.wait(10)
                self.assertTrue(os.path.exists(exception))
                # Start mode 3 must not apply after the question, whatever the answer.
                self.write_ini("[InitMode]\nInitMode=3\n", profile=profile)
                closed = self.server.url("/%s-closed" % answer)
                with open(os.path.join(profile, "WindowClose.dat"), "wb") as f:
                    f.write((closed + "\r\n").encode())
                before = len(self.server.paths())
                p = self.start(profile=profile)
                self.assertTrue(press_key_in_dialogs(key))
                if answer == "yes":
                    self.assertTrue(self.server.wait_loaded("/yes-b", count=2))
                    self.assertNotIn("/yes-a", self.server.paths())
                else:
                    time.sleep(2)
                    self.assertEqual(self.server.paths()[before:], [])
                self.assertEqual(self.stop(p), 0)
                self.assertNotIn("/%s-closed" % answer, self.server.paths())
                expected = [a, b] if answer == "yes" else [closed]
                with open(os.path.join(profile, "WindowClose.dat"), "rb") as f:
                    self.assertEqual(f.read().decode().split("\r\n")[:-1], expected)

    @unittest.skipUnless(have_display(), "needs an X display and xdotool")
    def test_signal_while_the_recovery_question_is_open_still_ends_ferulo(self):
        p = self.start(self.server.url("/a"), FERULO_AUTOSAVE_MS=200)
        self.assertTrue(wait_until(lambda: os.path.exists(self.path("Exception.dat")) and
                                   os.path.getsize(self.path("Exception.dat")) > 0))
        p.kill()
        p.wait(10)
        p = self.start()
        self.assertTrue(wait_until(lambda: len(subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Ferulo$"],
            capture_output=True, text=True).stdout.split()) >= 2))
        self.assertEqual(self.stop(p), 0)
        self.assertFalse(os.path.exists(self.path("Exception.dat")))


class CleanupTest(FeruloTestCase):
    """bDelCache and bDelCookie act on the engine's own stores, each alone or both."""

    def setUp(self):
        super().setUp()
        self.server.route("/page", '<html><body><img src="/cached.png"></body></html>',
                          headers={"Set-Cookie": "k=v; Max-Age=3600; Path=/"})
        png = bytes.fromhex("89504e470d0a1a0a0000000d4948445200000001000000010806000000"
                            "1f15c4890000000d49444154789c6360000002000154a24f5d0000000049454e44ae426082")
        self.server.route("/cached.png", png, ctype="image/png", headers={"Cache-Control": "max-age=3600"})

    def run_twice(self, del_cache, del_cookie):
        profile = os.path.join(self.profile, "c%d%d" % (del_cache, del_cookie))
        os.makedirs(profile)
        self.write_ini("[bDelCache]\nbDelCache=%d\n[bDelCookie]\nbDelCookie=%d\n" % (del_cache, del_cookie),
                       profile=profile)
        self.server.requests.clear()
        p = self.start(self.server.url("/page"), profile=profile)
        self.assertTrue(self.server.wait_for("/cached.png"))
        self.assertEqual(self.stop(p), 0)
        self.server.requests.clear()
        p = self.start(self.server.url("/page"), profile=profile)
        self.assertTrue(self.server.wait_for("/page"))
        time.sleep(1.5)
        self.assertEqual(self.stop(p), 0)
        cookie_sent = "k=v" in self.server.requests_for("/page")[0].get("cookie", "")
        image_fetched = bool(self.server.requests_for("/cached.png"))
        return cookie_sent, image_fetched

    def test_exit_flags(self):
        cases = [  # bDelCache, bDelCookie -> cookie kept, image fetched again
            (0, 0, True, False),
            (1, 0, True, True),
            (0, 1, False, False),
            (1, 1, False, True),
        ]
        for del_cache, del_cookie, cookie_kept, refetched in cases:
            with self.subTest(bDelCache=del_cache, bDelCookie=del_cookie):
                self.assertEqual(self.run_twice(del_cache, del_cookie), (cookie_kept, refetched))

    def test_history_is_recorded_and_cleared_by_bDelHistory(self):
        for flag, expected in ((0, [self.server.url("/visited")]), (1, [])):
            with self.subTest(bDelHistory=flag):
                profile = os.path.join(self.profile, "h%d" % flag)
                os.makedirs(profile)
                self.write_ini("[bDelHistory]\nbDelHistory=%d\n" % flag, profile=profile)
                # The load seen must be this run's, not the one before.
                self.server.requests.clear()
                p = self.start(self.server.url("/visited"), profile=profile)
                self.assertTrue(self.server.wait_loaded("/visited"))
                time.sleep(0.5)
                self.assertEqual(self.stop(p), 0)
                db = sqlite3.connect(os.path.join(profile, "History.sqlite"))
                self.assertEqual([row[0] for row in db.execute("SELECT url FROM visits")], expected)
                db.close()


if __name__ == "__main__":
    unittest.main()

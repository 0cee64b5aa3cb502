"""The profile's files as users and other programs leave them: pipes, links, modes, locks and the
temporary files of a killed run."""

import os
import sqlite3
import stat
import subprocess
import time
import unittest

from ferulo_e2e import FERULO_BIN, FeruloTestCase, wait_until


class ProfileFilesTest(FeruloTestCase):
    def start_and_wait(self, *args, profile=None):
        """Starts and waits until the event loop runs (the autosave has written its list)."""
        profile = profile or self.profile
        p = self.start(*args, profile=profile, FERULO_AUTOSAVE_MS=100)
        self.assertTrue(wait_until(lambda: os.path.exists(os.path.join(profile, "Exception.dat"))))
        return p

    def test_named_pipes_neither_hang_start_nor_exit(self):
        cases = [  # InitMode (None: the settings file itself is a pipe), files that are pipes
            (3, ["PopClose.dat", "toolbar.dat", "WindowClose.dat", "History.sqlite"]),
            (4, ["StartUpURL.dat"]),
            (None, ["Ferulo.ini"]),
        ]
        for mode, pipes in cases:
            with self.subTest(mode=mode, pipes=pipes):
                profile = os.path.join(self.profile, "mode%s" % mode)
                os.makedirs(profile)
                if mode is not None:
                    self.write_ini("[InitMode]\nInitMode=%d\n" % mode, profile=profile)
                for name in pipes:
                    os.mkfifo(os.path.join(profile, name))
                p = self.start_and_wait(profile=profile)
                self.assertEqual(self.stop(p), 0)
                for name in pipes:
                    self.assertTrue(stat.S_ISFIFO(os.lstat(os.path.join(profile, name)).st_mode), name)

    def test_toolbar_layout_that_cannot_be_read_is_kept(self):
        damaged = b"\x00\x01 not a toolbar layout \xff\r\n"
        with open(self.path("toolbar.dat"), "wb") as f:
            f.write(damaged)
        p = self.start_and_wait()
        self.assertEqual(self.stop(p), 0)
        with open(self.path("toolbar.dat"), "rb") as f:
            self.assertEqual(f.read(), damaged)

    def test_history_locked_by_another_program_is_kept(self):
        db = sqlite3.connect(self.path("History.sqlite"), isolation_level=None)
        db.execute("CREATE TABLE visits (id INTEGER PRIMARY KEY, url TEXT NOT NULL, title TEXT NOT NULL,"
                   " visited_at INTEGER NOT NULL)")
        db.execute("INSERT INTO visits(url, title, visited_at) VALUES('http://old.test/', 'old', 1)")
        db.execute("BEGIN EXCLUSIVE")
        try:
            p = self.start(self.server.url("/page"))
            self.assertTrue(self.server.wait_loaded("/page"))
            time.sleep(0.5)
            self.assertEqual(self.stop(p), 0)
        finally:
            db.execute("ROLLBACK")
        self.assertFalse(os.path.exists(self.path("History.sqlite.broken")))
        self.assertEqual([r[0] for r in db.execute("SELECT url FROM visits")], ["http://old.test/"])
        db.close()

    def test_damaged_history_is_set_aside(self):
        with open(self.path("History.sqlite"), "wb") as f:
            f.write(b"not a database, only text long enough to fill a database header" * 4)
        p = self.start(self.server.url("/page"))
        self.assertTrue(self.server.wait_loaded("/page"))
        time.sleep(0.5)
        self.assertEqual(self.stop(p), 0)
        self.assertTrue(os.path.exists(self.path("History.sqlite.broken")))
        db = sqlite3.connect(self.path("History.sqlite"))
        self.assertEqual([r[0] for r in db.execute("SELECT url FROM visits")], [self.server.url("/page")])
        db.close()

    def test_settings_behind_a_link_keep_link_and_mode_and_stale_temporary_files_go(self):
        repo = os.path.join(self.profile, "repo")
        os.makedirs(repo)
        self.write_ini("[Mine]\nkeep=1\n", profile=repo)
        os.chmod(os.path.join(repo, "Ferulo.ini"), 0o644)
        os.symlink("repo/Ferulo.ini", self.path("Ferulo.ini"))
        stale = ["Ferulo.ini.tmp123456", "WindowClose.dat.tmp000042"]
        kept = ["notes.txt.tmp123456", "Ferulo.ini.tmp1234567", "Favorite/Window.dat.tmp000001"]
        os.makedirs(self.path("Favorite"))
        for name in stale + kept:
            with open(self.path(name), "w") as f:
                f.write("x")
        p = self.start_and_wait()
        for name in stale:
            self.assertFalse(os.path.exists(self.path(name)), name)
        for name in kept:
            self.assertTrue(os.path.exists(self.path(name)), name)
        self.assertEqual(self.stop(p), 0)
        self.assertEqual(os.readlink(self.path("Ferulo.ini")), "repo/Ferulo.ini")
        with open(os.path.join(repo, "Ferulo.ini"), "rb") as f:
            ini = f.read()
        self.assertTrue(ini.startswith(b"[Mine]\r\nkeep=1\r\n"))
        self.assertIn(b"[bDoubleInstance]", ini)
        self.assertEqual(stat.S_IMODE(os.stat(os.path.join(repo, "Ferulo.ini")).st_mode), 0o644)
        self.assertEqual([n for n in os.listdir(repo)], ["Ferulo.ini"])

    def test_profile_and_its_files_are_private_to_the_user(self):
        """Another user must not read the history: the folder is 0700, every file in it 0600,
        under the umask most desktops use, for a new folder and one an older version left open."""
        cases = [  # profile folder before the start: None (not there) or its mode, with files
            None,
            0o755,
        ]
        for before in cases:
            with self.subTest(before=before):
                home = os.path.join(self.profile, "home%s" % before)
                profile = os.path.join(home, ".local", "share", "Ferulo")
                if before is not None:
                    os.makedirs(profile)
                    os.chmod(profile, before)
                    db = sqlite3.connect(os.path.join(profile, "History.sqlite"))
                    db.execute("PRAGMA journal_mode=WAL")
                    db.execute("CREATE TABLE visits (id INTEGER PRIMARY KEY, url TEXT NOT NULL,"
                               " title TEXT NOT NULL, visited_at INTEGER NOT NULL)")
                    db.close()
                    os.chmod(os.path.join(profile, "History.sqlite"), 0o644)
                env = {k: v for k, v in self.env(HOME=home).items() if k not in ("XDG_DATA_HOME", "FERULO_HOME")}
                path = "/visited%s" % before
                # The default profile folder, as a desktop starts the program.
                p = subprocess.Popen([FERULO_BIN, self.server.url(path)], env=env, umask=0o022,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     start_new_session=True)
                self.procs.append(p)
                self.assertTrue(self.server.wait_loaded(path))
                history = os.path.join(profile, "History.sqlite")

                def visits():
                    db = sqlite3.connect(history)
                    try:
                        return [r[0] for r in db.execute("SELECT url FROM visits")]
                    finally:
                        db.close()

                self.assertTrue(wait_until(lambda: visits() == [self.server.url(path)]))
                for name in (history, history + "-wal", history + "-shm"):
                    self.assertEqual(stat.S_IMODE(os.stat(name).st_mode), 0o600, name)
                self.assertEqual(self.stop(p), 0)

                self.assertEqual(stat.S_IMODE(os.stat(profile).st_mode), 0o700)
                for folder, _, names in os.walk(profile):
                    for name in names:
                        mode = os.lstat(os.path.join(folder, name)).st_mode
                        if stat.S_ISREG(mode):
                            self.assertEqual(stat.S_IMODE(mode), 0o600, os.path.join(folder, name))


if __name__ == "__main__":
    unittest.main()

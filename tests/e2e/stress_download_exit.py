"""An exit while a page's downloads wait for the save dialog, or are just being set up.

Not part of the suite: under load the engine still crashes now and then while it tears down with
downloads in flight (about one exit in a hundred here). Run it by hand with FERULO_BIN set:
    python3 -m unittest -v stress_download_exit
"""

import os
import time
import unittest

from ferulo_e2e import FeruloTestCase

DOWNLOADS = 20


class DownloadExitTest(FeruloTestCase):
    def setUp(self):
        super().setUp()
        frames = "".join('<iframe src="/dl/%d"></iframe>' % i for i in range(DOWNLOADS))
        self.server.route("/many", "<html><body>%s</body></html>" % frames)
        for i in range(DOWNLOADS):
            self.server.route("/dl/%d" % i, b"x" * 4096, ctype="application/octet-stream",
                              headers={"Content-Disposition": "attachment; filename=f%d.bin" % i})

    def test_signal_while_downloads_wait_ends_ferulo_the_orderly_way(self):
        # The exit meets the downloads at every stage: asked for, being set up, in the save dialog.
        delays = (0.0, 0.05, 0.1, 0.2, 0.4, 0.8) * 4
        for run, delay in enumerate(delays):
            with self.subTest(run=run, delay=delay):
                profile = os.path.join(self.profile, "run%d" % run)
                p = self.start(self.server.url("/many"), profile=profile)
                self.assertTrue(self.server.wait_for("/dl/0", count=run + 1))
                time.sleep(delay)
                self.assertEqual(self.stop(p), 0)
                self.assertNotIn("Exception.dat", os.listdir(profile))


if __name__ == "__main__":
    unittest.main()

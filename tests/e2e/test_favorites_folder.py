"""The Favorites folder as a hostile place: a link in it that leads to "/" neither walks the disk nor
keeps the program from ending."""

import os

from ferulo_e2e import FeruloTestCase, wait_until


class FavoritesFolderTest(FeruloTestCase):
    def test_a_link_to_the_root_neither_hangs_the_pages_nor_the_exit(self):
        os.makedirs(self.path("Favorites"))
        os.symlink("/", self.path("Favorites/Everything"))
        with open(self.path("Favorites/Site.url"), "wb") as f:
            f.write(b"[InternetShortcut]\r\nURL=http://site.example/\r\n")
        # The Favorite window shows from the start (bFavView), and its pages are made then.
        p = self.start(self.server.url("/page"))
        self.assertTrue(self.server.wait_loaded("/page"))
        bookmark = self.path("Favorite/bookmark.htm")
        self.assertTrue(wait_until(lambda: os.path.exists(bookmark), 30))
        with open(bookmark, "rb") as f:
            page = f.read()
        self.assertIn(b"http://site.example/", page)
        self.assertIn(b">Everything</A><BR>\r\n<DIV id=\"treeMenu1\" style=\"display:none\">\r\n</DIV>", page)
        self.assertNotIn(b"usr</A>", page)
        # The exit makes the page again (bReCompFav) and still ends at once.
        self.assertEqual(self.stop(p, timeout=20), 0)

"""How pages reach the network: the proxy chosen in Proxy.ini and the user agent, on the wire."""

import unittest

from ferulo_e2e import FeruloTestCase, wait_until

AGENT = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0;)"


class NetworkTest(FeruloTestCase):
    def write_proxy_ini(self, text):
        with open(self.path("Proxy.ini"), "wb") as f:
            f.write(text.replace("\n", "\r\n").encode("cp932"))

    def test_the_proxy_mode_and_the_user_agent_hold_from_the_first_request(self):
        # The loopback server stands in for the proxy: it is asked for the whole address.
        port = self.server.httpd.server_address[1]
        self.write_proxy_ini("[PROXY]\nProxy0=127.0.0.1:%d\nUseProxyIndex=0\nExtended_Style=20\n" % port)
        self.write_ini("[UserAgent]\nstrUserAgent=%s\n" % AGENT)
        # Any port the engine allows; nothing listens on the name, only the proxy answers.
        page = "http://origin.test:8080/first"
        p = self.start(page)
        self.assertTrue(self.server.wait_for(page), self.server.paths())
        self.assertEqual(self.server.paths()[0], page)
        self.assertEqual(self.server.requests_for(page)[0]["user-agent"], AGENT)
        self.assertEqual(self.stop(p), 0)
        # The mode was written back with the other bits as they were.
        with open(self.path("Proxy.ini"), "rb") as f:
            self.assertIn(b"Extended_Style=20\r\n", f.read())

    def test_direct_mode_goes_to_the_server_with_the_user_agent(self):
        self.write_proxy_ini("[PROXY]\nProxy0=127.0.0.1:1\nExtended_Style=2\n")
        self.write_ini("[UserAgent]\nstrUserAgent=%s\n" % AGENT)
        # The engine's own flags still come through while the program sets some of its own.
        port = self.server.httpd.server_address[1]
        p = self.start("http://origin.test:%d/direct" % port,
                       "--webEngineArgs", "--host-resolver-rules=MAP origin.test 127.0.0.1")
        self.assertTrue(self.server.wait_loaded("/direct"), self.server.paths())
        self.assertEqual(self.server.requests_for("/direct")[0]["user-agent"], AGENT)
        self.assertEqual(self.stop(p), 0)


if __name__ == "__main__":
    unittest.main()

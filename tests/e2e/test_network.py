"""How pages reach the network: the proxy chosen in Proxy.ini and the user agent, on the wire."""

import os
import socket
import unittest

from ferulo_e2e import FeruloTestCase, wait_until

AGENT = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0;)"


def open_files(pid):
    return len(os.listdir("/proc/%d/fd" % pid))


def loopback_listening_ports(pid):
    """The TCP ports the process listens on at 127.0.0.1."""
    inodes = set()
    for fd in os.listdir("/proc/%d/fd" % pid):
        try:
            link = os.readlink("/proc/%d/fd/%s" % (pid, fd))
        except OSError:
            continue
        if link.startswith("socket:["):
            inodes.add(link[len("socket:["):-1])
    ports = []
    with open("/proc/%d/net/tcp" % pid) as f:
        for line in f.readlines()[1:]:
            fields = line.split()
            local, state, inode = fields[1], fields[3], fields[9]
            if state == "0A" and inode in inodes and local.startswith("0100007F:"):
                ports.append(int(local.split(":")[1], 16))
    return ports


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

    def test_connections_held_on_the_relay_neither_use_up_the_program_nor_stop_its_pages(self):
        # A bypass list goes through the program's relay on loopback, which any local user reaches.
        port = self.server.httpd.server_address[1]
        self.write_proxy_ini("[PROXY]\nProxy0=127.0.0.1:%d\nExtended_Style=4\nBypass=*.intra.example\n" % port)
        first = "http://origin.test:8080/first"
        p = self.start(first)
        self.assertTrue(self.server.wait_for(first), self.server.paths())
        relays = loopback_listening_ports(p.pid)
        self.assertEqual(len(relays), 1, relays)
        before = open_files(p.pid)
        held = []
        self.addCleanup(lambda: [s.close() for s in held])
        for _ in range(500):
            held.append(socket.create_connection(("127.0.0.1", relays[0]), timeout=10))
        # Only the newest few stay open on the program's side.
        self.assertTrue(wait_until(lambda: open_files(p.pid) < before + 100, timeout=10),
                        (before, open_files(p.pid)))
        # A second start still hands its page over, and the page still goes through the proxy.
        second = "http://origin.test:8080/second"
        self.assertEqual(self.start(second).wait(30), 0)
        self.assertTrue(self.server.wait_for(second), self.server.paths())
        self.assertNotIn("proxy-authorization", self.server.requests_for(second)[0])
        self.assertEqual(self.stop(p), 0)


if __name__ == "__main__":
    unittest.main()

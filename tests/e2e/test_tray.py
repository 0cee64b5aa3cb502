"""With bTaskTray the close box hides the window into the tray and the program keeps running; an
exit signal still ends it the orderly way. On an X server of its own, with trayer as the tray."""

import ctypes
import os
import shutil
import subprocess
import time
import unittest

from ferulo_e2e import FeruloTestCase, wait_until


def have_tray_tools():
    return all(shutil.which(tool) for tool in ("Xvfb", "trayer", "xdotool"))


class _Cookie(ctypes.Structure):
    _fields_ = [("sequence", ctypes.c_uint)]


class _Reply(ctypes.Structure):
    # The head every reply shares, then its first value (an atom or a window).
    _fields_ = [("response_type", ctypes.c_uint8), ("pad0", ctypes.c_uint8), ("sequence", ctypes.c_uint16),
                ("length", ctypes.c_uint32), ("value", ctypes.c_uint32)]


class XConnection:
    """Just enough of the X protocol to play the window manager's and the tray's counterparts."""

    def __init__(self, display):
        self.xcb = ctypes.CDLL("libxcb.so.1")
        xcb = self.xcb
        xcb.xcb_connect.restype = ctypes.c_void_p
        xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
        xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
        xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]
        xcb.xcb_flush.argtypes = [ctypes.c_void_p]
        xcb.xcb_intern_atom.restype = _Cookie
        xcb.xcb_intern_atom.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint16, ctypes.c_char_p]
        xcb.xcb_intern_atom_reply.restype = ctypes.POINTER(_Reply)
        xcb.xcb_intern_atom_reply.argtypes = [ctypes.c_void_p, _Cookie, ctypes.c_void_p]
        xcb.xcb_get_selection_owner.restype = _Cookie
        xcb.xcb_get_selection_owner.argtypes = [ctypes.c_void_p, ctypes.c_uint32]
        xcb.xcb_get_selection_owner_reply.restype = ctypes.POINTER(_Reply)
        xcb.xcb_get_selection_owner_reply.argtypes = [ctypes.c_void_p, _Cookie, ctypes.c_void_p]
        xcb.xcb_send_event.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_uint32,
                                       ctypes.c_char_p]
        self.connection = xcb.xcb_connect(display.encode(), None)
        if xcb.xcb_connection_has_error(self.connection):
            raise OSError("no X connection to " + display)

    def close(self):
        self.xcb.xcb_disconnect(self.connection)

    def _value(self, reply):
        value = reply.contents.value if reply else 0
        ctypes.CDLL(None).free(ctypes.cast(reply, ctypes.c_void_p))
        return value

    def atom(self, name):
        cookie = self.xcb.xcb_intern_atom(self.connection, 0, len(name), name.encode())
        return self._value(self.xcb.xcb_intern_atom_reply(self.connection, cookie, None))

    def tray_is_there(self):
        cookie = self.xcb.xcb_get_selection_owner(self.connection, self.atom("_NET_SYSTEM_TRAY_S0"))
        return self._value(self.xcb.xcb_get_selection_owner_reply(self.connection, cookie, None)) != 0

    def press_close_box(self, window):
        """What a window manager sends when the window's close box is pressed."""
        client_message = 33
        event = bytes([client_message, 32]) + b"\0\0" + b"".join(
            value.to_bytes(4, "little") for value in
            (window, self.atom("WM_PROTOCOLS"), self.atom("WM_DELETE_WINDOW"), 0, 0, 0, 0))
        self.xcb.xcb_send_event(self.connection, 0, window, 0, event)
        self.xcb.xcb_flush(self.connection)


@unittest.skipUnless(have_tray_tools(), "needs Xvfb, trayer and xdotool")
class TrayTest(FeruloTestCase):
    def start_display(self):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                                 "-nolisten", "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write_end)
        self.addCleanup(lambda: (xvfb.kill(), xvfb.wait(10)))
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        return ":" + number.decode().strip()

    def visible_main_windows(self, display):
        # The title names the page of the maximised tab; the icon's window is named as well.
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", r"^Ferulo - \[page\]$"],
                             capture_output=True, text=True, env=dict(os.environ, DISPLAY=display)).stdout
        return [int(w) for w in out.split()]

    def test_close_box_hides_and_the_exit_signal_still_ends_in_order(self):
        display = self.start_display()
        x = XConnection(display)
        self.addCleanup(x.close)
        tray = subprocess.Popen(["trayer"], env=dict(os.environ, DISPLAY=display),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        self.procs.append(tray)
        self.assertTrue(wait_until(x.tray_is_there))

        self.write_ini("[TaskTray]\nbTaskTray=1\n")
        p = self.start(self.server.url("/page"), DISPLAY=display, QT_QPA_PLATFORM="xcb")
        self.assertTrue(self.server.wait_loaded("/page"))
        self.assertTrue(wait_until(lambda: len(self.visible_main_windows(display)) == 1))
        window = self.visible_main_windows(display)[0]

        x.press_close_box(window)
        self.assertTrue(wait_until(lambda: self.visible_main_windows(display) == []))
        time.sleep(1)
        self.assertIsNone(p.poll())
        self.assertFalse(os.path.exists(self.path("WindowClose.dat")))

        self.assertEqual(self.stop(p), 0)
        self.assertEqual(self.read_lines("WindowClose.dat"), [self.server.url("/page")])


if __name__ == "__main__":
    unittest.main()

"""Real keyboard and mouse input on the test's X server, through xdotool's
XTEST events: the program sees them as a user's keys and clicks."""

import ctypes
import subprocess

from e2e_session import find_tool

_XDOTOOL_TIMEOUT = 20


class Chord(str):
    """Keys pressed together, in xdotool's spelling ("alt+b"): one part of a
    typed input whose other parts are plain text."""


class Input:
    def __init__(self, session):
        self._env = session.env
        self._xdotool = find_tool("xdotool")

    def _run(self, *args):
        result = subprocess.run(
            [self._xdotool, *args],
            env=self._env,
            capture_output=True,
            text=True,
            timeout=_XDOTOOL_TIMEOUT,
        )
        if result.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout

    def click_at(self, x, y):
        # The X server handles the motion before the press, so the click lands
        # where the pointer was moved.
        self._run("mousemove", str(x), str(y), "click", "1")

    def type_text(self, text):
        # Keys go to the window under the pointer (there is no window
        # manager), which is the window just clicked.
        self._run("type", "--delay", "25", "--", text)

    def key(self, *names):
        self._run("key", "--delay", "25", *names)

    def type_parts(self, parts):
        """Types each part in turn: plain text key by key, a Chord as one
        chord with its modifiers held."""
        for part in parts:
            if isinstance(part, Chord):
                self.key(part)
            elif part:
                self.type_text(part)

    def visible_windows_of(self, pid):
        result = subprocess.run(
            [self._xdotool, "search", "--onlyvisible", "--pid", str(pid)],
            env=self._env,
            capture_output=True,
            text=True,
            timeout=_XDOTOOL_TIMEOUT,
        )
        return result.stdout.split()

    def window_name(self, window_id):
        return self._run("getwindowname", str(window_id)).rstrip("\n")


class _ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class _Event(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


_CLIENT_MESSAGE = 33


def press_close_box(display, window_id):
    """What a window manager sends when the user presses the close box: the
    WM_DELETE_WINDOW request of the window's WM_PROTOCOLS."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(_Event)
    ]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError(f"cannot open display {display}")
    try:
        event = _Event()
        event.client.type = _CLIENT_MESSAGE
        event.client.window = window_id
        event.client.message_type = xlib.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.data[0] = xlib.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        event.client.data[1] = 0  # CurrentTime
        if not xlib.XSendEvent(connection, window_id, 0, 0, ctypes.byref(event)):
            raise RuntimeError("XSendEvent failed")
        xlib.XFlush(connection)
    finally:
        xlib.XCloseDisplay(connection)

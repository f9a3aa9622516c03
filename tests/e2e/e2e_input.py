"""Real keyboard and mouse input on the test's X server, through xdotool's
XTEST events: the program sees them as a user's keys and clicks."""

import subprocess

from e2e_session import find_tool

_XDOTOOL_TIMEOUT = 20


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

    def visible_windows_of(self, pid):
        result = subprocess.run(
            [self._xdotool, "search", "--onlyvisible", "--pid", str(pid)],
            env=self._env,
            capture_output=True,
            text=True,
            timeout=_XDOTOOL_TIMEOUT,
        )
        return result.stdout.split()

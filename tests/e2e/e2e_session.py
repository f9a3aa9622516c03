"""A private desktop for one test: its own X server (Xvfb), D-Bus session bus
and accessibility bus, and the program started on it. Everything started here
is tracked and ended in close(), also when a test fails half-way."""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

import e2e_guard
from e2e_waits import wait_until

AT_SPI_LAUNCHER_DIRS = ("/usr/libexec", "/usr/lib/at-spi2-core", "/usr/lib/at-spi2")
START_TIMEOUT = 30.0

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


# Characters the tests type that the US keyboard lacks, as pairs for one key
# (unshifted, shifted). Each gets a key of its own before any program starts:
# otherwise xdotool remaps a key for each such character while the program
# runs, and a program that reads the new map too late gets the key's old
# meaning (a lost "ã").
_TYPED_OFF_THE_KEYBOARD = ("ãÃ", "çÇ")


def _give_keys(display, pairs):
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDisplayKeycodes.argtypes = [
        ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)
    ]
    xlib.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    xlib.XGetKeyboardMapping.argtypes = [
        ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)
    ]
    xlib.XChangeKeyboardMapping.argtypes = [
        ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_ulong), ctypes.c_int
    ]
    xlib.XFree.argtypes = [ctypes.c_void_p]
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]

    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise RuntimeError(f"cannot open display {display}")
    try:
        low, high = ctypes.c_int(), ctypes.c_int()
        xlib.XDisplayKeycodes(connection, ctypes.byref(low), ctypes.byref(high))
        count = high.value - low.value + 1
        per_key = ctypes.c_int()
        mapping = xlib.XGetKeyboardMapping(connection, low.value, count, ctypes.byref(per_key))
        free = [low.value + i for i in range(count)
                if all(mapping[i * per_key.value + j] == 0 for j in range(per_key.value))]
        xlib.XFree(mapping)
        if len(free) < len(pairs):
            raise RuntimeError("no free keys on the test's keyboard")
        # A Latin-1 character's keysym is its code point.
        for keycode, pair in zip(reversed(free), pairs):
            keysyms = (ctypes.c_ulong * 2)(*(ord(c) for c in pair))
            xlib.XChangeKeyboardMapping(connection, keycode, 2, keysyms, 1)
        xlib.XSync(connection, 0)
    finally:
        xlib.XCloseDisplay(connection)


def _die_with_parent():
    # A test killed by the CTest timeout must not leave servers behind.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


def find_tool(name, extra_dirs=()):
    for folder in extra_dirs:
        path = os.path.join(folder, name)
        if os.access(path, os.X_OK):
            return path
    path = shutil.which(name)
    if not path:
        raise RuntimeError(f"{name} not found; run scripts/install-deps.sh")
    return path


def _read_line_from_fd(fd, timeout, what):
    """Reads one line that a child writes on a pipe, within timeout seconds."""
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0:
            raise RuntimeError(f"timed out waiting for {what}")
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            chunk = os.read(fd, 256)
            if not chunk:
                raise RuntimeError(f"{what}: the pipe closed early")
            data += chunk
    return data.decode().strip()


class DesktopSession:
    """Xvfb + session bus + accessibility bus, all private to one test."""

    def __init__(self):
        self.scratch = tempfile.mkdtemp(prefix="brenvola-e2e-")
        self.marker = uuid.uuid4().hex
        self.children = []
        self.display = None
        self.bus_address = None
        self.env = None
        self._guard_pipe = None
        self._start_guard()
        try:
            self._start_x()
            _give_keys(self.display, _TYPED_OFF_THE_KEYBOARD)
            self._start_buses()
        except BaseException:
            self.close()
            raise

    # -- servers ------------------------------------------------------------

    def _start_guard(self):
        read_end, self._guard_pipe = os.pipe()
        self._guard = subprocess.Popen(
            [sys.executable, e2e_guard.__file__, self.marker, self.scratch],
            stdin=read_end,
            stdout=subprocess.DEVNULL,
            start_new_session=True,
        )
        os.close(read_end)

    def _spawn(self, argv, env, log_name, **kwargs):
        log = open(os.path.join(self.scratch, log_name), "ab")
        child = subprocess.Popen(
            argv,
            env=env,
            stdin=subprocess.DEVNULL,
            stdout=kwargs.pop("stdout", log),
            stderr=log,
            start_new_session=True,
            preexec_fn=_die_with_parent,
            **kwargs,
        )
        log.close()
        self.children.append(child)
        return child

    def _base_env(self):
        runtime = os.path.join(self.scratch, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        home = os.path.join(self.scratch, "home")
        os.makedirs(home, exist_ok=True)
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            e2e_guard.MARKER_VARIABLE: self.marker,
        }
        # A sanitized build's options (and its leak suppressions) must reach
        # the program as they reach every other test.
        for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        return env

    def _start_x(self):
        read_end, write_end = os.pipe()
        try:
            self._spawn(
                [
                    find_tool("Xvfb"),
                    "-displayfd", str(write_end),
                    "-screen", "0", "1024x768x24",
                    "-nolisten", "tcp",
                    "-noreset",
                ],
                self._base_env(),
                "xvfb.log",
                pass_fds=(write_end,),
            )
            os.close(write_end)
            write_end = None
            number = _read_line_from_fd(read_end, START_TIMEOUT, "Xvfb to pick a display")
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.display = f":{number}"

    def _start_buses(self):
        env = self._base_env()
        env["DISPLAY"] = self.display
        read_end, write_end = os.pipe()
        try:
            self._spawn(
                [
                    find_tool("dbus-daemon"),
                    "--session",
                    "--nofork",
                    "--nopidfile",
                    f"--print-address={write_end}",
                ],
                env,
                "dbus.log",
                pass_fds=(write_end,),
            )
            os.close(write_end)
            write_end = None
            self.bus_address = _read_line_from_fd(read_end, START_TIMEOUT, "the session bus")
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        self.env = env

        # The launcher owns org.a11y.Bus, starts the accessibility bus and
        # publishes its address on the root window; the registry daemon is
        # then started on demand by that bus.
        self._spawn(
            [find_tool("at-spi-bus-launcher", AT_SPI_LAUNCHER_DIRS), "--launch-immediately"],
            env,
            "at-spi.log",
        )
        wait_until(self._accessibility_bus_answers, START_TIMEOUT, "the accessibility bus")

    def _accessibility_bus_answers(self):
        result = subprocess.run(
            [
                find_tool("dbus-send"),
                "--session",
                "--print-reply",
                "--dest=org.a11y.Bus",
                "/org/a11y/bus",
                "org.a11y.Bus.GetAddress",
            ],
            env=self.env,
            capture_output=True,
            timeout=10,
        )
        return result.returncode == 0 and b"unix:" in result.stdout

    # -- the program ----------------------------------------------------------

    def start_program(self, program, folder, extra_path=None, log_name="program.log"):
        env = dict(self.env)
        env["QT_QPA_PLATFORM"] = "xcb"
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env["QT_ACCESSIBILITY"] = "1"
        if extra_path:
            env["PATH"] = extra_path + os.pathsep + env["PATH"]
        return self._spawn([program], env, log_name, cwd=folder)

    def log_text(self, name):
        try:
            with open(os.path.join(self.scratch, name), "rb") as log:
                return log.read().decode(errors="replace")
        except OSError:
            return ""

    # -- the end ------------------------------------------------------------

    def close(self):
        for child in reversed(self.children):
            if child.poll() is None:
                child.terminate()
        for child in reversed(self.children):
            try:
                child.wait(timeout=5)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait(timeout=5)
        self.children = []
        # The guard ends what the buses started on their own and removes the
        # scratch folder.
        if self._guard_pipe is not None:
            os.close(self._guard_pipe)
            self._guard_pipe = None
            try:
                self._guard.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self._guard.kill()
                self._guard.wait(timeout=5)

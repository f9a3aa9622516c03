"""A Wine prefix of its own on an X display of its own (Xvfb), for the tests
that run the Windows programs on Wine's real display driver: the window on
the windows platform plugin and the installer."""

import os
import re
import shutil
import subprocess
import tempfile
import time

# Every check a test script makes; the script fails when any did.
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)
    return condition


# What Debian's Wine needs for a quiet start: no Mono or Gecko installer.
WINE_ENVIRONMENT = {
    "WINEDEBUG": "-all",
    "WINEDLLOVERRIDES": "mscoree,mshtml=",
    "LC_ALL": "C.UTF-8",
}


def wait_until(ready, timeout=30, step=0.3):
    """ready()'s last value once it is true or timeout seconds have gone: a
    program's later steps (a record line after a card's read-back) come when
    the machine lets them, not at a fixed delay."""
    deadline = time.monotonic() + timeout
    value = ready()
    while not value and time.monotonic() < deadline:
        time.sleep(step)
        value = ready()
    return value


def windows_path(path):
    """The Z: drive path under which Wine sees a file of this machine."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class WineSession:
    """Xvfb and a fresh Wine prefix under work; stop() ends both."""

    def __init__(self, wine, work):
        self.wine = wine
        self.work = os.path.abspath(work)
        self.prefix = os.path.join(self.work, "prefix")
        wine_dir = os.path.dirname(os.path.realpath(shutil.which(wine) or wine))
        server = os.path.join(wine_dir, "wineserver")
        self.wineserver = server if os.access(server, os.X_OK) else shutil.which("wineserver")
        self.xvfb = None
        self.display = None

    def environment(self, **extra):
        env = dict(os.environ)
        env.update(WINE_ENVIRONMENT)
        env["WINEPREFIX"] = self.prefix
        env.pop("WAYLAND_DISPLAY", None)
        if self.display:
            env["DISPLAY"] = self.display
        env.update(extra)
        return env

    def start(self, screen="1024x768x24"):
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.work)
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as number:
            self.display = ":" + number.readline().strip()
        self.run(["wineboot", "--init"], timeout=240)
        self.wait_idle()

    def run(self, arguments, timeout=120, check=True, **options):
        # Output into files, not pipes: a wine server this call starts keeps
        # the call's output open until it ends, seconds after the program.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            status = subprocess.run([self.wine] + arguments, env=self.environment(),
                                    stdout=out, stderr=err, timeout=timeout,
                                    **options).returncode
            out.seek(0)
            err.seek(0)
            completed = subprocess.CompletedProcess(arguments, status, out.read(), err.read())
        if check and completed.returncode != 0:
            raise RuntimeError("wine %s: status %d\n%s" % (
                " ".join(arguments), completed.returncode,
                completed.stderr.decode(errors="replace")))
        return completed

    def start_program(self, arguments, cwd=None, **extra_environment):
        return subprocess.Popen([self.wine] + arguments, cwd=cwd,
                                env=self.environment(**extra_environment),
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def wait_idle(self, timeout=120):
        """Until every program in the prefix has ended."""
        subprocess.run([self.wineserver, "--wait"], env=self.environment(), timeout=timeout)

    def reg_add(self, key, name, value):
        self.run(["reg", "add", key, "/v", name, "/t", "REG_SZ", "/d", value, "/f"])

    def reg_default(self, key, value):
        self.run(["reg", "add", key, "/ve", "/t", "REG_SZ", "/d", value, "/f"])

    def reg_query(self, key, name=None):
        """The value's data, or None when the key or value does not exist."""
        arguments = ["reg", "query", key] + (["/v", name] if name else ["/ve"])
        # reg says 1 when the key or value is not there; any other failure is
        # Wine's own start failing under load (a DLL not loaded), tried again.
        for _ in range(3):
            completed = self.run(arguments, check=False)
            if completed.returncode in (0, 1):
                break
            time.sleep(1.0)
        if completed.returncode != 0:
            return None
        for line in completed.stdout.decode(errors="replace").splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[1].startswith("REG_"):
                return parts[2]
            if len(parts) == 2 and parts[1].startswith("REG_"):
                return ""
        return None

    def xdotool(self, *arguments, check=True):
        completed = subprocess.run(["xdotool"] + list(arguments), env=self.environment(),
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30)
        if check and completed.returncode != 0:
            raise RuntimeError("xdotool %s: %s" % (" ".join(arguments), completed.stderr.decode()))
        return completed.stdout.decode().split()

    def windows_named(self, name):
        return self.xdotool("search", "--onlyvisible", "--name", name, check=False)

    def wait_for_window(self, name, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.windows_named(name)
            if found:
                return found[0]
            time.sleep(0.2)
        raise AssertionError("no window named %r appeared within %d s" % (name, timeout))

    def foreground(self, helpers):
        """The caption of the window in front (foreground_window.exe of
        helpers)."""
        done = self.run([os.path.join(helpers, "foreground_window.exe")], check=False)
        return done.stdout.decode("utf-8", errors="replace")

    def window_gone_within(self, name, timeout):
        """Whether no visible window of that name is left within timeout."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.windows_named(name):
                return True
            time.sleep(0.1)
        return False

    def wait_window_gone(self, name, timeout=10):
        if not self.window_gone_within(name, timeout):
            raise AssertionError("the window %r is still open after %d s" % (name, timeout))

    def screenshot(self, path, window="root"):
        subprocess.run(["import", "-window", window, path], env=self.environment(), check=True,
                       timeout=30, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def window_lines(self, window):
        """The lines of text a window shows, as tesseract reads a screenshot
        of it enlarged three times: upper case, with only letters, digits,
        spaces and colons, O for 0."""
        shot = os.path.join(self.work, "read-window.png")
        self.screenshot(shot, window)
        subprocess.run(["convert", shot, "-resize", "300%", "-colorspace", "Gray", shot],
                       check=True, timeout=60)
        read = subprocess.run(["tesseract", shot, "-", "--psm", "6"], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, check=True, timeout=120)
        lines = []
        for line in read.stdout.decode(errors="replace").upper().replace("0", "O").splitlines():
            line = " ".join(re.sub(r"[^A-Z0-9: ]", " ", line).split())
            if line:
                lines.append(line)
        return lines

    def stop(self):
        if self.wineserver and os.path.isdir(self.prefix):
            subprocess.run([self.wineserver, "--kill"], env=self.environment(),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if self.xvfb:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()

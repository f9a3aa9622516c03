#!/usr/bin/env python3
"""brenvola.exe on Qt's windows platform plugin, under Wine on an Xvfb of its
own, driven with real X keys and clicks through Wine's keyboard driver and
Qt's Windows key mapper:
  - started in a folder with a crafted image, it shows the image's texts,
    drawn even when the window's font (Verdana) is missing from the system;
  - with Verdana mapped to DejaVu Sans (as the test prefix does), digits and
    letters typed into a port field, a Ctrl+Alt chord (AltGr on Windows) in
    the DNS field, a server typed, then "Salvar configuração": the success
    box shows and the file holds the expected bytes, the untouched settings
    as they were. (Wine 8 on Xvfb keeps the US layout whatever setxkbmap
    says, and gives Ctrl+Alt with a letter that letter, where Windows with
    that layout gives nothing; the DNS field must refuse it either way.)
  - an image that another program holds (opened sharing nothing, or its
    first byte locked) is no removed card: the window stays, with the entries
    typed and not saved, and saves them once the file is free;
  - "Ver Log" hands GPRSLOG.TXT to the shell's default action (a stand-in
    handler for .txt records the request);
  - removing the image ends the program (within 5 s under Wine, where the
    window goes 2.1 to 3.1 s after the image, 2 s of it Wine's own wait for
    a window manager; about 1 s on Linux).

    window_on_wine.py PROGRAM_FOLDER WINE WORK_FOLDER HELPERS [SCREENSHOT.png]

PROGRAM_FOLDER holds brenvola.exe with the Qt DLLs and plugins beside it, as
the installer lays them out; HELPERS holds hold_file.exe (built with the
tests)."""

import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from wine_session import WineSession, check, failures, windows_path  # noqa: E402

WINDOW_TITLE = "Configurador Gprs Ostrevin"
BOX_TITLE = "^Brenvola$"
# Seconds from an image's removal to its window's end: the watch looks once a
# second, then Wine's X11 driver waits 2 s for a window manager, which this
# Xvfb lacks, to confirm that the hidden window is withdrawn (2.1 to 3.1 s
# measured, about 1 s on Linux).
WINDOW_GONE_BOUND = 5

# Where the controls sit in the window (left, top, width, height), from the
# window's design.
SERV0 = (34, 27, 320, 21)
SERV1 = (34, 54, 320, 21)
SERV2 = (34, 81, 320, 21)
SERV3 = (34, 108, 320, 21)
PORT1 = (360, 54, 52, 21)
PORT3 = (360, 108, 52, 21)
DNS = (254, 135, 158, 21)
SAVE = (254, 391, 158, 25)
VIEW_LOG = (8, 391, 75, 25)

def crafted_image():
    """An image written out at the device's addresses: server 1 and its port,
    a DNS, relay in latch mode (which hides the relay time), direct mode on."""
    image = bytearray(b"\xff" * 2048)

    def put(address, data):
        image[address:address + len(data)] = data

    put(0, b"gprs.exemplo.com.br\x00")  # server 1
    put(164, b"9000\x00")  # port 1
    put(188, b"8.8.8.8\x00")  # DNS
    put(257, b"\x00\x19")  # keep-alive 25, big-endian
    put(261, b"\x01\x00\x01")  # latch; input 1 on closing, input 2 on opening
    put(721, b"\x31")  # direct mode on
    return image


class Window:
    def __init__(self, session, folder, program):
        self.session = session
        self.folder = folder
        self.process = session.start_program([program], cwd=folder)
        self.id = session.wait_for_window(WINDOW_TITLE, timeout=60)
        time.sleep(1.0)  # first paint
        geometry = session.xdotool("getwindowgeometry", "--shell", self.id)
        values = dict(item.split("=", 1) for item in geometry)
        self.x, self.y = int(values["X"]), int(values["Y"])

    def click(self, control, dx=None):
        left, top, width, height = control
        x = self.x + left + (dx if dx is not None else width // 2)
        y = self.y + top + height // 2
        self.session.xdotool("mousemove", "--sync", str(x), str(y), "click", "1")
        time.sleep(0.3)

    def keys(self, *names):
        for name in names:
            self.session.xdotool("key", "--clearmodifiers", name)
            time.sleep(0.1)

    def type(self, text):
        self.session.xdotool("type", "--delay", "80", text)
        time.sleep(0.2)

    def altgr(self, key):
        """AltGr as Windows sees it: Ctrl+Alt held with the key."""
        self.session.xdotool("key", "ctrl+alt+" + key)
        time.sleep(0.2)

    def screenshot(self, path):
        self.session.screenshot(path, self.id)

    def gone_within(self, seconds):
        return self.session.window_gone_within(WINDOW_TITLE, seconds)

    def ended_within(self, seconds):
        try:
            self.process.wait(seconds)
            return True
        except subprocess.TimeoutExpired:
            return False

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()


def dark_share(picture, control):
    """The share of dark pixels inside a control, its frame left out."""
    left, top, width, height = control
    inner = "%dx%d+%d+%d" % (width - 8, height - 8, left + 4, top + 4)
    out = subprocess.run(["convert", picture, "-crop", inner, "+repage", "-colorspace", "Gray",
                          "-threshold", "50%", "-format", "%[fx:1-mean]", "info:"],
                         stdout=subprocess.PIPE, check=True).stdout.decode()
    return float(out)


def texts_are_drawn(picture, what):
    filled, empty = dark_share(picture, SERV0), dark_share(picture, SERV2)
    return check(filled > empty + 0.03,
                 "%s: no text drawn in the first server's field (dark share %.3f, empty field %.3f)"
                 % (what, filled, empty))


def held_by_another_program(session, window, image, helpers):
    """Entries typed and not saved survive another program holding the image
    for longer than a few ticks of the watch, each way it can hold it; they
    are saved once it lets go."""
    window.click(SERV3)
    window.type("retido.exemplo")
    window.click(PORT3)
    window.type("7000")
    for how in (["--lock-first-byte"], []):
        holder = subprocess.Popen(
            [session.wine, os.path.join(helpers, "hold_file.exe")] + how + [windows_path(image)],
            env=session.environment(), stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        held = holder.stdout.readline().strip() == b"held"
        check(held, "the image could not be held %s" % (how or "unshared"))
        time.sleep(3.5)  # three ticks of the watch
        check(window.process.poll() is None and session.windows_named(WINDOW_TITLE),
              "the window ended while another program held its image %s" % (how or "unshared"))
        holder.stdin.close()
        holder.wait(30)
    if window.process.poll() is not None:
        return
    window.click(SAVE)
    session.wait_for_window(BOX_TITLE, timeout=15)
    window.keys("Return")
    session.wait_window_gone(BOX_TITLE, timeout=10)
    with open(image, "rb") as saved:
        data = saved.read()
    check(data[123:138] == b"retido.exemplo\x00" and data[182:187] == b"7000\x00",
          "server 4 typed while the image was held was not saved: %r, port %r"
          % (data[123:138], data[182:187]))


def main():
    program_folder, wine, work, helpers = sys.argv[1:5]
    screenshot_copy = sys.argv[5] if len(sys.argv) > 5 else None
    program = windows_path(os.path.join(program_folder, "brenvola.exe"))
    session = WineSession(wine, work)
    window = None
    try:
        session.start()
        # The shell's default action for .txt: a stand-in that records what
        # it was asked to open.
        request = os.path.join(session.work, "opened.txt")
        session.reg_default(r"HKLM\Software\Classes\.txt", "txtfile")
        session.reg_default(r"HKLM\Software\Classes\txtfile\shell\open\command",
                            r'C:\windows\system32\cmd.exe /c echo %%1>%s' % windows_path(request))

        card = os.path.join(session.work, "card")
        os.makedirs(card)
        image = os.path.join(card, "BRENVOLA.E2P")
        with open(image, "wb") as out:
            out.write(crafted_image())
        with open(os.path.join(card, "GPRSLOG.TXT"), "w") as log:
            log.write("log\r\n")

        # --- no Verdana on the system: the texts are still drawn ------------
        window = Window(session, card, program)
        shot = os.path.join(session.work, "without-verdana.png")
        window.screenshot(shot)
        texts_are_drawn(shot, "without Verdana")
        # Removing the image ends the program.
        os.remove(image)
        check(window.gone_within(WINDOW_GONE_BOUND),
              "the window stayed open after its image was removed")
        check(window.ended_within(10), "the program did not end after its window closed")
        window.kill()
        session.wait_idle(30)

        # --- Verdana replaced by DejaVu Sans, as in the test prefix ---------
        session.reg_add(r"HKCU\Software\Wine\Fonts\Replacements", "Verdana", "DejaVu Sans")
        with open(image, "wb") as out:
            out.write(crafted_image())
        window = Window(session, card, program)
        shot = os.path.join(session.work, "window.png")
        window.screenshot(shot)
        texts_are_drawn(shot, "with Verdana replaced")
        if screenshot_copy:
            window.screenshot(screenshot_copy)

        window.click(PORT1)
        window.type("7a1")  # the letter does not get in
        window.click(DNS)
        window.keys("ctrl+a", "BackSpace")
        window.type("1")
        window.altgr("d")  # inserts nothing in the address
        window.type("0.0.0.1")
        window.click(SERV1)
        window.type("ab/c")
        window.click(SAVE)
        box = session.wait_for_window(BOX_TITLE, timeout=15)
        window.keys("Return")
        session.wait_window_gone(BOX_TITLE, timeout=10)
        del box

        with open(image, "rb") as saved:
            data = saved.read()
        expected = (
            (0, b"gprs.exemplo.com.br\x00", "server 1, as loaded"),
            (41, b"ab/c\x00", "server 2, typed"),
            (164, b"9000\x00", "port 1, as loaded"),
            (170, b"71\x00", "port 2, the letter refused"),
            (188, b"10.0.0.1\x00", "DNS, Ctrl+Alt refused"),
            (257, b"\x00\x19", "keep-alive, as loaded"),
            (261, b"\x01\x00\x01", "relay and inputs, as loaded"),
            (721, b"\x31", "direct mode, as loaded"),
        )
        check(len(data) == 2048, "the saved image has %d bytes" % len(data))
        for address, want, what in expected:
            got = data[address:address + len(want)]
            check(got == want, "%s at %d: %r, expected %r" % (what, address, got, want))

        held_by_another_program(session, window, image, helpers)

        # "Ver Log": the shell is asked to open the log beside the image.
        window.click(VIEW_LOG)
        asked = ""
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline and not asked:
            if os.path.exists(request):
                with open(request, "rb") as out:
                    asked = out.read().decode(errors="replace").strip().strip('"')
            time.sleep(0.2)
        check(asked.lower() == windows_path(os.path.join(card, "GPRSLOG.TXT")).lower(),
              "the shell was asked to open %r" % asked)
        check(window.process.poll() is None, "the window ended after Ver Log")

        # Removing it again, timed.
        started = time.monotonic()
        os.remove(image)
        gone = window.gone_within(WINDOW_GONE_BOUND + 1)
        took = time.monotonic() - started
        print("the window closed %.1f s after its image was removed" % took)
        check(gone and took < WINDOW_GONE_BOUND, "the window closed %.1f s after its image was removed"
              % took if gone else "the window did not close after its image was removed")
        check(window.ended_within(10), "the program did not end after its window closed")
    finally:
        if window:
            window.kill()
        session.stop()
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("the window works on Wine's display driver")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""brenvola-series.exe on Qt's windows platform plugin, under Wine on an Xvfb
of its own, with two cards in removable drives E: and F: (folders the
prefix maps as removable drives, with a volume label and serial number):
  - the profile is opened through "Abrir perfil…" (Alt+A) and the system's
    open dialog, the path typed as a user types it;
  - "Gravar em todos" (Alt+T) writes both cards, the erased one and the one
    without an image, and nothing else: no other drive gets an image;
  - the bytes on each card are those brenvola-image set --profile of the
    Linux build writes of the same profile on the same starting image;
  - the record is in the user's documents folder, Brenvola\\gravacoes.jsonl:
    one line per card, with its drive, label and serial number, the profile's
    name and SHA-256, "written", and no secret; "Abrir registro" (Alt+R)
    opens it in the system's Notepad, as no program takes .jsonl;
  - with "Gravar automaticamente os cartões inseridos" on, a card without an
    image inserted in G: while the window runs (a drive defined through
    Wine's mount manager, as a reader's card appears) gets its row and is
    written; with it off again, another card, one with values of its own,
    swapped in behind G: is shown as itself (never with the first card's
    "gravado e conferido") and kept as it was, whether its label and serial
    differ or not; once G: is removed its row goes.
    The rows are read off the screen (tesseract).
  - the window's boxes speak Portuguese, each button saying its action with a
    mnemonic (the box copied with Ctrl+C, as Qt gives it on Windows).

    series_on_wine.py PROGRAM_FOLDER WINE WORK_FOLDER LINUX_IMAGE_PROGRAM HELPERS [SCREENSHOT.png]

PROGRAM_FOLDER holds brenvola-series.exe with the Qt DLLs and plugins beside
it, as the installer lays them out; HELPERS holds define_drive.exe (built
with the tests)."""

import glob
import hashlib
import json
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from wine_session import WineSession, check, failures, wait_until, windows_path  # noqa: E402

WINDOW_TITLE = "^Brenvola: grava"
OPEN_DIALOG_TITLE = "^Abrir perfil$"
PROFILE = (b'{"Serv0": "gprs.cliente.com.br", "Port0": "9000", "Apn": "zap.vivo.com.br",\n'
           b' "Senha": "s3gredo", "Pgm": "Reten\xc3\xa7\xc3\xa3o", "Mode": true}\n')
CARDS = {
    # drive: (starting image or None, label, serial)
    "e": (b"\xff" * 2048, "CARTAO_E", "1a2b3c4d"),
    "f": (None, "CARTAO_F", "5e6f7a8b"),
}
# The state each of those cards is shown in before the write, as read off the
# screen: a row is there when its label or its state is read (a label's "_"
# beside another pane's line is not always read).
SHOWN_STATES = {"e": "APAGADA", "f": "SEM IMAGEM"}
# The cards put in G: while the window runs, as (label, serial): each time
# one without an image, written, then one with another customer's values
# (labels that read well off the screen and are no word of the window's).
SWAPS = [
    (("PRIMEIRO", "0a1b2c3d"), ("SEGUNDO", "4e5f6a7b")),
    (("TERCEIRO", "7c8d9e0f"), ("TERCEIRO", "7c8d9e0f")),
]
OTHER_PROFILE = PROFILE.replace(b"gprs.cliente.com.br", b"outro.cliente.com.br")
# What the window says, as read off the screen (upper case, letters only),
# of a card written and verified, and of one with another server.
WRITTEN_WORD = "CONFERIDO"
OTHER_STATE_WORD = "DIFERE"
# Seconds within which a card inserted or removed shows in the rows: the
# list looks every second, Wine's mount manager answers at once, and a
# reading of the screen takes a few seconds.
ROWS_BOUND = 30


def label_card(folder, label, serial):
    """The volume label and serial number where Wine reads them for a drive
    that is a folder."""
    with open(os.path.join(folder, ".windows-label"), "w") as out:
        out.write(label + "\n")
    with open(os.path.join(folder, ".windows-serial"), "w") as out:
        out.write(serial + "\n")


def removable_drive(session, letter, folder, label, serial):
    """A folder as removable drive LETTER: before the window starts."""
    label_card(folder, label, serial)
    os.symlink(folder, os.path.join(session.prefix, "dosdevices", letter + ":"))
    session.run(["reg", "add", r"HKLM\Software\Wine\Drives", "/v", letter + ":", "/t", "REG_SZ",
                 "/d", "floppy", "/f"])


def expected_image(linux_program, work, start, profile_name="perfil.json"):
    """What brenvola-image set --profile of the Linux build writes."""
    folder = os.path.join(work, "expected")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    image = os.path.join(folder, "BRENVOLA.E2P")
    if start is not None:
        with open(image, "wb") as out:
            out.write(start)
    profile = os.path.join(work, profile_name)
    subprocess.run([linux_program, "set", "--profile", profile, "--create", image], check=True)
    with open(image, "rb") as written:
        return written.read()


def copied_box(session, title):
    """The texts of the window's message box titled title, as Ctrl+C copies
    them (title, text, buttons); None when no such box came."""
    try:
        box = session.wait_for_window(title, timeout=30)
    except AssertionError:
        return None
    time.sleep(1.0)
    session.xdotool("windowfocus", "--sync", box, check=False)
    session.xdotool("key", "--clearmodifiers", "ctrl+c")
    time.sleep(0.5)
    helper = os.path.join(os.environ.get("BRENVOLA_WINE_HELPERS", ""), "read_clipboard.exe")
    done = session.run([helper], check=False)
    return done.stdout.decode("utf-8", errors="replace") if done.returncode == 0 else ""


def record_opened_by_notepad(session, window, helpers):
    """ "Abrir registro" (Alt+R) once there is a record: a fresh prefix has
    no program for .jsonl, so the system's Notepad opens it."""
    session.xdotool("windowfocus", "--sync", window, check=False)
    session.xdotool("key", "--clearmodifiers", "alt+r")
    try:
        notepad = session.wait_for_window("gravacoes", timeout=60)
    except AssertionError:
        notepad = None
    if not check(notepad is not None, "Abrir registro: no Notepad window with the record"):
        return
    # Closed as a user closes it, so that the series window is in front again.
    time.sleep(1.0)
    session.xdotool("windowfocus", "--sync", notepad, check=False)
    session.xdotool("key", "--clearmodifiers", "alt+F4")
    check(session.window_gone_within("gravacoes", 30), "Notepad stayed open")
    # The series window in front again before its next key.
    def in_front():
        session.xdotool("windowfocus", "--sync", window, check=False)
        time.sleep(0.3)
        return session.foreground(helpers).startswith("Brenvola: grava")

    check(wait_until(in_front), "the series window is not in front after Notepad: %r"
          % session.foreground(helpers))


def record_box_in_portuguese(session, window):
    """ "Abrir registro" (Alt+R) before any write: a box in Portuguese whose
    one button, "&Fechar", closes it by its mnemonic."""
    session.xdotool("windowfocus", "--sync", window, check=False)
    session.xdotool("key", "--clearmodifiers", "alt+r")
    said = copied_box(session, "^Brenvola$")
    check(said is not None, "Abrir registro showed no box before any write")
    check(said is None or ("Ainda não há registro" in said and "&Fechar" in said
                           and "OK" not in said),
          "the record's box is not Portuguese with a button saying its action: %r" % said)
    session.xdotool("key", "--clearmodifiers", "alt+f")
    check(session.window_gone_within("^Brenvola$", 10), "Alt+F did not close the box")


def read_file(path):
    try:
        with open(path, "rb") as data:
            return data.read()
    except OSError:
        return None


def define_drive(session, helpers, letter, folder=None):
    """Drive LETTER: on folder through Wine's mount manager, or removed."""
    session.run([windows_path(os.path.join(helpers, "define_drive.exe")), letter,
                 folder if folder else "--remove"])


def lines_until(session, window, wanted):
    """The window's lines once wanted(lines) holds, or the last ones read
    within ROWS_BOUND seconds."""
    lines = []

    def ready():
        lines[:] = session.window_lines(window)
        return wanted(lines)

    wait_until(ready, ROWS_BOUND, step=0.5)
    return lines


def row_of(lines, label):
    """The line of the card with that label, or None."""
    return next((line for line in lines if label in line), None)


def card_folder(work, name, label, serial, image=None):
    """A card's folder, with its volume label and serial and, unless image
    is None, its BRENVOLA.E2P."""
    folder = os.path.join(work, name)
    os.makedirs(folder)
    label_card(folder, label, serial)
    if image is not None:
        with open(os.path.join(folder, "BRENVOLA.E2P"), "wb") as out:
            out.write(image)
    return folder


def automatic_writes(session, window):
    """Ticks or clears "Gravar automaticamente os cartões inseridos"."""
    session.xdotool("windowfocus", "--sync", window, check=False)
    session.xdotool("key", "--clearmodifiers", "alt+u")


def card_inserted_and_written(session, window, helpers, folder, label, expected):
    """A card without an image inserted in G: while the window runs, the
    automatic writes on: written, and its row says so."""
    automatic_writes(session, window)
    define_drive(session, helpers, "g", folder)
    image = os.path.join(folder, "BRENVOLA.E2P")
    wait_until(lambda: read_file(image) == expected, ROWS_BOUND)
    check(read_file(image) == expected, "%s inserted in G: was not written" % label)
    lines = lines_until(session, window, lambda lines: WRITTEN_WORD in (row_of(lines, label) or ""))
    row = row_of(lines, label)
    if check(row is not None, "no row for %s inserted in G:; the window reads %s" % (label, lines)):
        check(WRITTEN_WORD in row, "%s written, but its row reads %r" % (label, row))
    automatic_writes(session, window)


def card_swapped_in(session, window, helpers, folder, label, before, theirs):
    """Another customer's card put in G: in place of the written one (before),
    the automatic writes off, so that no new result can hide an old one: the
    row shows its state (another server) and no result of the card before
    it, and the card keeps its values."""
    define_drive(session, helpers, "g", folder)
    lines = lines_until(session, window, lambda lines: OTHER_STATE_WORD in (
        row_of(lines, label) or ""))
    row = row_of(lines, label)
    if check(row is not None and OTHER_STATE_WORD in row,
             "%s swapped into G: is not shown with its own values: %s" % (label, lines)):
        check(WRITTEN_WORD not in row,
              "%s swapped into G: is shown as written and verified: %r" % (label, row))
    if label != before:
        check(row_of(lines, before) is None, "%s taken out of G: is still shown: %s" % (
            before, lines))
    time.sleep(2.0)  # a write would have started by now
    check(read_file(os.path.join(folder, "BRENVOLA.E2P")) == theirs,
          "%s swapped into G: was written over" % label)


def card_removed(session, window, helpers, label):
    define_drive(session, helpers, "g")
    lines = lines_until(session, window, lambda lines: "RESULTADO" in " ".join(lines) and
                        row_of(lines, label) is None)
    check("RESULTADO" in " ".join(lines), "the rows were not read off the screen: %s" % lines)
    check(row_of(lines, label) is None, "G: removed, %s is still shown: %s" % (label, lines))


def cards_inserted_swapped_and_removed(session, window, work, helpers, linux_program, expected):
    """G: inserted, swapped and removed while the window runs: once for a
    card swapped for one with another label and serial, once for one that
    has the same (cards formatted alike, or copied)."""
    with open(os.path.join(work, "outro.json"), "wb") as out:
        out.write(OTHER_PROFILE)
    theirs = expected_image(linux_program, work, b"\xff" * 2048, "outro.json")
    for number, (written, swapped) in enumerate(SWAPS):
        first = card_folder(work, "card-g-%d" % number, *written)
        card_inserted_and_written(session, window, helpers, first, written[0], expected)
        second = card_folder(work, "card-g-%d-swapped" % number, *swapped, theirs)
        card_swapped_in(session, window, helpers, second, swapped[0], written[0], theirs)
        card_removed(session, window, helpers, swapped[0])


def main():
    program_folder, wine, work, linux_program, helpers = sys.argv[1:6]
    screenshot_copy = sys.argv[6] if len(sys.argv) > 6 else None
    # The prefix's documents folder is a link to the home folder: a home of
    # the test's own, so that the record lands there and nowhere else.
    home = os.path.abspath(work) + "-home"
    shutil.rmtree(home, ignore_errors=True)
    os.makedirs(home)
    os.environ["HOME"] = home
    session = WineSession(wine, work)
    process = None
    try:
        session.start()
        with open(os.path.join(work, "perfil.json"), "wb") as out:
            out.write(PROFILE)
        expected = {letter: expected_image(linux_program, work, start)
                    for letter, (start, _, _) in CARDS.items()}
        for letter, (start, label, serial) in CARDS.items():
            folder = os.path.join(work, "card-" + letter)
            os.makedirs(folder)
            if start is not None:
                with open(os.path.join(folder, "BRENVOLA.E2P"), "wb") as out:
                    out.write(start)
            removable_drive(session, letter, folder, label, serial)
        session.wait_idle()

        process = session.start_program(
            [windows_path(os.path.join(program_folder, "brenvola-series.exe"))], cwd=work)
        window = session.wait_for_window(WINDOW_TITLE, timeout=60)
        time.sleep(2.0)  # first paint, and the first look at the drives
        record_box_in_portuguese(session, window)
        session.xdotool("windowfocus", "--sync", window, check=False)
        session.xdotool("key", "--clearmodifiers", "alt+a")
        dialog = session.wait_for_window(OPEN_DIALOG_TITLE, timeout=30)
        time.sleep(1.0)
        session.xdotool("windowfocus", "--sync", dialog, check=False)
        session.xdotool("type", "--delay", "40", windows_path(os.path.join(work, "perfil.json")))
        session.xdotool("key", "Return")
        check(session.window_gone_within(OPEN_DIALOG_TITLE, 15), "the open dialog stayed open")
        # Both cards' rows there, as the user sees them, before the press
        # (read off the screen, a label's "_" is a space).
        def rows_shown(lines):
            return all(row_of(lines, CARDS[letter][1].replace("_", " "))
                       or row_of(lines, SHOWN_STATES[letter]) for letter in CARDS)

        lines = lines_until(session, window, rows_shown)
        check(rows_shown(lines), "the cards' rows are not shown: %s" % lines)
        session.xdotool("windowfocus", "--sync", window, check=False)
        session.xdotool("key", "--clearmodifiers", "alt+t")

        images = {letter: os.path.join(work, "card-" + letter, "BRENVOLA.E2P") for letter in CARDS}
        wait_until(lambda: all(read_file(images[letter]) == expected[letter] for letter in CARDS))
        for letter in CARDS:
            written = read_file(images[letter])
            check(written == expected[letter],
                  "%s: holds %s bytes, not what brenvola-image set writes" % (
                      letter.upper() + ":", "no" if written is None else len(written)))
        # The record's lines follow the read-backs, when the machine lets them.
        pattern = os.path.join(session.prefix, "drive_c", "users", "*", "Documents", "Brenvola",
                               "gravacoes.jsonl")
        wait_until(lambda: any((read_file(found) or b"").count(b"\n") >= len(CARDS)
                               for found in glob.glob(pattern)))
        if screenshot_copy:
            session.screenshot(screenshot_copy, window)

        # Only the removable drives: no image on the system drive.
        check(not os.path.exists(os.path.join(session.prefix, "drive_c", "BRENVOLA.E2P")),
              "an image was written on C:")
        records = glob.glob(pattern)
        records = [os.path.realpath(record) for record in records]
        check(all(record.startswith(home + os.sep) for record in records),
              "the record is outside the test's home: %s" % records)
        if check(len(records) == 1, "no record in the documents folder: %s" % records):
            with open(records[0], "rb") as record:
                text = record.read()
            check(b"s3gredo" not in text, "the record holds the password")
            lines = [json.loads(line) for line in text.decode("utf-8").splitlines()]
            by_image = {line.get("image"): line for line in lines}
            check(len(lines) == 2, "the record has %d lines, not 2" % len(lines))
            sha = hashlib.sha256(PROFILE).hexdigest()
            for letter, (_, label, serial) in CARDS.items():
                line = by_image.get(letter.upper() + ":\\BRENVOLA.E2P")
                if not check(line is not None, "no record line for %s:" % letter.upper()):
                    continue
                check(line.get("result") == "written", "%s: result %s" % (letter, line.get("result")))
                check(line.get("label") == label, "%s: label %s" % (letter, line.get("label")))
                check(line.get("serial", "").replace("-", "").lower() == serial,
                      "%s: serial %s" % (letter, line.get("serial")))
                check(line.get("profile") == "perfil.json" and line.get("profileSha256") == sha,
                      "%s: profile %s %s" % (letter, line.get("profile"), line.get("profileSha256")))
        record_opened_by_notepad(session, window, helpers)
        cards_inserted_swapped_and_removed(session, window, work, helpers, linux_program,
                                           expected["f"])
        # Closed as a user closes it: Alt+F4 on the window.
        session.xdotool("windowfocus", "--sync", window, check=False)
        session.xdotool("key", "--clearmodifiers", "alt+F4")
        try:
            check(process.wait(30) == 0, "brenvola-series ended with %s" % process.returncode)
        except subprocess.TimeoutExpired:
            check(False, "brenvola-series did not end when its window was closed")
    finally:
        if process is not None and process.poll() is None:
            process.kill()
        session.stop()
        shutil.rmtree(home, ignore_errors=True)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("series window on Wine ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())

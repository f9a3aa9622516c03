#!/usr/bin/env python3
"""The Windows installer in a fresh Wine prefix: a silent install puts exactly
the program's files in the user's programs folder and registers the .E2P type
for the user, with no Start-menu entry; the command registered for the type
starts the window in the card's folder; the launcher refuses what is not an
existing file; a silent uninstall leaves no file and no registry key behind.

    installer_on_wine.py INSTALLER WINE WORK_FOLDER OBJDUMP

Wine's shell does not merge HKCU\\Software\\Classes into HKCR as Windows
does, so the association is tested by running the command registered under
the user's key, with the card's path for %1."""

import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from wine_session import WineSession, check, failures, windows_path  # noqa: E402

WINDOW_TITLE = "Configurador Gprs Ostrevin"
CLASSES = r"HKCU\Software\Classes"
UNINSTALL = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brenvola"
# Everything the installer puts down, besides Qt's licence texts.
EXPECTED_FILES = {
    "brenvola.exe", "brenvola-open.exe", "brenvola-image.exe", "brenvola-image.txt",
    "README.txt", "LICENSE.txt", "uninstall.exe",
    "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll",
    "platforms/qwindows.dll", "styles/qwindowsvistastyle.dll",
}
WINDOWS_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "advapi32.dll", "ole32.dll",
    "oleaut32.dll", "comdlg32.dll", "ws2_32.dll", "msvcrt.dll", "imm32.dll", "winmm.dll",
    "dwmapi.dll", "uxtheme.dll", "shlwapi.dll", "version.lib", "version.dll", "netapi32.dll",
    "userenv.dll", "mpr.dll", "setupapi.dll", "d3d9.dll", "dxgi.dll", "d3d11.dll", "dwrite.dll",
    "d2d1.dll", "comctl32.dll", "wtsapi32.dll", "authz.dll", "ntdll.dll", "crypt32.dll",
    "secur32.dll", "bcrypt.dll", "iphlpapi.dll", "winspool.drv", "opengl32.dll", "shcore.dll",
}

def files_under(folder):
    found = set()
    for root, _, names in os.walk(folder):
        for name in names:
            found.add(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/"))
    return found


def images_under(folder):
    return {path for path in files_under(folder) if path.lower().endswith("brenvola.e2p")}


def erased_image(path):
    with open(path, "wb") as image:
        image.write(b"\xff" * 2048)


def split_command(command):
    """A registered command line cut into its arguments (quotes, no escapes)."""
    arguments, current, quoted, started = [], "", False, False
    for character in command:
        if character == '"':
            quoted = not quoted
            started = True
        elif character == " " and not quoted:
            if started:
                arguments.append(current)
            current, started = "", False
        else:
            current += character
            started = True
    if started:
        arguments.append(current)
    return arguments


def wait_for(condition, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return condition()


def main():
    installer, wine, work, objdump = sys.argv[1:5]
    session = WineSession(wine, work)
    try:
        session.start()
        drive_c = os.path.join(session.prefix, "drive_c")
        user = os.environ.get("USER") or "root"
        user_folder = os.path.join(drive_c, "users", user)
        if not os.path.isdir(user_folder):
            user_folder = os.path.join(drive_c, "users", os.listdir(os.path.join(drive_c, "users"))[0])
        folder = os.path.join(user_folder, "AppData", "Local", "Programs", "Brenvola")
        start_menus = [os.path.join(user_folder, "AppData", "Roaming", "Microsoft", "Windows",
                                    "Start Menu"),
                       os.path.join(drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu")]
        # The user's Desktop may be a link to the machine's home folder, which
        # other programs change: only shortcuts named after us count there.
        desktop = os.path.join(user_folder, "Desktop")

        # --- silent install -------------------------------------------------
        session.run([installer, "/S"], timeout=120)
        session.wait_idle()
        installed = files_under(folder)
        licences = {f for f in installed if f.startswith("licenses/Qt/")}
        check(installed - licences == EXPECTED_FILES,
              "installed files: %s, expected %s" % (sorted(installed - licences),
                                                      sorted(EXPECTED_FILES)))
        check("licenses/Qt/LGPL-3.0-only.txt" in licences, "Qt's LGPL text is not installed")
        for menu in start_menus:
            ours = {f for f in files_under(menu) if "brenvola" in f.lower()}
            check(not ours, "the installer put %s into %s" % (sorted(ours), menu))
        ours = [f for f in (os.listdir(desktop) if os.path.isdir(desktop) else [])
                if f.lower().endswith(".lnk") and "brenvola" in f.lower()]
        check(not ours, "the installer put %s on the desktop" % ours)

        # Every DLL a program or plugin needs is Windows' own or installed.
        own = {os.path.basename(f).lower() for f in installed if f.endswith(".dll")}
        dumps = {}
        for name in sorted(installed):
            if not name.endswith((".exe", ".dll")):
                continue
            dump = dumps[name] = subprocess.run([objdump, "-p", os.path.join(folder, name)],
                                                stdout=subprocess.PIPE, check=True).stdout.decode()
            needed = {line.split(":", 1)[1].strip().lower()
                      for line in dump.splitlines() if "DLL Name:" in line}
            missing = needed - own - WINDOWS_DLLS
            missing = {d for d in missing if not d.startswith("api-ms-win-")}
            check(not missing, "%s needs DLLs that are neither Windows' nor installed: %s"
                  % (name, sorted(missing)))

        # The two programs are GUI programs with icon, version and manifest.
        for name in ("brenvola.exe", "brenvola-open.exe"):
            path = os.path.join(folder, name)
            check("(Windows GUI)" in dumps.get(name, ""), name + " is not a GUI-subsystem program")
            listed = subprocess.run(["wrestool", "-l", path], stdout=subprocess.PIPE,
                                    check=True).stdout.decode()
            for kind in ("group_icon", "version"):
                check("type=" + kind in listed, "%s has no %s resource" % (name, kind))
            manifest = subprocess.run(["wrestool", "-x", "--raw", "-t", "24", path],
                                      stdout=subprocess.PIPE, check=True).stdout.decode()
            for setting in ("PerMonitorV2", "<activeCodePage", ">UTF-8<", "<longPathAware",
                            ">true</longPathAware>"):
                check(setting in manifest, "%s: the manifest lacks %s" % (name, setting))

        # --- the association, for the current user ---------------------------
        progid = session.reg_query(CLASSES + r"\.e2p")
        check(progid == "Brenvola.Image", ".e2p is registered as %r" % progid)
        command = session.reg_query(CLASSES + r"\Brenvola.Image\shell\open\command")
        icon = session.reg_query(CLASSES + r"\Brenvola.Image\DefaultIcon")
        program_folder = "C:\\users\\%s\\AppData\\Local\\Programs\\Brenvola" % os.path.basename(
            user_folder)
        check(command == '"%s\\brenvola-open.exe" "%%1"' % program_folder,
              "the open command is %r" % command)
        check(icon == '"%s\\brenvola.exe",0' % program_folder, "the type's icon is %r" % icon)
        check(session.reg_query(UNINSTALL, "QuietUninstallString") is not None,
              "no entry in the installed programs")

        # --- opening a card's image runs the window in the card's folder ----
        card = os.path.join(session.work, "card")
        os.makedirs(card)
        image = os.path.join(card, "BRENVOLA.E2P")
        erased_image(image)
        images_before = images_under(drive_c) | images_under(session.work)
        arguments = [a.replace("%1", windows_path(image)) for a in split_command(command or "")]
        opener = session.start_program(arguments, cwd=drive_c)
        check(opener.wait(60) == 0, "brenvola-open ended with status %s" % opener.returncode)
        session.wait_for_window(WINDOW_TITLE, timeout=60)
        check(images_under(drive_c) | images_under(session.work) == images_before,
              "the window made an image outside the card's folder")
        # The window watches the image of its working folder: it ends once
        # the card's image goes.
        os.remove(image)
        session.wait_window_gone(WINDOW_TITLE, timeout=10)
        session.wait_idle(timeout=30)
        check(not os.path.exists(image), "the window made a new image after the old one went")

        # --- the launcher refuses what is not an existing file ---------------
        for name, target in (("a missing file", os.path.join(card, "NONE.E2P")),
                             ("a folder", card)):
            refused = session.start_program(
                [os.path.join(folder, "brenvola-open.exe"), windows_path(target)],
                WINEDEBUG="+msgbox")
            box = session.wait_for_window("^Brenvola$", timeout=30)
            session.xdotool("windowfocus", "--sync", box, check=False)
            session.xdotool("key", "--window", box, "Return", check=False)
            try:
                status = refused.wait(20)
            except subprocess.TimeoutExpired:
                refused.kill()
                status = None
            said = refused.stderr.read().decode(errors="replace")
            check(status == 1, "brenvola-open on %s: status %s" % (name, status))
            check("it is not an existing file" in said,
                  "brenvola-open on %s said: %s" % (name, said.strip()[-300:]))
            check(not session.windows_named(WINDOW_TITLE), "the window started for " + name)
        session.wait_idle(timeout=30)

        # --- silent uninstall ------------------------------------------------
        session.run([os.path.join(folder, "uninstall.exe"), "/S"], timeout=120)
        session.wait_idle()
        check(wait_for(lambda: not os.path.exists(folder), 10),
              "left behind: %s" % sorted(files_under(folder)))
        for key in (CLASSES + r"\.e2p", CLASSES + r"\Brenvola.Image"):
            check(session.run(["reg", "query", key], check=False).returncode != 0,
                  key + " is still there")
        check(session.run(["reg", "query", UNINSTALL], check=False).returncode != 0,
              "the entry in the installed programs is still there")
    finally:
        session.stop()
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("installer ok: %s (%d bytes)" % (os.path.basename(installer), os.path.getsize(installer)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The Windows installer in a fresh Wine prefix, tried as a Windows user would:

  - interactively, in Brazilian Portuguese, over another program's .e2p type
    for this user: that program keeps the type, Brenvola is added under
    "Open with", the last page says how to open a card and that the type
    stayed with the other program; the documented silent uninstall
    (QuietUninstallString) returns only once every file is gone, and leaves
    the other program's type as it was;
  - silently, over a type another program registered for the machine: the
    type is left to it; the uninstaller's pages are Portuguese;
  - silently on a machine with no .e2p: exactly the program's files, with
    Qt's licences, MinGW-w64's (winpthreads') notice and a README naming Qt's
    exact source and configure options, in the user's programs folder; a
    Start entry "Brenvola"; the .E2P type for the user, described in
    Portuguese; a programs-list entry with its size; each program narrows
    its DLL search first; the command registered for the type starts the
    window in the card's folder; the launcher refuses, saying why in
    Portuguese and without starting the window, a file that is not the
    folder's BRENVOLA.E2P, a missing file, a folder, a read-only image, an
    image held by another program and an image in the program's own folder;
    the series window's Start entry given a profile (as a file dropped on it)
    opens the window with that profile, which "Gravar em todos" writes onto
    the card in a removable drive;
    the Start entry's launcher asks for a card's BRENVOLA.E2P starting at the
    removable drive and starts the window there, and on a card without one
    asks before the window makes an erased image; a second open of a card
    whose window is open finds that window, brings it to the front and
    starts no second one; a second open while the first one's refusal is
    shown starts the window once the file is mended; a second card's window
    shows beside the first; a folder path too long for a working folder is
    refused; a running brenvola-image stops a silent reinstall or uninstall;
    the silent uninstall, started inside the program's folder, leaves no
    file, Start entry, registry key or temporary file behind;
  - an upgrade's last page says what a double-click really opens (our type
    over the machine's, Explorer's own choice over ours), naming programs by
    their description; the programs are described in Portuguese (0x416);
  - an install into another folder removes the first installation; a silent
    uninstall without uninstall.dat shows no box and says why; a type whose
    program is gone is taken and not given back to it; the PATH option adds
    the folder of brenvola-image.exe alone and the uninstall takes out
    exactly that.

    installer_on_wine.py INSTALLER WINE WORK_FOLDER OBJDUMP HELPERS QT_SCRIPT

HELPERS holds read_dialog.exe and hold_file.exe (built with the tests);
QT_SCRIPT is the script that builds Qt for Windows, whose configure options
the README must name. Dialogs are read with read_dialog.exe, which prints the
texts of a dialog's controls and presses its default button.

Wine's shell does not merge HKCU\\Software\\Classes into HKCR as Windows
does, so the association is tested by running the command registered under
the user's key, with the card's path for %1."""

import hashlib
import os
import re
import stat
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from wine_session import WineSession, check, failures, wait_until, windows_path  # noqa: E402

WINDOW_TITLE = "Configurador Gprs Ostrevin"
CLASSES = r"HKCU\Software\Classes"
MACHINE_CLASSES = r"HKLM\Software\Classes"
UNINSTALL = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Brenvola"
PROGID = "Brenvola.Image"
OTHER_PROGID = "GravadorEeprom.Imagem"
OTHER_PROGRAM = "Gravador de EEPROM"
FILE_EXTS = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\FileExts"
TYPE_DESCRIPTION = "Imagem de configuração do comunicador GPRS"
OPEN_DIALOG_TITLE = "Brenvola: abrir o BRENVOLA.E2P de um cartão"
QT_SOURCE = "6.4.2+dfsg-10"
# Everything the installer puts down, besides Qt's licence texts.
EXPECTED_FILES = {
    "brenvola.exe", "brenvola-series.exe", "brenvola-open.exe",
    "linha-de-comando/brenvola-image.exe",
    "brenvola-image.txt",
    "README.txt", "LICENSE.txt", "uninstall.exe", "uninstall.dat",
    "licenses/MinGW-w64/copyright.txt",
    "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll",
    "platforms/qwindows.dll", "styles/qwindowsvistastyle.dll",
    "translations/qtbase_pt_BR.qm",
}
PROGRAMS = ("brenvola.exe", "brenvola-series.exe", "brenvola-open.exe",
            "linha-de-comando/brenvola-image.exe",
            "uninstall.exe")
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


def configure_options(script):
    """The options the Qt script passes to Qt's configure: its -D options and
    the features it turns off."""
    text = open(script, encoding="utf-8").read()
    options = set(re.findall(r"^\s*(-D[A-Z_a-z]+=[^\s\\\"]*)", text, re.M))
    options |= {o for line in re.findall(r"^\s*(-D[^\n\\]*)\\?$", text, re.M)
                for o in line.split() if o.startswith("-D") and "$" not in o}
    features = re.search(r"features_off=\(([^)]*)\)", text, re.S)
    names = re.sub(r"#[^\n]*", "", features.group(1)).split() if features else []
    options |= {"-DFEATURE_%s=OFF" % f for f in names}
    # Paths of the build machine ("$toolchain", "$staging") are not options.
    return {o for o in options if not o.endswith("=")}


class Installation:
    """The user's paths in the prefix and the helpers that read what is shown."""

    def __init__(self, session, helpers):
        self.session = session
        self.helpers = helpers
        drive_c = self.drive_c = os.path.join(session.prefix, "drive_c")
        user = os.environ.get("USER") or "root"
        self.user_folder = os.path.join(drive_c, "users", user)
        if not os.path.isdir(self.user_folder):
            self.user_folder = os.path.join(drive_c, "users",
                                            os.listdir(os.path.join(drive_c, "users"))[0])
        self.folder = os.path.join(self.user_folder, "AppData", "Local", "Programs", "Brenvola")
        self.windows_folder = "C:\\users\\%s\\AppData\\Local\\Programs\\Brenvola" % (
            os.path.basename(self.user_folder))
        self.start_menus = [
            os.path.join(self.user_folder, "AppData", "Roaming", "Microsoft", "Windows",
                         "Start Menu"),
            os.path.join(drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu")]
        self.start_entry = os.path.join(self.start_menus[0], "Programs", "Brenvola.lnk")
        self.series_entry = os.path.join(self.start_menus[0], "Programs",
                                         "Brenvola – gravação em série.lnk")

    def read_dialog(self, title, seconds=30, text=None):
        """The texts of the dialog, after pressing its default button; None
        when no such dialog came."""
        arguments = [os.path.join(self.helpers, "read_dialog.exe"), title,
                     str(seconds)] + ([text] if text else [])
        done = self.session.run(arguments, timeout=seconds + 60, check=False)
        return done.stdout.decode("utf-8", errors="replace") if done.returncode == 0 else None

    def ended(self, process, what, seconds=60):
        """Whether a program ended in time; if not, every program in the
        prefix is ended, so that the checks after it still run."""
        try:
            process.wait(seconds)
            return True
        except subprocess.TimeoutExpired:
            check(False, "%s did not end" % what)
            subprocess.run([self.session.wineserver, "--kill"], env=self.session.environment())
            process.wait(30)
            return False

    def idle(self, what):
        """Waits until every program in the prefix has ended; a program left
        waiting for an answer is a failure, and is ended."""
        try:
            self.session.wait_idle(timeout=60)
        except subprocess.TimeoutExpired:
            check(False, "a program was still running after %s" % what)
            subprocess.run([self.session.wineserver, "--kill"], env=self.session.environment())

    def our_start_entries(self):
        return {os.path.join(menu, f) for menu in self.start_menus
                for f in files_under(menu) if "brenvola" in f.lower()}

    def temporary_folder(self):
        """The user's temporary folder (%TEMP%) on this machine's side."""
        temp = self.session.run(["cmd", "/c", "echo", "%TEMP%"]).stdout.decode().strip()
        return os.path.join(self.drive_c, *temp.split("\\")[1:])

    def temporary_files(self):
        """The names in the user's temporary folder."""
        folder = self.temporary_folder()
        return set(os.listdir(folder)) if os.path.isdir(folder) else set()

    def uninstall_quietly(self, cwd=None):
        """The documented silent uninstall (started in cwd, as Explorer does
        in the folder it shows): what it returned with and what was left the
        moment it returned; what it left in the temporary folder once every
        program it started has ended."""
        temporary_before = self.temporary_files()
        quiet = self.session.reg_query(UNINSTALL, "QuietUninstallString")
        done = self.session.run(split_command(quiet or ""), timeout=120, check=False, cwd=cwd)
        left = files_under(self.folder) if os.path.exists(self.folder) else None
        check(done.returncode == 0, "the silent uninstall ended with status %d, saying %r" % (
            done.returncode, (done.stdout + done.stderr).decode("utf-8", errors="replace")))
        check(left is None, "when the silent uninstall returned, left behind: %s"
              % (sorted(left) if left is not None else ""))
        check(not self.our_start_entries(), "Start entries left: %s" % self.our_start_entries())
        check(self.session.reg_query(CLASSES + "\\" + PROGID) is None
              and self.session.run(["reg", "query", CLASSES + "\\" + PROGID],
                                   check=False).returncode != 0,
              "the ProgID %s is still there" % PROGID)
        check(self.session.run(["reg", "query", UNINSTALL], check=False).returncode != 0,
              "the entry in the installed programs is still there")
        self.session.wait_idle()
        left_behind = self.temporary_files() - temporary_before
        check(not left_behind, "the uninstall left in the temporary folder: %s"
              % {name: os.path.getsize(os.path.join(self.temporary_folder(), name))
                 for name in left_behind})


def default_text(session, key):
    """A key's default value exactly as stored (reg query prints it in an
    8-bit code page, which loses accented letters); None when there is none."""
    exported = os.path.join(session.work, "exported.reg")
    if session.run(["reg", "export", key, windows_path(exported), "/y"],
                   check=False).returncode != 0:
        return None
    with open(exported, "rb") as out:
        text = out.read().decode("utf-16")
    os.remove(exported)
    found = re.search(r'^@="((?:[^"\\]|\\.)*)"', text, re.M)
    return re.sub(r"\\(.)", r"\1", found.group(1)) if found else None


def other_program_type(session, classes):
    """Another program's .e2p: its ProgID, a value of its own beside it."""
    session.reg_default(classes + r"\.e2p", OTHER_PROGID)
    session.reg_add(classes + r"\.e2p", "PerceivedType", "document")
    session.reg_default(classes + "\\" + OTHER_PROGID + r"\shell\open\command",
                        r'C:\windows\notepad.exe "%1"')
    session.reg_default(classes + "\\" + OTHER_PROGID, OTHER_PROGRAM)


def other_type_kept(session, classes, when):
    check(session.reg_query(classes + r"\.e2p") == OTHER_PROGID,
          "%s: .e2p now opens with %r" % (when, session.reg_query(classes + r"\.e2p")))
    check(session.reg_query(classes + r"\.e2p", "PerceivedType") == "document",
          "%s: the other program's value beside .e2p went" % when)
    check(session.reg_query(classes + "\\" + OTHER_PROGID + r"\shell\open\command")
          == r'C:\windows\notepad.exe "%1"', "%s: the other program's ProgID changed" % when)


def interactive_install(installer, installation):
    """An install through its pages, the PATH option left as it comes (off);
    the last page's text."""
    session = installation.session
    path_before = session.reg_query(r"HKCU\Environment", "Path")
    setup = session.start_program([installer])
    first = installation.read_dialog("Instalação do Brenvola *", 60, "Pasta de Destino")
    check(first is not None, "no installer page titled in Portuguese (Instalação do Brenvola)")
    for text in ("Pasta de Destino", "Próximo", "Cancelar"):
        check(first and text in first, "the first page lacks %r: %s" % (text, first))
    # The options (the PATH option, off unless chosen: its item is drawn in a
    # tree, whose texts no window holds; what it does is checked below).
    options = installation.read_dialog("Instalação do Brenvola *", 60, "Escolher Componentes")
    check(options and "Instalar" in options, "no options page before the install: %s" % options)
    last = installation.read_dialog("Instalação do Brenvola *", 120, "Para abrir um cartão")
    check(last is not None, "the installer's last page did not come")
    installation.ended(setup, "the installer, after its last page")
    installation.idle("the interactive install")
    check(session.reg_query(r"HKCU\Environment", "Path") == path_before,
          "an install through its pages changed PATH: %r"
          % session.reg_query(r"HKCU\Environment", "Path"))
    return last or ""


def with_another_programs_type(installer, installation):
    """Interactive install over another program's .e2p of this user; the
    documented silent uninstall."""
    session = installation.session
    other_program_type(session, CLASSES)
    last = interactive_install(installer, installation)
    for text in ("Para abrir um cartão, dê um clique duplo no arquivo BRENVOLA.E2P",
                 "\"Brenvola\" no menu Iniciar",
                 "Os arquivos .E2P já eram de outro programa (%s)" % OTHER_PROGRAM,
                 "\"Abrir com\""):
        check(text in last, "the last page lacks %r: %s" % (text, last))
    other_type_kept(session, CLASSES, "installed")
    check(session.reg_query(CLASSES + r"\.e2p\OpenWithProgids", PROGID) is not None,
          "Brenvola is not offered under Open with")
    installation.uninstall_quietly()
    other_type_kept(session, CLASSES, "uninstalled")
    check(session.run(["reg", "query", CLASSES + r"\.e2p\OpenWithProgids"],
                      check=False).returncode != 0, "OpenWithProgids is still there")
    session.run(["reg", "delete", CLASSES + r"\.e2p", "/f"])
    session.run(["reg", "delete", CLASSES + "\\" + OTHER_PROGID, "/f"])


def with_the_machines_type(installer, installation):
    """Silent install over a .e2p registered for the machine; the
    uninstaller's own pages."""
    session = installation.session
    other_program_type(session, MACHINE_CLASSES)
    session.run([installer, "/S"], timeout=120)
    session.wait_idle()
    check(session.reg_query(CLASSES + r"\.e2p") in (None, "", "(value not set)"),
          "the user's .e2p was taken over the machine's: %r" % session.reg_query(CLASSES + r"\.e2p"))
    check(session.reg_query(CLASSES + r"\.e2p\OpenWithProgids", PROGID) is not None,
          "Brenvola is not offered under Open with (machine's type)")
    uninstaller = session.start_program([os.path.join(installation.folder, "uninstall.exe")])
    page = installation.read_dialog("Desinstalação do Brenvola *", 60, "Desinstalar")
    check(page is not None, "no uninstaller page titled in Portuguese (Desinstalação do Brenvola)")
    check(page and "Desinstalar" in page, "the uninstaller's page: %s" % page)
    done = installation.read_dialog("Desinstalação do Brenvola *", 120,
                                    "A desinstalação foi completada")
    check(done is not None, "the uninstaller did not say it was done, in Portuguese")
    installation.ended(uninstaller, "the uninstaller, after its last page")
    installation.idle("the interactive uninstall")
    wait_until(lambda: not os.path.exists(installation.folder), step=0.2)
    check(not os.path.exists(installation.folder), "the uninstaller left the program's folder")
    other_type_kept(session, MACHINE_CLASSES, "uninstalled (machine's type)")
    check(session.run(["reg", "query", CLASSES + r"\.e2p"], check=False).returncode != 0,
          "the user's .e2p is left behind")
    session.run(["reg", "delete", MACHINE_CLASSES + r"\.e2p", "/f"])
    session.run(["reg", "delete", MACHINE_CLASSES + "\\" + OTHER_PROGID, "/f"])


def installed_files(installer, installation, objdump, qt_script):
    folder = installation.folder
    installed = files_under(folder)
    licences = {f for f in installed if f.startswith("licenses/Qt/")}
    check(installed - licences == EXPECTED_FILES,
          "installed files: %s, expected %s" % (sorted(installed - licences),
                                                  sorted(EXPECTED_FILES)))
    check("licenses/Qt/LGPL-3.0-only.txt" in licences, "Qt's LGPL text is not installed")
    notice_file = os.path.join(folder, "licenses/MinGW-w64/copyright.txt")
    notice = open(notice_file, encoding="utf-8", errors="replace").read() if os.path.exists(
        notice_file) else ""
    check("Files: mingw-w64-libraries/winpthreads/*" in notice and "Lockless" in notice,
          "winpthreads' licence notice is not installed")
    with open(os.path.join(folder, "README.txt"), "rb") as text:
        raw = text.read()
    check(raw.count(b"\n") > 20 and raw.count(b"\n") == raw.count(b"\r\n"),
          "the README's line ends are not Windows' (CRLF)")
    check(b"linha-de-comando\\brenvola-image.exe" in raw,
          "the README does not say where brenvola-image.exe is")
    readme = raw.decode("utf-8", errors="replace")
    check("qt6-base " + QT_SOURCE in readme, "the README does not name qt6-base " + QT_SOURCE)
    flat = " ".join(readme.split())
    missing = sorted(o for o in configure_options(qt_script) if o not in flat)
    check(len(configure_options(qt_script)) > 10 and not missing,
          "the README lacks Qt's configure options %s" % missing)
    published = installer + ".sha256"
    digest, name = open(published).read().split() if os.path.exists(published) else ("", "")
    with open(installer, "rb") as built:
        check(digest == hashlib.sha256(built.read()).hexdigest()
              and name == os.path.basename(installer),
              "no SHA-256 of the installer published beside it")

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
    # No DLL from the card: each program narrows the search (Wine loads its
    # own system DLLs whatever the search path, so this is read off the
    # imports; the call is each main's first statement).
    for name in PROGRAMS:
        for call in ("SetDefaultDllDirectories", "SetDllDirectoryW"):
            check(re.search(r"\b%s\b" % call, dumps.get(name, "")),
                  "%s does not call %s" % (name, call))

    # What Task Manager and "Abrir com" show of each program: its description
    # in Portuguese (Brazil), 0x416.
    for name, description in (("brenvola.exe", "Brenvola - configuração do comunicador GPRS"),
                              ("brenvola-open.exe", "Brenvola - abre a configuração de um cartão"),
                              ("brenvola-series.exe", "Brenvola - gravação em série"),
                              ("uninstall.exe", "Brenvola - desinstalador")):
        version = subprocess.run(["wrestool", "-x", "--raw", "-t", "16",
                                  os.path.join(folder, name)], stdout=subprocess.PIPE).stdout
        check("041604B0".encode("utf-16-le") in version
              and description.encode("utf-16-le") in version
              and b"\x16\x04\xb0\x04" in version,
              "%s is not described in Portuguese (Brazil) as %r" % (name, description))

    # The two window programs are GUI programs with icon, version and manifest.
    for name in ("brenvola.exe", "brenvola-series.exe", "brenvola-open.exe"):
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


def registered(installation):
    session = installation.session
    program_folder = installation.windows_folder
    check(session.reg_query(CLASSES + r"\.e2p") == PROGID,
          ".e2p is registered as %r" % session.reg_query(CLASSES + r"\.e2p"))
    description = default_text(session, CLASSES + "\\" + PROGID)
    check(description == TYPE_DESCRIPTION, "the type is described as %r" % description)
    command = session.reg_query(CLASSES + "\\" + PROGID + r"\shell\open\command")
    icon = session.reg_query(CLASSES + "\\" + PROGID + r"\DefaultIcon")
    check(command == '"%s\\brenvola-open.exe" "%%1"' % program_folder,
          "the open command is %r" % command)
    check(icon == '"%s\\brenvola.exe",0' % program_folder, "the type's icon is %r" % icon)
    size = session.reg_query(UNINSTALL, "EstimatedSize")
    on_disk = sum(os.path.getsize(os.path.join(root, f))
                  for root, _, names in os.walk(installation.folder) for f in names) // 1024
    kib = int(size, 16) if size and size.startswith("0x") else -1
    check(abs(kib - on_disk) <= on_disk // 20 + 8,
          "EstimatedSize is %r, the files hold %d KiB" % (size, on_disk))
    check(session.reg_query(UNINSTALL, "QuietUninstallString")
          == '"%s\\uninstall.exe" /S' % program_folder,
          "QuietUninstallString is %r" % session.reg_query(UNINSTALL, "QuietUninstallString"))

    # The user's Desktop may be a link to the machine's home folder, which
    # other programs change: only shortcuts named after us count there.
    desktop = os.path.join(installation.user_folder, "Desktop")
    ours = [f for f in (os.listdir(desktop) if os.path.isdir(desktop) else [])
            if f.lower().endswith(".lnk") and "brenvola" in f.lower()]
    check(not ours, "the installer put %s on the desktop" % ours)
    entries = installation.our_start_entries()
    check(entries == {installation.start_entry, installation.series_entry},
          "Start entries: %s" % sorted(entries))
    if os.path.exists(installation.series_entry):
        link = open(installation.series_entry, "rb").read()
        target = (program_folder + "\\brenvola-series.exe").encode("utf-16-le")
        check(target in link or target.decode("utf-16-le").encode() in link,
              "the series Start entry does not run brenvola-series.exe: %r" % link[:400])
    if os.path.exists(installation.start_entry):
        link = open(installation.start_entry, "rb").read()
        target = (program_folder + "\\brenvola-open.exe").encode("utf-16-le")
        check(target in link or target.decode("utf-16-le").encode() in link,
              "the Start entry does not run brenvola-open.exe: %r" % link[:400])
    return command


def refused(installation, what, path, texts, hold=None):
    """The launcher on path: a box in Portuguese saying each of texts, status
    1, no window."""
    session = installation.session
    opener = session.start_program([os.path.join(installation.folder, "brenvola-open.exe"),
                                    windows_path(path)])
    said = installation.read_dialog("Brenvola", 30)
    try:
        status = opener.wait(20)
    except subprocess.TimeoutExpired:
        opener.kill()
        status = None
    check(said is not None, "brenvola-open on %s showed no message" % what)
    check(status == 1, "brenvola-open on %s: status %s" % (what, status))
    for text in texts:
        check(said and text in said, "brenvola-open on %s did not say %r: %s" % (what, text, said))
    check(not session.windows_named(WINDOW_TITLE), "the window started for " + what)


def notes_on_upgrade(installer, installation):
    """The last page of an upgrade says what a double-click really opens: our
    type for this user wins over the machine's other one (no note); Explorer's
    "always open with" choice of another program wins over ours (a note
    naming that program by its description)."""
    session = installation.session
    other_program_type(session, MACHINE_CLASSES)
    last = interactive_install(installer, installation)
    check("outro programa" not in last,
          "after an upgrade over the machine's other type, the last page says: %s" % last)
    check(session.reg_query(CLASSES + r"\.e2p") == PROGID, "an upgrade lost the user's type")
    session.reg_add(FILE_EXTS + r"\.e2p\UserChoice", "ProgId", OTHER_PROGID)
    last = interactive_install(installer, installation)
    said = ("Os arquivos .E2P abrem com outro programa (%s), escolhido em \"Abrir com\""
            % OTHER_PROGRAM)
    check(said in last, "with another program chosen in Explorer, the last page lacks %r: %s"
          % (said, last))
    session.run(["reg", "delete", FILE_EXTS + r"\.e2p", "/f"])
    session.run(["reg", "delete", MACHINE_CLASSES + r"\.e2p", "/f"])
    session.run(["reg", "delete", MACHINE_CLASSES + "\\" + OTHER_PROGID, "/f"])


def on_the_path(installer, installation):
    """The PATH option: off, the user's PATH is left alone; on (/PATH), the
    folder holding brenvola-image.exe alone is added at the end of it; the
    uninstall takes out exactly that entry, the rest (its order, a variable,
    an empty entry) as it was."""
    session = installation.session
    before = r"C:\ferramentas;;%USERPROFILE%\bin"
    session.run(["reg", "add", r"HKCU\Environment", "/v", "Path", "/t", "REG_EXPAND_SZ",
                 "/d", before, "/f"])
    session.run([installer, "/S"], timeout=120)
    session.wait_idle()
    check(session.reg_query(r"HKCU\Environment", "Path") == before,
          "an install without the PATH option changed PATH: %r"
          % session.reg_query(r"HKCU\Environment", "Path"))
    installation.uninstall_quietly()
    session.run([installer, "/S", "/PATH"], timeout=120)
    session.wait_idle()
    folder = installation.windows_folder + "\\linha-de-comando"
    check(session.reg_query(r"HKCU\Environment", "Path") == before + ";" + folder,
          "with the PATH option, PATH is %r" % session.reg_query(r"HKCU\Environment", "Path"))
    listed = files_under(os.path.join(installation.folder, "linha-de-comando"))
    check(listed == {"brenvola-image.exe"}, "the folder put on PATH holds %s" % sorted(listed))
    installation.uninstall_quietly()
    after = session.run(["reg", "query", r"HKCU\Environment", "/v", "Path"]).stdout.decode()
    check("REG_EXPAND_SZ" in after and session.reg_query(r"HKCU\Environment", "Path") == before,
          "the uninstall left PATH as %r" % after)
    session.run(["reg", "delete", r"HKCU\Environment", "/v", "Path", "/f"])


def type_of_a_removed_program(installer, installation):
    """A user's .e2p that names a ProgID that is gone is no program's: the
    install takes it; the uninstall gives it back only if that program came
    back meanwhile, and otherwise leaves the type unset."""
    session = installation.session
    for back in (False, True):
        session.reg_default(CLASSES + r"\.e2p", OTHER_PROGID)
        session.run([installer, "/S"], timeout=120)
        session.wait_idle()
        check(session.reg_query(CLASSES + r"\.e2p") == PROGID,
              "a type whose program is gone was not taken: %r"
              % session.reg_query(CLASSES + r"\.e2p"))
        if back:
            other_program_type(session, CLASSES)
        installation.uninstall_quietly()
        after = session.reg_query(CLASSES + r"\.e2p")
        if back:
            check(after == OTHER_PROGID, "the type of a program that came back is %r" % after)
            session.run(["reg", "delete", CLASSES + "\\" + OTHER_PROGID, "/f"])
        else:
            check(after in (None, "", "(value not set)"),
                  "the uninstall gave .e2p back to a program that is gone: %r" % after)
        session.run(["reg", "delete", CLASSES + r"\.e2p", "/f"], check=False)


def launcher_refusals(installation):
    session = installation.session
    card = os.path.join(session.work, "Cartões do João", "pasta com espaços")
    os.makedirs(card)
    card_windows = windows_path(card) + "\\"
    image = os.path.join(card, "BRENVOLA.E2P")
    erased_image(image)
    other = os.path.join(card, "cliente-07.e2p")
    erased_image(other)
    refused(installation, "another .e2p", other,
            ["O Brenvola trabalha somente no arquivo chamado BRENVOLA.E2P de uma pasta",
             "se chama \u201ccliente-07.e2p\u201d", "Pasta: " + card_windows])
    for what, target in (("a missing file", os.path.join(card, "NENHUM.E2P")),
                         ("a folder", card)):
        refused(installation, what, target, ["não existe ou não é um arquivo"])

    os.chmod(image, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
    refused(installation, "a read-only image", image,
            ["\u201c%sBRENVOLA.E2P\u201d está marcado como somente leitura" % card_windows])
    os.chmod(image, stat.S_IRUSR | stat.S_IWUSR | stat.S_IRGRP | stat.S_IROTH)

    holder = subprocess.Popen([session.wine, os.path.join(installation.helpers, "hold_file.exe"),
                               windows_path(image)], env=session.environment(),
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    check(holder.stdout.readline().strip() == b"held", "the image could not be held")
    refused(installation, "an image held by another program", image,
            ["está em uso por outro programa", "Feche esse programa"])
    holder.stdin.close()
    holder.wait(30)

    deep = card
    while len(windows_path(deep)) <= 258:
        deep = os.path.join(deep, "subpasta-%02d" % len(deep))
    os.makedirs(deep)
    erased_image(os.path.join(deep, "BRENVOLA.E2P"))
    refused(installation, "a folder path over 258 characters",
            os.path.join(deep, "BRENVOLA.E2P"),
            ["O caminho da pasta do cartão é longo demais: tem %d caracteres"
             % len(windows_path(deep)), "de até 258 caracteres"])

    own = os.path.join(installation.folder, "BRENVOLA.E2P")
    erased_image(own)
    refused(installation, "an image in the program's folder", own,
            ["não trabalha na pasta em que está instalado"])
    os.remove(own)
    session.wait_idle(timeout=30)
    return card, image


def opened_while_refusing(installation, image):
    """A second double-click while the first one's refusal (a read-only
    image) is still shown, after the user mended the file: the window starts;
    the first launch then ends as it would have."""
    session = installation.session
    os.chmod(image, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
    program = os.path.join(installation.folder, "brenvola-open.exe")
    first = session.start_program([program, windows_path(image)])
    session.wait_for_window("^Brenvola$", timeout=60)
    os.chmod(image, stat.S_IRUSR | stat.S_IWUSR | stat.S_IRGRP | stat.S_IROTH)
    second = session.start_program([program, windows_path(image)])
    try:
        status = second.wait(30)
    except subprocess.TimeoutExpired:
        status = None
    check(status == 0, "a second open while the first one's refusal showed: status %s" % status)
    opened = session.windows_named(WINDOW_TITLE)
    if not opened:
        try:
            session.wait_for_window(WINDOW_TITLE, timeout=15)
            opened = True
        except AssertionError:
            opened = False
    check(opened, "a second open while the first one's refusal showed started no window")
    said = installation.read_dialog("Brenvola", 10)
    check(said and "somente leitura" in said, "the first open's refusal: %s" % said)
    installation.ended(first, "the first open, once its refusal was read", 30)
    # The window goes with its image; the image comes back for what follows.
    os.remove(image)
    session.wait_window_gone(WINDOW_TITLE, timeout=10)
    session.wait_idle(timeout=30)
    erased_image(image)


def refused_while_open(installation, installer, what_runs="the window"):
    """With a program of the installation running (the window, brenvola-image
    at a prompt), a silent uninstall and a silent reinstall fail and change
    nothing: no file gone or replaced, the entry and type kept."""
    session = installation.session
    before = {name: open(os.path.join(installation.folder, name), "rb").read()
              for name in files_under(installation.folder)}
    quiet = session.reg_query(UNINSTALL, "QuietUninstallString")
    for what, command in (("uninstall", split_command(quiet or "")), ("reinstall", [installer, "/S"])):
        done = session.run(command, timeout=120, check=False)
        check(done.returncode != 0, "a silent %s with %s open ended with status 0"
              % (what, what_runs))
        after = {name: open(os.path.join(installation.folder, name), "rb").read()
                 for name in files_under(installation.folder)} if os.path.isdir(
                     installation.folder) else {}
        check(after == before, "a silent %s with %s open changed %s" % (
            what, what_runs,
            sorted(n for n in set(before) | set(after) if before.get(n) != after.get(n))))
        check(session.reg_query(UNINSTALL, "DisplayName") == "Brenvola",
              "a silent %s with %s open removed the programs-list entry" % (what, what_runs))
        check(session.reg_query(CLASSES + r"\.e2p") == PROGID,
              "a silent %s with %s open removed the type" % (what, what_runs))


def window_programs(session, program="brenvola.exe"):
    """How many processes of program run in this session's prefix (other
    tests may run the window beside this one)."""
    count = 0
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                arguments = f.read().decode(errors="replace")
            with open("/proc/%s/environ" % pid, "rb") as f:
                environment = f.read().split(b"\0")
        except OSError:
            continue
        if (re.search(r"\\" + re.escape(program) + r"\b", arguments, re.IGNORECASE)
                and ("WINEPREFIX=" + session.prefix).encode() in environment):
            count += 1
    return count


def foreground(installation):
    """The caption of the window in front."""
    return installation.session.foreground(installation.helpers)


def brought_to_front(installation, arguments, image):
    """A second double-click on the card, spelled in another case, while
    another program is in front, finds the open window (status 0; 1 when it
    finds none), brings it to the front and starts no second window."""
    session = installation.session
    check(window_programs(session) == 1,
          "%d window programs run after one open" % window_programs(session))
    notepad = session.start_program(["notepad"])
    other = session.wait_for_window("Notepad", timeout=60)
    session.xdotool("windowfocus", "--sync", other, check=False)
    spelled = windows_path(os.path.dirname(image)) + "\\brenvola.e2p"
    again = session.start_program([a if a != windows_path(image) else spelled
                                   for a in arguments])
    check(again.wait(60) == 0, "a second open did not find the open window (status %s)"
          % again.returncode)
    time.sleep(1.0)
    check(foreground(installation) == WINDOW_TITLE,
          "after a second open, %r is in front" % foreground(installation))
    check(window_programs(session) == 1, "a second open of the card started another window")
    check(len(session.windows_named(WINDOW_TITLE)) == 1, "a second window shows for the card")
    session.run(["taskkill", "/f", "/im", "notepad.exe"], check=False)
    notepad.wait(30)


def beside_another_card(installation, command, image):
    """A second card's window, with the same caption, shows beside the first
    one's, not exactly on top of it."""
    session = installation.session
    other = os.path.join(session.work, "segundo cartão", "BRENVOLA.E2P")
    os.makedirs(os.path.dirname(other))
    erased_image(other)
    opener = session.start_program([a.replace("%1", windows_path(other))
                                    for a in split_command(command or "")])
    check(opener.wait(60) == 0, "the second card's open ended with %s" % opener.returncode)
    wait_until(lambda: len(session.windows_named(WINDOW_TITLE)) >= 2, 60, step=0.2)
    time.sleep(1.0)
    places = []
    for window in session.windows_named(WINDOW_TITLE):
        values = dict(item.split("=", 1) for item in session.xdotool(
            "getwindowgeometry", "--shell", window))
        places.append((int(values["X"]), int(values["Y"])))
    check(len(places) == 2 and abs(places[0][0] - places[1][0]) >= 10
          and abs(places[0][1] - places[1][1]) >= 10,
          "two cards' windows at %s: one hides the other" % places)
    os.remove(other)
    wait_until(lambda: len(session.windows_named(WINDOW_TITLE)) <= 1, 10, step=0.2)
    check(len(session.windows_named(WINDOW_TITLE)) == 1,
          "the second card's window stayed after its image went")


def opened_from_explorer(installation, installer, command, card, image):
    """The command registered for the type starts the window in the card's
    folder; while it is open nothing uninstalls or reinstalls over it; the
    window ends once the card's image goes."""
    session = installation.session
    drive_c = installation.drive_c
    images_before = images_under(drive_c) | images_under(session.work)
    arguments = [a.replace("%1", windows_path(image)) for a in split_command(command or "")]
    opener = session.start_program(arguments, cwd=drive_c)
    check(opener.wait(60) == 0, "brenvola-open ended with status %s" % opener.returncode)
    session.wait_for_window(WINDOW_TITLE, timeout=60)
    check(images_under(drive_c) | images_under(session.work) == images_before,
          "the window made an image outside the card's folder")
    brought_to_front(installation, arguments, image)
    beside_another_card(installation, command, image)
    refused_while_open(installation, installer)
    os.remove(image)
    session.wait_window_gone(WINDOW_TITLE, timeout=10)
    session.wait_idle(timeout=30)
    check(not os.path.exists(image), "the window made a new image after the old one went")


def image_program_running(installation, installer):
    """brenvola-image running at a prompt (here: waiting for its profile on
    standard input) holds its file as the window does."""
    session = installation.session
    image = os.path.join(session.work, "prompt", "BRENVOLA.E2P")
    os.makedirs(os.path.dirname(image))
    erased_image(image)
    running = subprocess.Popen(
        [session.wine, os.path.join(installation.folder, "linha-de-comando", "brenvola-image.exe"),
         "set",
         "--profile", "-", windows_path(image)], env=session.environment(),
        stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_until(lambda: window_programs(session, "brenvola-image.exe") > 0, step=0.2)
    time.sleep(1.0)
    check(running.poll() is None, "brenvola-image did not wait for its profile")
    refused_while_open(installation, installer, "brenvola-image")
    running.stdin.close()
    installation.ended(running, "brenvola-image, once its input ended", 30)
    session.wait_idle(timeout=30)


def reinstalled_elsewhere(installer, installation):
    """An install into another folder over an existing one removes the first
    (nothing of it left, one programs-list entry, one Start entry)."""
    session = installation.session
    first = installation.folder
    session.run([installer, "/S"], timeout=120)
    session.wait_idle()
    # (/D= takes no quotes, and Wine quotes an argument with a blank.)
    other_windows = "C:\\Programas\\Brenvola"
    other = os.path.join(installation.drive_c, "Programas", "Brenvola")
    session.run([installer, "/S", "/D=" + other_windows], timeout=180)
    session.wait_idle()
    check(not os.path.exists(first), "an install elsewhere left the first installation: %s"
          % (sorted(files_under(first)) if os.path.exists(first) else ""))
    check(os.path.exists(os.path.join(other, "brenvola.exe")), "nothing installed in " + other)
    check(session.reg_query(UNINSTALL, "InstallLocation") == other_windows,
          "the programs-list entry says %r" % session.reg_query(UNINSTALL, "InstallLocation"))
    check(installation.our_start_entries() == {installation.start_entry, installation.series_entry},
          "Start entries: %s" % sorted(installation.our_start_entries()))
    installation.folder = other
    installation.uninstall_quietly()
    installation.folder = first
    check(not os.path.exists(other), "the uninstall left " + other)


def uninstalled_without_its_data(installer, installation):
    """A silent uninstall whose uninstall.dat is gone shows no box: it ends
    at once with a non-zero status and says why on standard error."""
    session = installation.session
    session.run([installer, "/S"], timeout=120)
    session.wait_idle()
    os.remove(os.path.join(installation.folder, "uninstall.dat"))
    quiet = session.reg_query(UNINSTALL, "QuietUninstallString")
    try:
        done = session.run(split_command(quiet or ""), timeout=30, check=False)
    except subprocess.TimeoutExpired:
        done = None
        check(False, "a silent uninstall without uninstall.dat waited (a box?)")
        subprocess.run([session.wineserver, "--kill"], env=session.environment())
    if done:
        said = done.stderr.decode("utf-8", errors="replace")
        check(done.returncode != 0, "a silent uninstall without uninstall.dat ended with 0")
        check("uninstall.dat" in said,
              "a silent uninstall without uninstall.dat did not say why: %r" % said)
    session.wait_idle()
    session.run([installer, "/S"], timeout=120)
    session.wait_idle()
    installation.uninstall_quietly()


def opened_from_start(installation, card):
    """The Start entry's launcher, with a card in a removable drive E:, asks
    for a BRENVOLA.E2P there and starts the window in the card's folder."""
    session = installation.session
    image = os.path.join(card, "BRENVOLA.E2P")
    erased_image(image)
    os.symlink(card, os.path.join(session.prefix, "dosdevices", "e:"))
    session.run(["reg", "add", r"HKLM\Software\Wine\Drives", "/v", "e:", "/t", "REG_SZ",
                 "/d", "floppy", "/f"])
    session.wait_idle()
    # The first round ends with the card's image removed: the second opens a
    # card without one.
    for blank in (False, True):
        what = "a card without an image" if blank else "a card"
        opener = session.start_program([os.path.join(installation.folder, "brenvola-open.exe")])
        dialog = session.wait_for_window(OPEN_DIALOG_TITLE, timeout=60)
        time.sleep(1.0)
        session.xdotool("windowfocus", "--sync", dialog, check=False)
        # The name alone: the dialog must already be at the card's drive.
        session.xdotool("key", "ctrl+a")
        session.xdotool("type", "--delay", "80", "BRENVOLA.E2P")
        session.xdotool("key", "Return")
        if blank:
            said = installation.read_dialog("Brenvola", 30)
            check(said and "não tem um arquivo BRENVOLA.E2P" in said
                  and "novo, apagado" in said,
                  "the Start entry on %s did not ask to make a new image: %s" % (what, said))
        check(opener.wait(60) == 0, "the Start entry's launcher on %s ended with %s"
              % (what, opener.returncode))
        session.wait_for_window(WINDOW_TITLE, timeout=60)
        if blank:
            made = open(image, "rb").read() if os.path.exists(image) else b""
            check(made == b"\xff" * 2048, "the window on %s made %d bytes" % (what, len(made)))
        os.remove(image)
        check(session.window_gone_within(WINDOW_TITLE, 10),
              "the window did not work on the image of %s" % what)
        session.wait_idle(timeout=30)


def series_started_with_a_profile(installation, card):
    """The series window's Start entry run with a profile's path, as Explorer
    runs a shortcut a file is dropped on: the window opens with that profile
    and "Gravar em todos" (Alt+T) writes it onto the card in E:."""
    session = installation.session
    # The record goes to the prefix's documents folder: a folder of its own,
    # not the link to this machine's home that Wine makes.
    documents = os.path.join(installation.user_folder, "Documents")
    if os.path.islink(documents):
        os.remove(documents)
    os.makedirs(documents, exist_ok=True)
    image = os.path.join(card, "BRENVOLA.E2P")
    erased_image(image)
    profile = os.path.join(session.work, "perfil loja.json")
    with open(profile, "w") as out:
        out.write('{"Serv0": "gprs.loja.com.br", "Port0": "9000"}\n')
    series = session.start_program(["start", "/unix", installation.series_entry,
                                    windows_path(profile)])
    window = session.wait_for_window("^Brenvola: grava", timeout=120)
    # Pressed again while the card is not written: on a slow machine the
    # first press may come before the window's first look at the drives.
    for _ in range(3):
        time.sleep(2.0)
        session.xdotool("windowfocus", "--sync", window, check=False)
        session.xdotool("key", "--clearmodifiers", "alt+t")
        if wait_until(lambda: b"gprs.loja.com.br" in open(image, "rb").read(), timeout=15):
            break
    check(b"gprs.loja.com.br" in open(image, "rb").read(),
          "the series window started from its Start entry with a profile did not write it")
    # The record's line comes after the card is read back, a moment after
    # its bytes are there: on a slow machine it may still be on its way.
    record = os.path.join(documents, "Brenvola", "gravacoes.jsonl")

    def record_text():
        return open(record, encoding="utf-8").read() if os.path.exists(record) else ""

    wait_until(lambda: '"perfil loja.json"' in record_text())
    said = record_text()
    check('"perfil loja.json"' in said, "the record does not name the profile: %r" % said)
    session.xdotool("windowfocus", "--sync", window, check=False)
    session.xdotool("key", "--clearmodifiers", "alt+F4")
    check(session.window_gone_within("^Brenvola: grava", 30), "the series window did not close")
    installation.ended(series, "start of the series Start entry")
    os.remove(image)
    installation.idle("the series window")


def main():
    installer, wine, work, objdump, helpers, qt_script = sys.argv[1:7]
    session = WineSession(wine, work)
    try:
        session.start()
        installation = Installation(session, helpers)
        with_another_programs_type(installer, installation)
        with_the_machines_type(installer, installation)

        session.run([installer, "/S"], timeout=120)
        session.wait_idle()
        installed_files(installer, installation, objdump, qt_script)
        command = registered(installation)
        notes_on_upgrade(installer, installation)
        card, image = launcher_refusals(installation)
        opened_while_refusing(installation, image)
        opened_from_explorer(installation, installer, command, card, image)
        opened_from_start(installation, card)
        series_started_with_a_profile(installation, card)
        image_program_running(installation, installer)
        installation.uninstall_quietly(cwd=installation.folder)
        for key in (CLASSES + r"\.e2p", CLASSES + "\\" + PROGID):
            check(session.run(["reg", "query", key], check=False).returncode != 0,
                  key + " is still there")
        reinstalled_elsewhere(installer, installation)
        uninstalled_without_its_data(installer, installation)
        type_of_a_removed_program(installer, installation)
        on_the_path(installer, installation)
    finally:
        session.stop()
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("installer ok: %s (%d bytes)" % (os.path.basename(installer), os.path.getsize(installer)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

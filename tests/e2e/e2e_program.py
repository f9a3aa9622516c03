"""One run of the program on a test desktop, driven like a user would: find a
control by its accessible name, click it, type into it, read what it shows,
answer its message boxes, see it end."""

import subprocess
import time
from dataclasses import dataclass, field

import e2e_access as access
from e2e_input import press_close_box
from e2e_waits import GiveUp, holds_for, wait_until

WINDOW_TITLE = "Configurador Gprs Ostrevin"
START_TIMEOUT = 45.0
STEP_TIMEOUT = 15.0
# Every control exists once the window is shown; a short wait only covers the
# accessibility tree catching up.
CONTROL_TIMEOUT = 3.0
EDIT_ROLES = ("text", "password text")
MASKED_MAX_LENGTH = 15


@dataclass
class SeenUntilEnd:
    """What a program showed while it was watched to its end."""

    box_texts: set = field(default_factory=set)
    most_boxes: int = 0
    window: bool = False


class RunningProgram:
    def __init__(self, session, user_input, program, folder, extra_path=None, log_name=None):
        self.session = session
        self.input = user_input
        self.folder = folder
        self.log_name = log_name or f"program-{time.monotonic_ns()}.log"
        self.process = session.start_program(program, folder, extra_path, self.log_name)
        self.app = None
        self.window = None

    # -- start and end ----------------------------------------------------------

    def wait_for_application(self):
        """Waits until the program is on the accessibility bus, window or not."""

        def registered():
            if self.process.poll() is not None:
                raise GiveUp(f"the program ended at start-up:\n{self.log()}")
            self.app = access.application_of(self.process.pid)
            return self.app

        return wait_until(registered, START_TIMEOUT, "the program on the accessibility bus")

    def window_shown(self):
        return any(node.name == WINDOW_TITLE for node in access.top_levels(self.app))

    def wait_for_window(self):
        """Waits until the window is on screen and every control can be
        reached; returns the window's accessible."""

        def window_ready():
            if self.process.poll() is not None:
                raise GiveUp(f"the program ended at start-up:\n{self.log()}")
            self.app = self.app or access.application_of(self.process.pid)
            if self.app is None:
                return None
            windows = [
                node for node in access.top_levels(self.app) if node.name == WINDOW_TITLE
            ]
            if len(windows) != 1 or not self.input.visible_windows_of(self.process.pid):
                return None
            return windows[0]

        self.window = wait_until(window_ready, START_TIMEOUT, "the program's window")
        return self.window

    def has_ended(self):
        return self.process.poll() is not None

    def wait_for_end(self, timeout):
        wait_until(self.has_ended, timeout, "the program to end")
        return self.process.returncode

    def press_close_box(self):
        """Closes the window as its close box does (there is no window manager
        to draw one)."""
        windows = self.input.visible_windows_of(self.process.pid)
        titled = [w for w in windows if self.input.window_name(w) == WINDOW_TITLE]
        if len(titled) != 1:
            raise AssertionError(f"expected one window titled {WINDOW_TITLE!r}, found {titled}")
        press_close_box(self.session.display, int(titled[0]))

    def stop(self):
        """Ends a run that is still going when its test is over."""
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)

    def log(self):
        return self.session.log_text(self.log_name)

    # -- controls ---------------------------------------------------------------

    def control(self, name, roles=None):
        return wait_until(
            lambda: access.the_named(self.window, name, roles),
            CONTROL_TIMEOUT,
            f"the control {name!r}",
        )

    def text(self, name):
        return access.text_of(self.control(name, EDIT_ROLES))

    def showing(self, name):
        return access.is_showing(self.control(name))

    def checked(self, name):
        return access.is_checked(self.control(name))

    def wait_hidden(self, name):
        wait_until(lambda: not self.showing(name), STEP_TIMEOUT, f"{name!r} to be hidden")

    def wait_checked(self, name, checked):
        wait_until(
            lambda: self.checked(name) == checked,
            STEP_TIMEOUT,
            f"{name!r} to be {'ticked' if checked else 'clear'}",
        )

    def list_by_items(self, items, nth=0):
        """A drop-down list, found by its items (its accessible name is the
        text it shows). nth counts lists with the same items from the top."""

        def find():
            found = []
            for node in access.descendants(self.window):
                if access.role_of(node) != "combo box" or not access.is_showing(node):
                    continue
                listed = [
                    item.name
                    for part in access.children(node)
                    if access.role_of(part) == "list"
                    for item in access.children(part)
                ]
                if listed == list(items):
                    found.append((access.centre_of(node)[1], node))
            found.sort(key=lambda pair: pair[0])
            return found[nth][1] if len(found) > nth else None

        return wait_until(find, STEP_TIMEOUT, f"the list {items!r} number {nth + 1}")

    def list_text(self, node):
        """The text a drop-down list shows."""
        edits = [part for part in access.children(node) if access.role_of(part) == "text"]
        return access.text_of(edits[0]) if edits else node.name

    def pick_next_item(self, node, expected):
        """Gives the list the focus with a click into its edit box and moves
        to the next item with the Down key, as a user would."""
        edit = next(part for part in access.children(node) if access.role_of(part) == "text")
        self.input.click_at(*access.centre_of(edit))
        wait_until(
            lambda: access.is_focused(edit) or access.is_focused(node),
            STEP_TIMEOUT,
            lambda: f"the focus in the list showing {self.list_text(node)!r}",
        )
        self.input.key("Down")
        wait_until(
            lambda: self.list_text(node) == expected,
            STEP_TIMEOUT,
            lambda: f"the list to show {expected!r} (shows {self.list_text(node)!r})",
        )

    def focus(self, node, what):
        """Clicks into node until it has the focus (a click sent while the
        window is still settling can be lost)."""
        for attempt in range(3):
            self.input.click_at(*access.centre_of(node))
            try:
                wait_until(lambda: access.is_focused(node), 5.0, f"the focus in {what}")
                return
            except AssertionError:
                if attempt == 2:
                    raise

    def replace_text(self, name, text, leave=True):
        """Clicks into an edit, erases it with Backspace (a key every field
        lets through), types text and, with leave, presses Tab."""
        node = self.control(name, EDIT_ROLES)
        self.focus(node, name)
        # A masked field tells nobody what it holds: erase its maximum length.
        masked = access.role_of(node) == "password text"
        old_length = MASKED_MAX_LENGTH if masked else len(access.text_of(node))
        if old_length:
            self.input.key("End", *["BackSpace"] * old_length)
        self.input.type_parts((text,) if isinstance(text, str) else text)
        if leave:
            self.input.key("Tab")
            wait_until(lambda: not access.is_focused(node), STEP_TIMEOUT, f"Tab out of {name}")
        return node

    def type_into(self, name, text, expected=None):
        """replace_text, then waits until the field shows expected (by default
        the typed text; text may be a tuple of parts, see Input.type_parts).
        The masked password field shows nothing to read."""
        node = self.replace_text(name, text)
        if access.role_of(node) == "password text":
            return
        want = text if expected is None else expected
        wait_until(
            lambda: access.text_of(node) == want,
            STEP_TIMEOUT,
            lambda: f"{name!r} to show {want!r} (shows {access.text_of(node)!r})",
        )

    def click(self, name):
        node = self.control(name, ("push button", "check box"))
        self.input.click_at(*access.centre_of(node))

    # -- message boxes ------------------------------------------------------------

    def boxes(self):
        return access.message_boxes(self.app)

    def box_texts_now(self):
        return [access.box_texts(box) for box in self.boxes()]

    def watch_to_the_end(self, limit=STEP_TIMEOUT):
        """Waits for the program to end; returns what it showed meanwhile.
        A box read while the program tears it down has lost its labels
        already: it counts as a box, and its texts were read before."""
        seen = SeenUntilEnd()

        def ended():
            if self.has_ended():
                return True
            texts_now = self.box_texts_now()
            seen.most_boxes = max(seen.most_boxes, len(texts_now))
            seen.box_texts.update(tuple(texts) for texts in texts_now if texts)
            seen.window = seen.window or self.window_shown()
            return False

        wait_until(ended, limit, "the program to end")
        return seen

    def wait_for_box(self):
        """Waits for exactly one message box; returns (box, its texts)."""

        def one_box():
            boxes = self.boxes()
            if len(boxes) > 1:
                raise GiveUp(f"{len(boxes)} message boxes at once")
            return boxes[0] if boxes else None

        box = wait_until(one_box, STEP_TIMEOUT, "a message box")
        return box, access.box_texts(box)

    def dismiss_box(self, box):
        button = access.the_named(box, "OK", ("push button",))
        self.input.click_at(*access.centre_of(button))
        wait_until(
            lambda: self.has_ended() or not self.boxes(),
            STEP_TIMEOUT,
            "the message box to close",
        )

    def shows_nothing_new_for(self, duration):
        """True when, for the whole duration, the program keeps running and
        shows no window besides its own (no box of any kind)."""

        def only_the_window():
            others = [node for node in access.top_levels(self.app) if node.name != WINDOW_TITLE]
            return not others and not self.has_ended()

        return holds_for(only_the_window, duration)

    def describe(self):
        return access.describe(self.app) if self.app is not None else "(no application)"

"""The log button hands the working folder's GPRSLOG.TXT to the desktop's opener
(xdg-open, here a stand-in that records how it was called) and shows nothing."""

import os
import sys
import urllib.parse

sys.dont_write_bytecode = True

import e2e_controls as ui  # noqa: E402
from e2e_case import EndToEndCase, main  # noqa: E402
from e2e_waits import wait_until  # noqa: E402

CLICKS = 3
QUIET_TIME = 1.5

# Records one call per line group: "call", the opener's working folder, the
# number of arguments, then each argument; then stays open like a viewer
# would, so that a program waiting for it would hang.
STAND_IN = """#!/bin/sh
{
    printf 'call\\n%s\\n%s\\n' "$PWD" "$#"
    for argument in "$@"; do printf '%s\\n' "$argument"; done
} >> "$BRENVOLA_E2E_OPENED"
exec sleep 60
"""


def recorded_calls(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as record:
        lines = record.read().splitlines()
    calls = []
    while lines:
        if lines[0] != "call":
            raise AssertionError(f"garbled record: {lines!r}")
        count = int(lines[2])
        if len(lines) < 3 + count:
            break  # still being written
        calls.append((lines[1], lines[3 : 3 + count]))
        lines = lines[3 + count :]
    return calls


def opened_path(working_folder, argument):
    """The file an opener argument names: a file: URL, or a path."""
    if argument.startswith("file:"):
        return urllib.parse.unquote(urllib.parse.urlparse(argument).path)
    return os.path.join(working_folder, argument)


class ViewLog(EndToEndCase):
    def test_view_log_asks_the_opener_for_the_working_folders_log_and_shows_nothing(self):
        stand_in_folder = os.path.join(self.session.scratch, "opener")
        os.makedirs(stand_in_folder, exist_ok=True)
        opener = os.path.join(stand_in_folder, "xdg-open")
        with open(opener, "w", encoding="utf-8") as script:
            script.write(STAND_IN)
        os.chmod(opener, 0o755)
        record = os.path.join(self.session.scratch, "opened.txt")
        self.session.env["BRENVOLA_E2E_OPENED"] = record

        run = self.start(extra_path=stand_in_folder)
        image_before = self.read_image()

        # A box after any click would stay open, unanswered, and keep the next
        # click from reaching the button: one quiet time after the last click
        # sees it.
        for click in range(CLICKS):
            run.click(ui.VIEW_LOG)
            wait_until(
                lambda: len(recorded_calls(record)) == click + 1,
                15.0,
                f"call {click + 1} of the opener",
            )
        self.assertTrue(run.shows_nothing_new_for(QUIET_TIME), "the log button shows nothing")

        log_path = os.path.realpath(os.path.join(self.folder, "GPRSLOG.TXT"))
        for working_folder, arguments in recorded_calls(record):
            self.assertEqual(len(arguments), 1, arguments)
            self.assertEqual(os.path.realpath(opened_path(working_folder, arguments[0])), log_path)

        # The viewers are still open and the window takes input all the same.
        run.type_into(ui.SERVERS[0], "gprs.exemplo.com.br")
        self.assertFalse(os.path.exists(log_path), "the program never creates the log")
        self.assertEqual(self.read_image(), image_before)


if __name__ == "__main__":
    main()

"""Base of the end-to-end test cases: one private desktop per test file, a new
working folder for each test, and every program run stopped afterwards.

Run a test file as: python3 test_x.py PATH/TO/brenvola [unittest options]"""

import os
import sys
import tempfile
import unittest

import e2e_access as access
from e2e_input import Input
from e2e_program import RunningProgram
from e2e_session import DesktopSession

IMAGE_NAME = "BRENVOLA.E2P"
PROGRAM = None


class EndToEndCase(unittest.TestCase):
    session = None

    @classmethod
    def setUpClass(cls):
        if not PROGRAM or not os.access(PROGRAM, os.X_OK):
            raise RuntimeError(f"the program {PROGRAM!r} is missing or not executable")
        cls.session = DesktopSession()
        try:
            access.connect(cls.session)
            cls.input = Input(cls.session)
        except BaseException:
            cls.session.close()
            raise

    @classmethod
    def tearDownClass(cls):
        if cls.session is not None:
            cls.session.close()

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="work-", dir=self.session.scratch)
        self.runs = []

    def _has_failed(self):
        result = getattr(self._outcome, "result", None)
        if result is None:
            return False
        failed = [test for test, _ in result.failures + result.errors]
        return any(test is self or getattr(test, "test_case", None) is self for test in failed)

    def tearDown(self):
        failed = self._has_failed()
        for run in self.runs:
            if failed:
                sys.stderr.write(f"--- window tree ---\n{self._safe_describe(run)}")
                sys.stderr.write(f"--- program output ---\n{run.log()}\n")
            run.stop()

    @staticmethod
    def _safe_describe(run):
        try:
            return run.describe()
        except Exception as error:  # noqa: BLE001 - only a diagnostic
            return f"(tree unavailable: {error})\n"

    # -- helpers for the tests --------------------------------------------------

    @property
    def image_path(self):
        return os.path.join(self.folder, IMAGE_NAME)

    def read_image(self):
        with open(self.image_path, "rb") as image:
            return image.read()

    def write_image(self, data):
        with open(self.image_path, "wb") as image:
            image.write(bytes(data))

    def start(self, extra_path=None, window=True):
        """Starts the program in the test's folder and waits for its window
        or, without window, until it can be seen on the accessibility bus."""
        run = RunningProgram(self.session, self.input, PROGRAM, self.folder, extra_path)
        self.runs.append(run)
        if window:
            run.wait_for_window()
        else:
            run.wait_for_application()
        return run


def main():
    """Takes the program's path from the command line, then runs unittest."""
    global PROGRAM
    if len(sys.argv) < 2:
        sys.exit(f"usage: {sys.argv[0]} PATH/TO/brenvola [unittest options]")
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(module="__main__", verbosity=2, warnings="ignore")

"""Bounded polling: every wait in the end-to-end tests ends, with a message
that says what was awaited."""

import time


class WaitTimeout(AssertionError):
    pass


class GiveUp(AssertionError):
    """Raised by a predicate when waiting longer cannot help."""


def wait_until(predicate, timeout, what, interval=0.05):
    """Calls predicate until it returns a true value and returns that value.
    what names the awaited thing, or is a function that describes it then.
    Exceptions from predicate count as "not yet" (the accessibility tree and
    the X server change under our feet); the last one is reported."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = predicate()
            if value:
                return value
        except GiveUp:
            raise
        except Exception as error:  # noqa: BLE001 - reported on timeout
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            if callable(what):
                what = what()
            raise WaitTimeout(f"timed out after {timeout:.1f} s waiting for {what}{detail}")
        time.sleep(interval)


def holds_for(predicate, duration, interval=0.05):
    """True when predicate stays true during the whole duration. Used only to
    show that something does not happen (no box appears)."""
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline:
        if not predicate():
            return False
        time.sleep(interval)
    return bool(predicate())

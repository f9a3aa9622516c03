"""The image watch: once the image can no longer be read the program ends by
itself, without a message, also while one of its message boxes is open."""

import os
import sys
import time

sys.dont_write_bytecode = True

import e2e_controls as ui  # noqa: E402
from e2e_case import EndToEndCase, main  # noqa: E402

# The watch looks once a second; this bound only keeps a broken watch from
# hanging the test on a loaded machine.
END_LIMIT = 5.0


def delete(path):
    os.remove(path)


def empty(path):
    with open(path, "wb"):
        pass


def no_box(run):
    return None


def refused_save_box(run):
    run.click(ui.SAVE)
    return run.wait_for_box()


def saved_box(run):
    run.type_into(ui.SERVERS[0], "gprs.exemplo.com.br")
    run.type_into(ui.PORTS[0], "9000")
    run.click(ui.SAVE)
    return run.wait_for_box()


# (case, what is on screen when the image goes, how it goes, expected box text)
CASES = (
    ("deleted while idle", no_box, delete, None),
    ("emptied while idle", no_box, empty, None),
    ("deleted with the refused save's box open", refused_save_box, delete, ui.SERVER_1_REQUIRED),
    ("deleted with the saved box open", saved_box, delete, ui.SAVED),
)


class ImageRemoved(EndToEndCase):
    def test_program_ends_by_itself_once_the_image_is_gone(self):
        for case, on_screen, remove, box_text in CASES:
            with self.subTest(case=case):
                self.folder = os.path.join(self.session.scratch, case.replace(" ", "-"))
                os.makedirs(self.folder)
                run = self.start()
                shown = on_screen(run)
                if box_text is not None:
                    self.assertEqual(shown[1], [box_text])
                size_before = os.path.getsize(self.image_path)

                remove(self.image_path)
                gone_at = time.monotonic()
                seen = run.watch_to_the_end(END_LIMIT)
                print(f"{case}: ended {time.monotonic() - gone_at:.2f} s after", file=sys.stderr)

                self.assertEqual(run.process.returncode, 0)
                expected_boxes = {(box_text,)} if box_text else set()
                self.assertLessEqual(seen.box_texts, expected_boxes, "the watch shows no message")
                self.assertLessEqual(seen.most_boxes, len(expected_boxes), "the watch shows no box")
                # Nothing is written on the way out: no new image appears.
                if remove is delete:
                    self.assertFalse(os.path.exists(self.image_path))
                else:
                    self.assertEqual(os.path.getsize(self.image_path), 0)
                self.assertEqual(size_before, 2048)

    def test_program_goes_on_while_the_first_byte_can_be_read(self):
        run = self.start()
        with open(self.image_path, "r+b") as image:
            image.truncate(1)
        # Two ticks of the watch at least: the first one after the cut ends a
        # program that takes a one-byte image for a removed one.
        self.assertTrue(run.shows_nothing_new_for(2.5), "ended or showed a box")
        self.assertEqual(os.path.getsize(self.image_path), 1)


if __name__ == "__main__":
    main()

"""File errors on a real desktop: one message, then the program ends with
status 0, the window never shown when the image cannot be loaded, and no
success message when it cannot be saved."""

import os
import sys

sys.dont_write_bytecode = True

import e2e_controls as ui  # noqa: E402
import e2e_case  # noqa: E402
from e2e_case import EndToEndCase, main  # noqa: E402
from e2e_program import RunningProgram  # noqa: E402


def program_path():
    """The program under test, as given on the command line."""
    return e2e_case.PROGRAM


class FileErrors(EndToEndCase):
    def test_image_that_cannot_be_created_ends_the_program_before_the_window(self):
        # A folder in the image's place cannot be read or written, by root too.
        os.mkdir(self.image_path)
        run = self.start(window=False)
        box, texts = run.wait_for_box()
        self.assertEqual(box.name, "Brenvola")
        self.assertEqual(texts, ["Erro ao tentar abrir arquivo de configuração"])
        self.assertFalse(run.window_shown())

        run.dismiss_box(box)
        seen = run.watch_to_the_end()
        self.assertEqual(run.process.returncode, 0)
        self.assertFalse(seen.window, "the window must never be shown")
        self.assertLessEqual(seen.box_texts, {tuple(texts)})
        self.assertLessEqual(seen.most_boxes, 1)
        self.assertTrue(os.path.isdir(self.image_path))

    def test_image_that_cannot_be_written_ends_the_program_after_one_message(self):
        # Files may not grow past 1024 bytes (which binds root too), so the
        # save fails half-way while the image still reads for the watch.
        # SIGXFSZ stays at its default, as a shell leaves it (subprocess
        # restores it): the program must ignore it itself to show its error.
        # A device such as /dev/full would not do: it is no image file, and
        # the watch ends the program as soon as it sees one.
        self.write_image(b"\xff" * 2048)
        wrapper = os.path.join(self.session.scratch, "limited-brenvola")
        with open(wrapper, "w", encoding="utf-8") as script:
            script.write("#!/bin/sh\n"
                         f"exec prlimit --fsize=1024:1024 '{program_path()}'\n")
        os.chmod(wrapper, 0o755)
        run = RunningProgram(self.session, self.input, wrapper, self.folder)
        self.runs.append(run)
        run.wait_for_window()
        run.type_into(ui.SERVERS[0], "gprs.exemplo.com.br")
        run.type_into(ui.PORTS[0], "9000")
        run.click(ui.SAVE)

        box, texts = run.wait_for_box()
        self.assertEqual(len(texts), 1)
        self.assertIn(texts[0], ui.FILE_ERRORS)
        run.dismiss_box(box)
        seen = run.watch_to_the_end()
        self.assertEqual(run.process.returncode, 0)
        self.assertLessEqual(seen.box_texts, {tuple(texts)}, "no success message after it")
        self.assertLessEqual(seen.most_boxes, 1, "no second message after it")

    def test_fifo_in_place_of_the_image_ends_the_program_before_the_window(self):
        # A FIFO is no image file: refused at once, without waiting for a
        # writer, with the open message.
        os.mkfifo(self.image_path)
        run = self.start(window=False)
        box, texts = run.wait_for_box()
        self.assertEqual(len(texts), 1)
        self.assertIn(texts[0], ui.FILE_ERRORS)
        self.assertFalse(run.window_shown())
        run.dismiss_box(box)
        seen = run.watch_to_the_end()
        self.assertEqual(run.process.returncode, 0)
        self.assertFalse(seen.window, "the window must never be shown")


if __name__ == "__main__":
    main()

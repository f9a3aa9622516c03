"""Saves refused by the server checks: the box lists the problem and the file
is left exactly as it was."""

import os
import sys

sys.dont_write_bytecode = True

import e2e_controls as ui  # noqa: E402
from e2e_case import EndToEndCase, main  # noqa: E402
from e2e_image import DEFAULT_DNS, IMAGE_SIZE  # noqa: E402

# Server addresses and ports as typed (index 0 is server 1), and the box text.
CASES = (
    ("all servers empty", {}, ui.SERVER_1_REQUIRED),
    (
        "server 1 address without port",
        {ui.SERVERS[0]: "gprs.exemplo.com.br"},
        "Servidor 1 preenchimento incorreto\n",
    ),
    (
        "server 1 complete, server 3 port only",
        {ui.SERVERS[0]: "gprs.exemplo.com.br", ui.PORTS[0]: "9000", ui.PORTS[2]: "80"},
        "Servidor 3 preenchimento incorreto\n",
    ),
)


def image_without_servers():
    """Every text empty (the DNS too), and a pattern in the free bytes that a
    save would have erased."""
    image = bytearray(IMAGE_SIZE)
    for address in range(264, 689):
        image[address] = address & 0xFF
    return image


class RefusedSave(EndToEndCase):
    def test_refused_saves_show_their_problem_and_leave_the_file_untouched(self):
        original = bytes(image_without_servers())
        self.write_image(original)
        stamp = os.stat(self.image_path).st_mtime_ns
        run = self.start()
        self.assertEqual(run.text(ui.DNS), "", "an empty DNS in the image stays empty")

        for case, typed, message in CASES:
            with self.subTest(case=case):
                for name in ui.SERVERS + ui.PORTS:
                    wanted = typed.get(name, "")
                    if run.text(name) != wanted:
                        run.type_into(name, wanted)
                run.click(ui.SAVE)
                box, texts = run.wait_for_box()
                self.assertEqual(box.name, "Brenvola")
                self.assertEqual(texts, [message])
                run.dismiss_box(box)
                self.assertEqual(self.read_image(), original)
                self.assertEqual(os.stat(self.image_path).st_mtime_ns, stamp, "file rewritten")
                # The empty DNS was replaced before the checks, in the field only.
                self.assertEqual(run.text(ui.DNS), DEFAULT_DNS)
        self.assertFalse(run.has_ended())


if __name__ == "__main__":
    main()

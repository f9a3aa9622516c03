"""First start in an empty folder: the program creates an erased image and
shows the defaults."""

import sys

sys.dont_write_bytecode = True

import e2e_controls as ui  # noqa: E402
from e2e_case import EndToEndCase, main  # noqa: E402
from e2e_image import DEFAULT_DNS, IMAGE_SIZE  # noqa: E402


class FirstStart(EndToEndCase):
    def test_empty_folder_gets_an_erased_image_and_the_window_shows_defaults(self):
        run = self.start()

        self.assertEqual(self.read_image(), bytes([0xFF] * IMAGE_SIZE))

        expected_texts = {ui.DNS: DEFAULT_DNS, ui.KEEP_ALIVE: "10", ui.RELAY_TIME: "1"}
        for name in ui.SERVERS + ui.PORTS + (ui.APN, ui.USER):
            expected_texts[name] = ""
        for name, text in expected_texts.items():
            with self.subTest(control=name):
                self.assertEqual(run.text(name), text)
                self.assertTrue(run.showing(name))

        self.assertFalse(run.checked(ui.DIRECT_MODE))
        self.assertFalse(run.showing(ui.PIN), "the PIN field is never shown")
        relay_mode = run.list_by_items(ui.RELAY_MODES)
        self.assertEqual(run.list_text(relay_mode), "Pulso")
        for nth in (0, 1):
            with self.subTest(input=nth + 1):
                edge = run.list_by_items(ui.INPUT_EDGES, nth)
                self.assertEqual(run.list_text(edge), "Evento ao fechar")

        # Showing the window writes nothing: the image is still the erased one.
        self.assertEqual(self.read_image(), bytes([0xFF] * IMAGE_SIZE))
        self.assertFalse(run.has_ended())
        self.assertEqual(run.boxes(), [], "a first start shows no message")


if __name__ == "__main__":
    main()

"""A whole configuration typed with real keys and saved: the file holds every
setting at its address, and the next start shows them back."""

import sys

sys.dont_write_bytecode = True

import e2e_controls as ui  # noqa: E402
from e2e_case import EndToEndCase, main  # noqa: E402
from e2e_image import ADDRESS, FREE_RANGES, differences, saved_image  # noqa: E402
from e2e_input import Chord  # noqa: E402
from e2e_program import STEP_TIMEOUT  # noqa: E402

# (control, typed keys, what the field shows afterwards); typed in this order,
# each field left with Tab.
TYPED = (
    (ui.SERVERS[0], "gprs.exemplo.com.br", None),
    # A letter typed with Alt held is still typed: the digits-only field
    # refuses it as it refuses the plain one.
    (ui.PORTS[0], ("12a", Chord("alt+b"), "3"), "123"),
    (ui.PORTS[0], "9000", None),
    (ui.SERVERS[1], "10.0.0.2", None),
    (ui.SERVERS[3], "reserva.exemplo.net", None),
    (ui.PORTS[3], "00080", None),  # leading zeros are kept
    (ui.DNS, "8.8.x4.-4 ", "8.8.4.4"),  # letters, signs and blanks do not get in
    (ui.KEEP_ALIVE, "25", None),
    (ui.APN, "zap.vivo.com.br", None),
    # Stored in Windows-1252. (xdotool types accented capitals without their
    # shift, so the accented letters here are small ones.)
    (ui.USER, "joão", None),
    (ui.PASSWORD, "s3nh4", None),
    (ui.RELAY_TIME, "5", None),
)
# Typed last and left by clicking the save button: capped before the save.
LAST_PORT, LAST_PORT_TYPED, LAST_PORT_SHOWN = ui.PORTS[1], "70000", "65535"

EXPECTED_SETTINGS = {
    "Serv0": "gprs.exemplo.com.br",
    "Port0": "9000",
    "Serv1": "10.0.0.2",
    "Port1": "65535",
    "Serv3": "reserva.exemplo.net",
    "Port3": "00080",
    "Dns": "8.8.4.4",
    "Apn": "zap.vivo.com.br",
    "User": "joão",
    "Senha": "s3nh4",
    "Ilive": 25,
    "TempoPgm": 5,
    "Pgm": 1,  # "Retenção"
    "E1": 1,  # "Evento ao abrir"
    "E2": 0,
    "Band": 0,  # hidden list, loaded from the erased image
    "Mode": 0x31,
}

# A few fields spelt out byte by byte, independently of the image model: at
# their addresses in the device's memory picture.
LANDMARKS = (
    (ADDRESS["Serv0"], b"gprs.exemplo.com.br\x00\xff"),  # server 1
    (ADDRESS["Port0"], b"9000\x00\xff"),  # port 1
    (ADDRESS["Port1"], b"65535\x00"),  # port 2, capped
    (ADDRESS["Dns"], b"8.8.4.4\x00\xff"),  # DNS
    (ADDRESS["User"], b"jo\xe3o\x00\xff"),  # user, Windows-1252
    (ADDRESS["Ilive"], b"\x00\x19"),  # keep-alive 25, big-endian
    (ADDRESS["TempoPgm"], b"\x00\x05"),  # relay time 5
    (ADDRESS["Pgm"], b"\x01"),  # latch
    (ADDRESS["E1"], b"\x01"),  # input 1 on opening
    (ADDRESS["E2"], b"\x00"),  # input 2 on closing
    (ADDRESS["Mode"], b"\x31"),  # direct mode on
)


class EditAndSave(EndToEndCase):
    def test_typed_configuration_is_saved_byte_for_byte_and_shown_after_restart(self):
        run = self.start()
        for name, keys, shown in TYPED:
            with self.subTest(control=name):
                run.type_into(name, keys, shown)

        run.pick_next_item(run.list_by_items(ui.RELAY_MODES), "Retenção")
        run.wait_hidden(ui.RELAY_TIME)
        run.pick_next_item(run.list_by_items(ui.INPUT_EDGES, 0), "Evento ao abrir")
        run.click(ui.DIRECT_MODE)
        run.wait_checked(ui.DIRECT_MODE, True)

        run.replace_text(LAST_PORT, LAST_PORT_TYPED, leave=False)
        run.click(ui.SAVE)
        box, texts = run.wait_for_box()
        self.assertEqual(box.name, "Brenvola")
        self.assertEqual(texts, [ui.SAVED])
        run.dismiss_box(box)
        self.assertEqual(run.text(LAST_PORT), LAST_PORT_SHOWN)

        saved = self.read_image()
        for address, literal in LANDMARKS:
            with self.subTest(address=address):
                self.assertEqual(saved[address : address + len(literal)], literal)
        expected = saved_image(EXPECTED_SETTINGS)
        self.assertEqual(saved, bytes(expected), "\n" + differences(saved, expected))
        for first, end in FREE_RANGES:
            self.assertEqual(saved[first:end], bytes([0xFF] * (end - first)))

        # Closing asks nothing and saves nothing: this entry is lost.
        run.type_into(ui.SERVERS[2], "nao.salvo.exemplo")
        run.press_close_box()
        self.assertEqual(run.wait_for_end(STEP_TIMEOUT), 0)
        self.assertEqual(self.read_image(), saved)

        again = self.start()
        shown = {
            ui.SERVERS[0]: "gprs.exemplo.com.br",
            ui.PORTS[0]: "9000",
            ui.SERVERS[1]: "10.0.0.2",
            ui.PORTS[1]: "65535",
            ui.SERVERS[2]: "",
            ui.PORTS[2]: "",
            ui.SERVERS[3]: "reserva.exemplo.net",
            ui.PORTS[3]: "00080",
            ui.DNS: "8.8.4.4",
            ui.KEEP_ALIVE: "25",
            ui.APN: "zap.vivo.com.br",
            ui.USER: "joão",
            ui.RELAY_TIME: "5",
        }
        for name, text in shown.items():
            with self.subTest(restarted=name):
                self.assertEqual(again.text(name), text)
        self.assertFalse(again.showing(ui.RELAY_TIME), "hidden for the latch mode")
        self.assertEqual(again.list_text(again.list_by_items(ui.RELAY_MODES)), "Retenção")
        self.assertEqual(again.list_text(again.list_by_items(ui.INPUT_EDGES, 0)), "Evento ao abrir")
        self.assertEqual(
            again.list_text(again.list_by_items(ui.INPUT_EDGES, 1)), "Evento ao fechar"
        )
        self.assertTrue(again.checked(ui.DIRECT_MODE))
        self.assertEqual(self.read_image(), saved, "starting again writes nothing")


if __name__ == "__main__":
    main()

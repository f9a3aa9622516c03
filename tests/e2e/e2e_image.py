"""The device's 2048-byte configuration image as the tests expect it, written
out independently of the program so that a saved file can be checked byte by
byte."""

IMAGE_SIZE = 2048
ERASED = 0xFF
DEFAULT_DNS = "208.67.222.222"

# Texts: address and width in bytes (characters plus the closing zero byte).
TEXTS = {
    "Serv0": (0, 41),
    "Serv1": (41, 41),
    "Serv2": (82, 41),
    "Serv3": (123, 41),
    "Port0": (164, 6),
    "Port1": (170, 6),
    "Port2": (176, 6),
    "Port3": (182, 6),
    "Dns": (188, 16),
    "Pin": (204, 5),
    "User": (225, 16),
    "Senha": (241, 16),
    "Apn": (690, 31),
}
# Numbers stored as big-endian 16-bit words.
WORDS = {"Ilive": 257, "TempoPgm": 259}
# List positions and the direct-mode flag, one byte each.
BYTES = {"Pgm": 261, "E1": 262, "E2": 263, "Band": 689, "Mode": 721}
MODE_ON, MODE_OFF = 0x31, 0x30

# Bytes that belong to no setting.
FREE_RANGES = ((209, 225), (264, 689), (722, IMAGE_SIZE))


def erased_image():
    return bytearray([ERASED] * IMAGE_SIZE)


def put_text(image, name, text):
    address, width = TEXTS[name]
    encoded = text.encode("cp1252")
    if len(encoded) >= width:
        raise ValueError(f"{name}: {text!r} does not fit in {width} bytes")
    image[address : address + len(encoded) + 1] = encoded + b"\0"


def put_word(image, name, value):
    address = WORDS[name]
    image[address : address + 2] = bytes([(value >> 8) & 0xFF, value & 0xFF])


def put_byte(image, name, value):
    image[BYTES[name]] = value & 0xFF


def saved_image(settings):
    """The file a save must produce from settings: every text, word and byte
    at its address on an erased image. Missing texts are empty."""
    image = erased_image()
    for name in TEXTS:
        put_text(image, name, settings.get(name, ""))
    for name in WORDS:
        put_word(image, name, settings[name])
    for name in BYTES:
        put_byte(image, name, settings[name])
    return image


def differences(actual, expected, limit=12):
    """Readable list of the first differing addresses, for failure messages."""
    lines = []
    if len(actual) != len(expected):
        lines.append(f"length {len(actual)} instead of {len(expected)}")
    for address in range(min(len(actual), len(expected))):
        if actual[address] != expected[address]:
            lines.append(
                f"byte {address}: 0x{actual[address]:02X} instead of 0x{expected[address]:02X}"
            )
            if len(lines) >= limit:
                lines.append("...")
                break
    return "\n".join(lines)

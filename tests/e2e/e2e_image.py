"""The device's 2048-byte configuration image as the tests expect it, written
out independently of the program so that a saved file can be checked byte by
byte."""

import json
from pathlib import Path

# The device's memory picture, shared with the C++ and Windows tests.
_MAP_FILE = Path(__file__).resolve().parent.parent / "support" / "device_memory.json"
_MAP = json.loads(_MAP_FILE.read_text(encoding="utf-8"))

IMAGE_SIZE = _MAP["size"]
ERASED = _MAP["erased"]
DEFAULT_DNS = "208.67.222.222"

# Each setting's address by name.
ADDRESS = {s["name"]: s["address"] for s in _MAP["settings"]}
# Texts: address and width in bytes (characters plus the closing zero byte).
TEXTS = {s["name"]: (s["address"], s["width"]) for s in _MAP["settings"] if s["stored"] == "text"}
# Numbers stored as big-endian 16-bit words.
WORDS = {s["name"]: s["address"] for s in _MAP["settings"] if s["stored"] == "word"}
# List positions and the direct-mode flag, one byte each.
BYTES = {s["name"]: s["address"] for s in _MAP["settings"] if s["stored"] in ("list", "flag")}
MODE_ON, MODE_OFF = _MAP["flag"]["on"], _MAP["flag"]["off"]

# Bytes that belong to no setting, as ranges for slicing (first, end).
FREE_RANGES = tuple((first, last + 1) for first, last in _MAP["free"])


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

#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus into fuzz/corpus/.

Images are laid out as the device's configuration memory: texts end with a
zero byte inside their field, words are big-endian, the rest is 0xFF as after
a save. Run it again after changing a seed; the files are kept in the
repository so that the fuzz test needs nothing but the build.
"""
import pathlib

IMAGE_SIZE = 2048
CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"


def erased():
    return bytearray([0xFF] * IMAGE_SIZE)


def put_text(image, address, width, text):
    data = text.encode("cp1252") + b"\0"
    assert len(data) <= width, text
    image[address:address + len(data)] = data


def put_word(image, address, value):
    image[address] = value >> 8
    image[address + 1] = value & 0xFF


def typical():
    """An image as the tool saves it for a device in use."""
    image = erased()
    put_text(image, 0, 41, "gprs.monitoramento.com.br")
    put_text(image, 41, 41, "200.150.10.20")
    put_text(image, 82, 41, "")
    put_text(image, 123, 41, "")
    put_text(image, 164, 6, "9000")
    put_text(image, 170, 6, "65535")
    put_text(image, 176, 6, "")
    put_text(image, 182, 6, "")
    put_text(image, 188, 16, "200.221.11.100")
    put_text(image, 204, 5, "1234")
    put_text(image, 225, 16, "vivo")
    put_text(image, 241, 16, "senhaçõ")
    put_word(image, 257, 10)
    put_word(image, 259, 999)
    image[261] = 0  # Pgm: pulse
    image[262] = 0  # E1: on closing
    image[263] = 1  # E2: on opening
    image[689] = 4  # Band
    put_text(image, 690, 31, "zap.vivo.com.br")
    image[721] = 0x31  # Mode on
    return image


def out_of_range():
    """Every setting just past what a load keeps."""
    image = typical()
    image[0:41] = b"x" * 41  # Serv0 without its zero byte
    image[188:204] = b"9" * 16  # Dns without its zero byte
    put_word(image, 257, 100)
    put_word(image, 259, 1000)
    image[261] = 2
    image[262] = 0xFF
    image[263] = 2
    image[689] = 5
    image[721] = 0x01
    return image


SEEDS = {
    "image-erased": bytes(erased()),
    "image-zeros": bytes(IMAGE_SIZE),
    "image-typical": bytes(typical()),
    "image-out-of-range": bytes(out_of_range()),
    "image-long": bytes(typical()) + b"\xAA" * 952,
    "text-upper-half": bytes(range(0x80, 0x100)),
    "int-decimal-min": b"  -2147483648",
    "int-decimal-max": b"+2147483647",
    "int-hex-dollar": b"$FFFFFFFF",
    "int-hex-0x": b" -0x7fffffff",
}


def main():
    CORPUS.mkdir(exist_ok=True)
    for name, data in SEEDS.items():
        (CORPUS / name).write_bytes(data)


if __name__ == "__main__":
    main()

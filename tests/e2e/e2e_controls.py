"""Accessible names of the window's controls, as a screen reader announces
them, the items of its drop-down lists (which are found by their items,
since a list's accessible name is the text it shows) and its messages, read
from the window's texts as the tests expect them."""

import json
from pathlib import Path

# The window's texts, shared with the C++ tests.
_TEXTS_FILE = Path(__file__).resolve().parent.parent / "support" / "window_texts.json"
_TEXTS = json.loads(_TEXTS_FILE.read_text(encoding="utf-8"))
_CAPTION = _TEXTS["Caption"]
_MESSAGE = _TEXTS["Message"]

SERVERS = tuple(_CAPTION[f"Serv{i}"] for i in range(4))
PORTS = tuple(_CAPTION[f"Port{i}"] for i in range(4))
DNS = _CAPTION["Dns"]
KEEP_ALIVE = _CAPTION["Ilive"]
PIN = _CAPTION["Pin"]
APN = _CAPTION["Apn"]
USER = _CAPTION["User"]
PASSWORD = _CAPTION["Senha"]
RELAY_TIME = _CAPTION["TempoPgm"]
DIRECT_MODE = _CAPTION["Mode"]
SAVE = _TEXTS["Button"]["ButtonSalvar"]
VIEW_LOG = _TEXTS["Button"]["ButtonVerLog"]

RELAY_MODES = tuple(_TEXTS["List"]["Pgm"])
INPUT_EDGES = tuple(_TEXTS["List"]["Input"])

SAVED = _MESSAGE["Saved"]
# A box shows the save's refusals each followed by a line break.
SERVER_1_REQUIRED = _MESSAGE["Server1Required"] + "\n"

FILE_ERRORS = tuple(
    _MESSAGE[name] for name in ("OpenError", "ReadError", "WriteError", "CloseError")
)

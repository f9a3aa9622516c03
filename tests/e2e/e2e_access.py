"""Reading the program's window and message boxes through the accessibility
tree (AT-SPI), as a screen reader would."""

import os
import warnings

_pyatspi = None
_bus_address = None


def connect(session):
    """Points the AT-SPI client of this process at the session's buses. The
    client library keeps its bus connection for the life of the process, so a
    process serves one session only."""
    global _pyatspi, _bus_address
    if _pyatspi is not None:
        if _bus_address != session.bus_address:
            raise RuntimeError("one desktop session per test process")
        return _pyatspi
    os.environ["DISPLAY"] = session.display
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = session.bus_address
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        import pyatspi  # noqa: PLC0415 - must follow the environment above

    _pyatspi = pyatspi
    _bus_address = session.bus_address
    return pyatspi


def _atspi():
    if _pyatspi is None:
        raise RuntimeError("connect() first")
    return _pyatspi


def application_of(pid):
    """The accessible application object of the process pid, or None."""
    desktop = _atspi().Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # noqa: BLE001 - an application that just left
            continue
    return None


def children(node):
    found = []
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            found.append(child)
    return found


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)


def role_of(node):
    return node.getRoleName()


def states_of(node):
    pyatspi = _atspi()
    return {pyatspi.stateToString(state) for state in node.getState().getStates()}


def is_showing(node):
    return {"showing", "visible"} <= states_of(node)


def is_checked(node):
    return "checked" in states_of(node)


def is_focused(node):
    return "focused" in states_of(node)


def text_of(node):
    """What an edit shows, or a control's name when it has no text."""
    if "Text" in _atspi().listInterfaces(node):
        return node.queryText().getText(0, -1)
    return node.name


def centre_of(node):
    extents = node.queryComponent().getExtents(_atspi().DESKTOP_COORDS)
    if extents.width <= 0 or extents.height <= 0:
        raise RuntimeError(f"{role_of(node)} {node.name!r} has no area on screen")
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def find_named(root, name, roles=None):
    """Every descendant called name (and of one of roles, when given)."""
    return [
        node
        for node in descendants(root)
        if node.name == name and (roles is None or role_of(node) in roles)
    ]


def the_named(root, name, roles=None):
    found = find_named(root, name, roles)
    if len(found) != 1:
        raise LookupError(f"expected one control named {name!r}, found {len(found)}")
    return found[0]


def top_levels(app):
    return [node for node in children(app) if is_showing(node)]


BOX_ROLES = ("alert", "dialog")


def message_boxes(app):
    return [node for node in top_levels(app) if role_of(node) in BOX_ROLES]


def box_texts(box):
    """The texts a message box shows: its labels, the icon (no name) left out."""
    return [node.name for node in descendants(box) if role_of(node) == "label" and node.name]


def describe(node, depth=0):
    """The tree under node as text, for failure messages."""
    try:
        line = f"{'  ' * depth}{role_of(node)} {node.name!r} {sorted(states_of(node))}"
    except Exception as error:  # noqa: BLE001 - describing a vanishing tree
        return f"{'  ' * depth}<gone: {error}>\n"
    return line + "\n" + "".join(describe(child, depth + 1) for child in children(node))

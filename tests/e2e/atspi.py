#!/usr/bin/python3
"""Reads a running program over AT-SPI, as a screen reader does.

  atspi.py tree  APP          every accessible, depth-first: "role<TAB>name" a line
  atspi.py focus APP          the name of the accessible that has the keyboard focus
  atspi.py where APP NAME     "x y width height" on the screen of the first accessible named NAME
  atspi.py do    APP NAME     performs the first action of the first accessible named NAME

APP is the program's process id, or its accessible (application) name. Ends
with 1 when the program or the accessible is not there (yet): callers poll.
The desktop of scripts/desktop.sh provides the buses this needs.
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


def application(key):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None:
            continue
        try:
            if str(app.get_process_id()) == key or app.get_name() == key:
                return app
        except GLib.Error:
            continue  # an application that ended while we asked
    return None


def walk(node):
    """Every accessible below node, node first, depth-first; one that goes away midway is skipped."""
    yield node
    try:
        count = node.get_child_count()
    except GLib.Error:
        return
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except GLib.Error:
            continue
        if child is not None:
            yield from walk(child)


def describe(node):
    """(role, name), or None for an accessible that went away."""
    try:
        return node.get_role_name(), node.get_name() or ""
    except GLib.Error:
        return None


def focused(node):
    try:
        return node.get_state_set().contains(Atspi.StateType.FOCUSED)
    except GLib.Error:
        return False


def named(app, name):
    for node in walk(app):
        described = describe(node)
        if described is not None and described[1] == name:
            return node
    return None


def main(argv):
    takes_name = ("where", "do")
    if len(argv) < 3 or argv[1] not in ("tree", "focus") + takes_name or (argv[1] in takes_name) != (len(argv) == 4):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    # A loaded machine answers slowly: a generous timeout per call rather than
    # a node missing from the answer.
    Atspi.set_timeout(10000, 20000)
    command, key = argv[1], argv[2]
    app = application(key)
    if app is None:
        print(f"atspi.py: no application {key} on the accessibility bus", file=sys.stderr)
        return 1
    if command == "tree":
        for node in walk(app):
            described = describe(node)
            if described is not None:
                print("\t".join(described))
        return 0
    if command == "focus":
        node = next((node for node in walk(app) if focused(node)), None)
        if node is None:
            print("atspi.py: nothing has the focus", file=sys.stderr)
            return 1
        print((describe(node) or ("", ""))[1])
        return 0
    node = named(app, argv[3])
    if node is None:
        print(f"atspi.py: nothing named '{argv[3]}'", file=sys.stderr)
        return 1
    if command == "where":
        box = node.get_extents(Atspi.CoordType.SCREEN)
        print(box.x, box.y, box.width, box.height)
        return 0
    if "Action" not in node.get_interfaces() or node.get_n_actions() == 0:
        print(f"atspi.py: '{argv[3]}' has no action", file=sys.stderr)
        return 1
    return 0 if node.do_action(0) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))

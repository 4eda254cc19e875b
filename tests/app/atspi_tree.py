"""Prints what a screen reader learns of a running program through AT-SPI.

usage: atspi_tree.py <application name>

Waits (up to 60 s) until the application is on the accessibility bus of the
session bus in DBUS_SESSION_BUS_ADDRESS, then prints one line per object of
each of its top-level windows:

    <window name> TAB <role> TAB <name> TAB <1 if showing, else 0>

Exit status 0; 1 when the application never appeared.
"""
import sys
import time

import pyatspi


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name and app.childCount > 0:
                return app
        time.sleep(0.1)
    return None


def walk(window, node, out):
    try:
        role = node.getRoleName()
        name = node.name or ""
        showing = node.getState().contains(pyatspi.STATE_SHOWING)
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:  # the object went away while being read
        return
    clean = lambda text: text.replace("\t", " ").replace("\n", " ")
    out.append(f"{clean(window)}\t{role}\t{clean(name)}\t{1 if showing else 0}")
    for child in children:
        if child is not None:
            walk(window, child, out)


def main():
    app = application(sys.argv[1])
    if app is None:
        print(f"{sys.argv[1]} did not appear on the accessibility bus", file=sys.stderr)
        return 1
    out = []
    for i in range(app.childCount):
        top = app.getChildAtIndex(i)
        if top is not None:
            walk(top.name or "", top, out)
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Prints, as JSON, the accessibility tree that a running program shows to
screen readers over AT-SPI: every object of the program's windows, with its
role, name, description, states and text.

    atspi_tree.py PID [MAX_DEPTH]

Runs inside the program's own D-Bus session (dbus-run-session), where the
accessibility bus is started on demand.
"""
import json
import sys
import time

import pyatspi

STATES = {
    "focusable": pyatspi.STATE_FOCUSABLE,
    "showing": pyatspi.STATE_SHOWING,
    "visible": pyatspi.STATE_VISIBLE,
    "editable": pyatspi.STATE_EDITABLE,
    "selected": pyatspi.STATE_SELECTED,
    "focused": pyatspi.STATE_FOCUSED,
}


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except Exception:
        return None


def describe(node, path, depth, max_depth, out):
    try:
        role = node.getRoleName()
        name = node.name or ""
        description = node.description or ""
        state_set = node.getState()
        states = [k for k, v in STATES.items() if state_set.contains(v)]
        count = node.childCount
    except Exception as error:  # an object that went away meanwhile
        out.append({"path": path, "error": str(error)})
        return
    entry = {
        "path": path,
        "role": role,
        "name": name,
        "description": description,
        "states": states,
        "children": count,
    }
    text = text_of(node)
    if text is not None:
        entry["text"] = text
    out.append(entry)
    if depth >= max_depth:
        return
    # Long lists are cut short: their first entries tell enough.
    for i in range(min(count, 200)):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            describe(child, path + [i], depth + 1, max_depth, out)


def main():
    pid = int(sys.argv[1])
    max_depth = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    deadline = time.monotonic() + 20
    app = None
    while app is None:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            candidate = desktop.getChildAtIndex(i)
            try:
                if candidate is not None and candidate.get_process_id() == pid:
                    app = candidate
                    break
            except Exception:
                continue
        if app is None:
            if time.monotonic() > deadline:
                print("no application with process id %d on the accessibility bus" % pid,
                      file=sys.stderr)
                return 1
            time.sleep(0.2)
    out = []
    describe(app, [], 0, max_depth, out)
    json.dump(out, sys.stdout)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Tab and Return only: from the menu into the classic scene, then the pause dialog open and closed.

  tabs.py EXE OUT
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import headless  # noqa: E402


def run(exe, out, name, script, frames):
    return headless.run(exe, out, name, frames, script)


def main():
    exe, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    # The menu's ring: tab round once; it holds the mode buttons, and Shift+Tab from the first goes to the last.
    ring = []
    for tabs in range(1, 12):
        keys = "".join(f"{30 + i} key tab\n" for i in range(tabs))
        menu = run(exe, out, "menu-focus", keys, 30 + tabs + 1)
        assert menu["scene"] == "MainMenuScene", menu["scene"]
        if ring and menu["focus"] == ring[0]:
            break
        ring.append(menu["focus"])
    assert "ClassicButton" in ring and "MoreGamesButton" in ring, ring
    back = run(exe, out, "menu-back", "30 key tab\n31 key shift+tab\n", 32)
    assert back["focus"] == ring[-1], (back["focus"], ring)

    to_classic = ring.index("ClassicButton") + 1
    into_classic = "".join(f"{30 + i} key tab\n" for i in range(to_classic)) + f"{30 + to_classic} key return\n"
    script = into_classic
    game = run(exe, out, "classic", script, 300)
    assert game["scene"] == "GlimmerGameScene", game["scene"]
    assert game["focus"] is None and game["cursor"] == [0, 0], (game["focus"], game["cursor"])

    # Tab until the pause button holds the focus, then Return opens the dialog.
    order = []
    for tabs in range(1, 12):
        keys = "".join(f"{300 + i} key tab\n" for i in range(tabs))
        state = run(exe, out, "tabs", script + keys, 300 + tabs + 1)
        order.append(state["focus"])
        if state["focus"] == "PauseButton":
            break
    assert order[-1] == "PauseButton", order
    script += "".join(f"{300 + i} key tab\n" for i in range(len(order)))
    frame = 300 + len(order)
    script += f"{frame} key return\n"
    opened = run(exe, out, "paused", script, frame + 40)
    names = [b["name"] for b in opened["buttons"]]
    assert "PauseResumeButton" in names and "PauseButton" not in [opened["focus"]], (names, opened["focus"])

    # In the dialog Tab reaches only its buttons; Return on Resume closes it.
    for tabs in range(1, 6):
        keys = "".join(f"{frame + 40 + i} key tab\n" for i in range(tabs))
        state = run(exe, out, "dialog-tabs", script + keys, frame + 40 + tabs + 1)
        assert state["focus"].startswith("Pause") and state["focus"] != "PauseButton", state["focus"]
        if state["focus"] == "PauseResumeButton":
            break
    assert state["focus"] == "PauseResumeButton", state["focus"]
    script += keys + f"{frame + 40 + tabs} key return\n"
    closed = run(exe, out, "resumed", script, frame + 90)
    assert "PauseResumeButton" not in [b["name"] for b in closed["buttons"]], closed["buttons"]
    assert closed["classic"]["state"] == "WaitingForUser", closed["classic"]["state"]
    # Escape opens the pause dialog in a game and closes it again.
    esc = into_classic + "300 key escape\n"
    shown = run(exe, out, "escape-open", esc, 330)
    assert "PauseResumeButton" in [b["name"] for b in shown["buttons"]], shown["buttons"]
    hidden = run(exe, out, "escape-close", esc + "330 key escape\n", 380)
    assert "PauseResumeButton" not in [b["name"] for b in hidden["buttons"]], hidden["buttons"]
    print(f"tabs: menu -> classic, {len(order)} tabs to the pause button, {tabs} to Resume")


if __name__ == "__main__":
    main()

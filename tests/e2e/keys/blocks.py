#!/usr/bin/env python3
"""Block puzzle with the keys only: 1 / 2 / 3, the arrows, Return and Escape.

  blocks.py EXE OUT

Plans from the --state dump of a first look: a piece put back with Escape, a drop refused where the
piece overlaps a filled cell (it goes back to the tray), three pieces placed (the tray refills),
and Escape with no piece held opening the pause dialog. A picked piece starts on the cell the last
one was on, kept on the board; the script follows that rule. Only the standard library is used.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import headless  # noqa: E402

SETTLE = 70  # frames after a drop: a line clear's effect ends well within them


def run(exe, out, name, script, frames):
    return headless.run(exe, out, name, frames, script, scene="BlockPuzzleScene")


def cells_of(matrix, row, col):
    return [(row + i, col + j) for i, line in enumerate(matrix) for j, v in enumerate(line) if v == 1]


def fits(values, matrix, row, col):
    rows, cols = len(values), len(values[0])
    if row + len(matrix) > rows or col + len(matrix[0]) > cols:
        return False
    return all(values[r][c] == 0 for r, c in cells_of(matrix, row, col))


def place(values, matrix, row, col):
    """The board after the drop (the piece's cells filled, then full rows and columns emptied) and
    the number of lines cleared."""
    out = [line[:] for line in values]
    for r, c in cells_of(matrix, row, col):
        out[r][c] = 1
    full_rows = [r for r, line in enumerate(out) if all(line)]
    full_cols = [c for c in range(len(out[0])) if all(line[c] for line in out)]
    for r in full_rows:
        out[r] = [0] * len(out[0])
    for c in full_cols:
        for line in out:
            line[c] = 0
    return out, len(full_rows) + len(full_cols)


class Keys:
    """A growing script of key presses, one a frame, with the cell the keys' piece would start on."""

    def __init__(self, board):
        self.rows, self.cols = board["rows"], board["columns"]
        self.script, self.frame, self.cell = "", 10, (0, 0)

    def press(self, key):
        self.script += f"{self.frame} key {key}\n"
        self.frame += 1

    def pick(self, piece):
        self.press(str(piece["placeIndex"] + 1))
        m = piece["matrix"]
        self.cell = (min(self.cell[0], self.rows - len(m)), min(self.cell[1], self.cols - len(m[0])))

    def go(self, row, col):
        r, c = self.cell
        for _ in range(abs(row - r)):
            self.press("down" if row > r else "up")
        for _ in range(abs(col - c)):
            self.press("right" if col > c else "left")
        self.cell = (row, col)


def main():
    exe, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    look = run(exe, out, "blocks-look", "", 5)["block"]
    tray, values = look["tray"], look["board"]["values"]
    assert len(tray) == 3 and look["picked"] is None and look["step"] == 0, look
    keys = Keys(look["board"])

    # Escape puts a picked piece back and leaves the pause alone.
    first = tray[0]
    keys.pick(first)
    keys.go(3, 3)
    held = run(exe, out, "blocks-held", keys.script, keys.frame + 1)
    picked = held["block"]["picked"]
    assert picked == {"placeIndex": first["placeIndex"], "cell": [3, 3], "fits": True}, picked
    assert held["cursor"] == [3, 3], held["cursor"]
    keys.press("escape")
    back = run(exe, out, "blocks-escape", keys.script, keys.frame + 5)
    assert back["block"]["picked"] is None and back["block"]["step"] == 0, back["block"]
    assert [t["screen"] for t in back["block"]["tray"]] == [t["screen"] for t in tray], "the piece is not back in its slot"
    assert "PauseResumeButton" not in [b["name"] for b in back["buttons"]], "Escape on a held piece opened the pause"

    # Three pieces placed, each where it fits on the planned board.
    placed, lines = [], 0
    for piece in tray:
        keys.pick(piece)
        spot = next(((r, c) for r in range(keys.rows) for c in range(keys.cols)
                     if fits(values, piece["matrix"], r, c)), None)
        assert spot, f"piece {piece['placeIndex']} fits nowhere"
        keys.go(*spot)
        keys.press("return")
        keys.frame += SETTLE
        values, cleared = place(values, piece["matrix"], *spot)
        lines += cleared
        placed.append((piece, spot))
        if len(placed) == 1:
            # The next piece, picked on the cell of this one, overlaps it: Return sends it back.
            refused = tray[1]
            keys.pick(refused)
            overlap = any(cell in cells_of(piece["matrix"], *spot) for cell in cells_of(refused["matrix"], *keys.cell))
            assert overlap, "the plan needs the next piece to start over the first"
            keys.press("return")
            keys.frame += 5
            state = run(exe, out, "blocks-refused", keys.script, keys.frame)["block"]
            assert state["step"] == 1 and state["picked"] is None, state
            assert state["board"]["values"] == values, "a refused drop changed the board"
            slots = {t["placeIndex"]: t["screen"] for t in state["tray"]}
            assert slots.get(refused["placeIndex"]) == refused["screen"], "the refused piece is not back in its slot"

    end = run(exe, out, "blocks-placed", keys.script, keys.frame)
    block = end["block"]
    assert block["step"] == 3 and block["score"] == 20 * lines, (block["step"], block["score"], lines)
    assert block["board"]["values"] == values, (block["board"]["values"], values)
    for piece, spot in placed:
        for r, c in cells_of(piece["matrix"], *spot):
            if values[r][c]:
                assert block["board"]["colors"][r][c] == piece["color"], (r, c, piece["color"])
    assert len(block["tray"]) == 3 and block["picked"] is None and end["cursor"] is None, block["tray"]

    # With no piece held Escape keeps its meaning: the pause opens, and closes again.
    keys.press("escape")
    paused = run(exe, out, "blocks-pause", keys.script, keys.frame + 2)
    assert "PauseResumeButton" in [b["name"] for b in paused["buttons"]], paused["buttons"]
    keys.frame += 2
    keys.press("escape")
    resumed = run(exe, out, "blocks-resume", keys.script, keys.frame + 2)
    assert "PauseResumeButton" not in [b["name"] for b in resumed["buttons"]], resumed["buttons"]
    print(f"blocks: {len(placed)} pieces placed by key at {[spot for _, spot in placed]} clearing {lines} lines, "
          "one put back, one refused")


if __name__ == "__main__":
    main()

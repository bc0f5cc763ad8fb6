#!/usr/bin/env python3
"""Headless classic runs driven from the --state dump.

  play.py EXE OUT tap    : taps the largest group of level 1; the score must rise by n*n*5.
  play.py EXE OUT level  : plays level 1 to its end (largest group each turn, planned on a copy
                           of the board with the game's own rules): bonus, level up, stored progress.
  play.py EXE OUT keys   : plays level 1 to its end as "level" does, with the arrow keys and
                           Return only (the cursor starts on cell (0, 0)).
  play.py EXE OUT lose   : continues a stored game at random level 12 (target 30000, out of reach)
                           with a best score above it: game over with the reason "No group of
                           two left — N short of the target", progress deleted, best kept;
                           then Retry replays level 12 from its starting score.
Only the standard library is used.
"""
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import headless  # noqa: E402
from gemboard import group, pixel  # noqa: E402

FRAME = 1 / 60


def run(exe, data, frames, name, script=None, extra=()):
    return headless.run(exe, OUT, name, frames, script, data=data, scene="GlimmerGameScene", extra=extra)


def largest(cells, smallest=False):
    best = None
    for y, row in enumerate(cells):
        for x, kind in enumerate(row):
            if kind is not None:
                g = group(cells, x, y)
                better = best is None or (len(g) < len(best[2]) if smallest else len(g) > len(best[2]))
                if len(g) >= 2 and better:
                    best = (x, y, g)
    return best


def remove(cells, g):
    """The board after removing group g: gravity in every column, then columns close to the left."""
    h, w = len(cells), len(cells[0])
    cols = [[cells[y][x] for y in range(h) if (x, y) not in g and cells[y][x] is not None] for x in range(w)]
    out = [[None] * w for _ in range(h)]
    for x, col in enumerate(c for c in cols if c):
        for y, kind in enumerate(col):
            out[y][x] = kind
    return out


def main():
    global OUT
    exe, OUT, mode = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(OUT, exist_ok=True)
    data = os.path.join(OUT, mode + "-data")
    shutil.rmtree(data, ignore_errors=True)
    best_before = 99999 if mode == "lose" else 0
    stored = {"glimmer_level": 12, "glimmer_score": 500, "maxScore": best_before}

    def store():
        shutil.rmtree(data, ignore_errors=True)
        if mode == "lose":
            os.makedirs(data)
            with open(os.path.join(data, "preferences.json"), "w") as f:
                json.dump(stored, f)

    store()
    first = 200  # the stage banner and the fly-in take 3 s
    start = run(exe, data, first, mode + "-start")["classic"]
    assert start["state"] == "WaitingForUser", start["state"]
    level, score0 = (12, 500) if mode == "lose" else (1, 0)
    assert start["level"] == level and start["score"] == score0, start
    board = start["board"]
    cells = board["cells"]

    if mode == "tap":
        x, y, g = largest(cells)
        n = len(g)
        px, py = pixel(board, x, y)
        shutil.rmtree(data, ignore_errors=True)
        script = f"{first} down {px} {py}\n{first + 1} up {px} {py}\n"
        after = run(exe, data, first + 24, "tap-mid", script)["classic"]
        # Mid-removal nothing is paid yet; the screenshot shows the floating score.
        assert after["score"] == 0, after["score"]
        shutil.rmtree(data, ignore_errors=True)
        end = run(exe, data, first + int(n * 6) + 60, "tap-end", script)["classic"]
        assert end["score"] == n * n * 5, (end["score"], n)
        expected = remove(cells, g)
        assert end["board"]["cells"] == expected, "board after the removal differs from the rules"
        assert end["state"] == "WaitingForUser", end["state"]
        print(f"tap: group of {n} at ({x}, {y}) scored {end['score']}")
        return

    # A whole level: plan every tap on a copy of the board.
    store()
    script, frame, score, taps = "", first, score0, 0
    cursor, last_key = (0, 0), 0
    while True:
        pick = largest(cells)
        if pick is None:
            break
        x, y, g = pick
        if mode == "keys":
            # One arrow per frame while the last removal plays out; the cursor keeps its cell.
            moves = ["right" if x > cursor[0] else "left"] * abs(x - cursor[0])
            moves += ["up" if y > cursor[1] else "down"] * abs(y - cursor[1])
            start_moves = max(frame - len(moves), last_key + 1)
            for i, key in enumerate(moves):
                script += f"{start_moves + i} key {key}\n"
            frame = max(frame, start_moves + len(moves))
            script += f"{frame} key return\n"
            last_key = frame
            cursor = (x, y)
        else:
            px, py = pixel(board, x, y)
            script += f"{frame} down {px} {py}\n{frame + 1} up {px} {py}\n"
        n = len(g)
        score += n * n * 5
        cells = remove(cells, g)
        taps += 1
        frame += int((n * 0.1 + 0.4) * 60) + 8  # removal, falling and merging, and a margin
    left = sum(k is not None for row in cells for k in row)
    score += left * 5
    target = start["targetScore"]
    frame += int((1 + min(left, 6) * 0.1 + 1) * 60) + 30  # bonus and its end wait
    end = run(exe, data, frame + 90, "level-end", script)
    classic = end["classic"]
    names = [b["name"] for b in end["buttons"]]
    prefs = json.load(open(os.path.join(data, "preferences.json")))
    if mode in ("level", "keys"):
        if mode == "keys":
            assert end["cursor"] == list(cursor), end.get("cursor")
        assert score >= target, (score, target)
        assert classic["level"] == 2 and classic["score"] == score, (classic["level"], classic["score"], score)
        assert prefs == {"glimmer_level": 2, "glimmer_score": score, "maxScore": score}, prefs
        print(f"{mode}: {taps} taps, {left} gems left, {score} points, level up; store {prefs}")
        return
    assert score < target, (score, target)
    assert "GameOverRestartButton" in names, names
    reason = f"No group of two left \u2014 {target - score} short of the target"
    assert end.get("gameOverReason") == reason, (end.get("gameOverReason"), reason)
    assert classic["score"] == score, (classic["score"], score)
    assert prefs == {"maxScore": best_before}, prefs
    # Retry from the game-over dialog replays level 1 from its starting score.
    button = next(b for b in end["buttons"] if b["name"] == "GameOverRestartButton")
    bx, by, bw, bh = button["rect"]
    cx, cy = round(bx + bw / 2), round(by + bh / 2)
    store()
    script += f"{frame + 90} down {cx} {cy}\n{frame + 91} up {cx} {cy}\n"
    retry = run(exe, data, frame + 100, "lose-retry", script)
    assert "GameOverRestartButton" not in [b["name"] for b in retry["buttons"]]
    assert "gameOverReason" not in retry, retry.get("gameOverReason")
    assert retry["classic"]["level"] == 12 and retry["classic"]["score"] == 500, retry["classic"]
    print(f"lose: {taps} taps, {left} gems left, {score} points, game over, retried")


if __name__ == "__main__":
    main()

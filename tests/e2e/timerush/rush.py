#!/usr/bin/env python3
"""Headless time-rush runs that measure the mode's timings from the --state dump.

  rush.py EXE OUT growth   : a gem grows every 0.5 s, left to right; the full row is pushed
                             (0.1 s, push, 0.1 s) before a tap of the same frame; the next gem
                             grows one interval after the push completes.
  rush.py EXE OUT overflow : with no taps the overflow count runs 1 .. H-1 with as many top rows
                             marked; the next overflowing push ends the game once: grey fade,
                             game-over dialog, best score stored, nothing grows or pushes after.
  rush.py EXE OUT stage    : taps the largest group until 100 points: stage 2 with its 0.4 s
                             interval and target 300; Retry and New Game start over at stage 1.
Every run replays the game from its start with the same seed and the same input script, so a
longer run sees exactly what a shorter one saw. Only the standard library is used.
"""
import json
import os
import shutil
import subprocess
import sys

FPS = 60


class Game:
    def __init__(self, exe, out, name):
        self.exe, self.out, self.name = exe, out, name
        self.script = []
        self.runs = 0

    def run(self, frames, tag, screenshot=False, prefs=None):
        """The state at the end of frame `frames`, the script so far replayed."""
        self.runs += 1
        data = os.path.join(self.out, f"{self.name}-data")
        shutil.rmtree(data, ignore_errors=True)
        os.makedirs(data)
        if prefs:
            with open(os.path.join(data, "preferences.json"), "w") as f:
                json.dump(prefs, f)
        state = os.path.join(self.out, f"{self.name}-{tag}.json")
        args = [self.exe, "--headless", "--scene", "TimeRushGameScene", "--seed", "11", "--frames", str(frames),
                "--data-dir", data, "--state", state, "--ads", "none", "--analytics", "off", "--mute"]
        if screenshot:
            args += ["--screenshot", os.path.join(self.out, f"{self.name}-{tag}.png")]
        if self.script:
            path = os.path.join(self.out, f"{self.name}-{tag}.txt")
            with open(path, "w") as f:
                f.write("".join(self.script))
            args += ["--input", path]
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        done = subprocess.run(args, env=env, capture_output=True, text=True)
        if done.returncode != 0:
            sys.exit(f"{self.name}-{tag}: exit {done.returncode}\n{done.stderr}")
        with open(state) as f:
            dump = json.load(f)
        with open(os.path.join(data, "preferences.json")) as f:
            dump["prefs"] = json.load(f) if os.path.getsize(f.name) else {}
        return dump

    def first(self, low, high, test, tag):
        """The first frame in [low, high] whose state passes `test` (it must stay true after)."""
        assert not test(self.run(low, f"{tag}-{low}")["timerush"]), f"{tag}: already true at {low}"
        assert test(self.run(high, f"{tag}-{high}")["timerush"]), f"{tag}: still false at {high}"
        while high - low > 1:
            mid = (low + high) // 2
            if test(self.run(mid, f"{tag}-{mid}")["timerush"]):
                high = mid
            else:
                low = mid
        return high

    def tap(self, frame, x, y):
        self.script.append(f"{frame} down {x} {y}\n{frame + 1} up {x} {y}\n")

    def click(self, frame, dump, name):
        button = next(b for b in dump["buttons"] if b["name"] == name)
        bx, by, bw, bh = button["rect"]
        self.tap(frame, round(bx + bw / 2), round(by + bh / 2))


def grown(rush):
    return sum(k is not None for k in rush["growth"])


def rows_used(rush):
    return sum(any(k is not None for k in row) for row in rush["board"]["cells"])


def group(cells, x, y):
    kind = cells[y][x]
    h, w = len(cells), len(cells[0])
    seen, todo = {(x, y)}, [(x, y)]
    while todo:
        a, b = todo.pop()
        for dx, dy in ((0, 1), (1, 0), (0, -1), (-1, 0)):
            n = (a + dx, b + dy)
            if 0 <= n[0] < w and 0 <= n[1] < h and n not in seen and cells[n[1]][n[0]] == kind:
                seen.add(n)
                todo.append(n)
    return seen


def largest(cells):
    best = None
    for y, row in enumerate(cells):
        for x, kind in enumerate(row):
            if kind is not None and not kind.startswith(("gem_bomb", "gem_frozen", "gem_exchange", "gem_flash")):
                g = group(cells, x, y)
                if len(g) >= 2 and (best is None or len(g) > len(best[2])):
                    best = (x, y, g)
    return best


def pixel(board, x, y):
    ox, oy = board["originScreen"]
    c = board["cellScreen"]
    return round(ox + x * c), round(oy - y * c)


def check_growth(exe, out):
    game = Game(exe, out, "growth")
    start = game.run(2, "start")["timerush"]
    assert start["stage"] == 1 and start["growthInterval"] == 0.5, start
    assert start["board"]["width"] == 8 and start["board"]["height"] == 10, start["board"]
    assert grown(start) == 0 and rows_used(start) == 3, start
    # One gem per 0.5 s, left to right.
    frames = [game.first(1 + 30 * k - 5, 1 + 30 * k + 5, lambda r, k=k: grown(r) >= k, f"gem{k}") for k in (1, 2, 8)]
    assert abs(frames[1] - frames[0] - 30) <= 1 and abs(frames[2] - frames[0] - 7 * 30) <= 7, frames
    full = game.run(frames[2], "full")["timerush"]
    assert all(k is not None for k in full["growth"]), full["growth"]
    seven = game.run(frames[2] - 1, "seven")["timerush"]
    assert [k is not None for k in seven["growth"]] == [True] * 7 + [False], seven["growth"]
    # The push: 0.1 s, the board moves up, 0.1 s, then the timer restarts.
    pushed = game.first(frames[2], frames[2] + 20, lambda r: rows_used(r) == 4, "push")
    assert 5 <= pushed - frames[2] <= 8, (frames[2], pushed)
    after = game.run(pushed, "pushed")["timerush"]
    assert grown(after) == 0 and after["state"] == "MoveGridRowUp", after
    done = game.first(pushed, pushed + 12, lambda r: r["state"] == "WaitingForUser", "pushdone")
    assert 5 <= done - pushed <= 7, (pushed, done)
    regrown = game.first(done, done + 40, lambda r: grown(r) >= 1, "regrow")
    assert abs(regrown - done - 30) <= 1, (done, regrown)
    # A tap in the frame the row fills goes after the push: the group moves up and stays.
    board = start["board"]
    pick = largest(board["cells"])
    assert pick, "no group on the first stage's board"
    x, y, g = pick
    px, py = pixel(board, x, y)
    game.tap(frames[2], px, py)
    tapped = game.run(done + 2, "tap-on-push", screenshot=True)["timerush"]
    assert tapped["score"] == 0, tapped["score"]
    assert tapped["board"]["cells"][y + 1][x] == board["cells"][y][x], "the group did not move up"
    print(f"growth: gems at frames {frames}, push at +{pushed - frames[2]}, done +{done - pushed}, "
          f"next gem +{regrown - done}; {game.runs} runs")


def check_overflow(exe, out):
    game = Game(exe, out, "overflow")
    # One tap first, so the game ends with points to store as best.
    start = game.run(2, "start")["timerush"]
    board = start["board"]
    x, y, g = largest(board["cells"])
    game.tap(20, *pixel(board, x, y))
    early = game.run(60, "tap")["timerush"]
    assert early["score"] == 10 * len(g), (early["score"], len(g))
    # Push k happens at first + (k - 1) * cycle: measure the first two, then check each.
    first = game.first(230, 260, lambda r: r["pushes"] >= 1, "push1")
    second = game.first(first + 230, first + 280, lambda r: r["pushes"] >= 2, "push2")
    cycle = second - first
    assert abs(cycle - (8 * 30 + 13)) <= 3, cycle
    height = board["height"]
    counts = []
    k, at = 2, second
    while len(counts) < height - 1:
        k += 1
        assert k < 40, "the board never filled"
        at += cycle
        rush = game.run(at + 2, f"push{k}", screenshot=len(counts) == 3)["timerush"]
        if rush["pushes"] != k or rush["state"] != "MoveGridRowUp":  # a frame of drift in the waits
            at = game.first(at - 8, at + 8, lambda r, k=k: r["pushes"] >= k, f"push{k}")
            rush = game.run(at + 2, f"push{k}")["timerush"]
        assert rush["pushes"] == k, (k, rush["pushes"])
        if rush["overflowCount"]:
            counts.append(rush["overflowCount"])
            assert rush["board"]["overflowRows"] == rush["overflowCount"], rush["board"]["overflowRows"]
    assert counts == list(range(1, height)), counts
    # The next overflowing push ends the game: the fade runs 0.5 s, then the dialog opens.
    end_push = game.first(at + cycle - 8, at + cycle + 8, lambda r: r["pushes"] > k, "end")
    fading = game.run(end_push + 15, "fade", screenshot=True)
    assert fading["timerush"]["state"] == "GameOver", fading["timerush"]["state"]
    assert "GameOverRestartButton" not in [b["name"] for b in fading["buttons"]], "dialog before the fade ended"
    over = game.run(end_push + 60, "gameover", screenshot=True)
    rush = over["timerush"]
    names = [b["name"] for b in over["buttons"]]
    assert "GameOverRestartButton" in names and "GameOverNewGameButton" in names, names
    assert rush["overflowCount"] == height - 1 and rush["pushes"] == k + 1, rush
    assert over["prefs"].get("timerush_best_score") == rush["score"] == early["score"], (over["prefs"], rush["score"])
    later = game.run(end_push + 60 + 5 * FPS, "after-end")["timerush"]
    assert later["pushes"] == k + 1, "pushed after the end"
    assert later["growth"] == rush["growth"] and later["board"]["cells"] == rush["board"]["cells"], "grew after the end"
    # Retry and New Game start over at stage 1 with nothing of the old game left.
    for button in ("GameOverRestartButton", "GameOverNewGameButton"):
        base = list(game.script)
        game.click(end_push + 70, over, button)
        again = game.run(end_push + 100, button, screenshot=True)
        fresh = again["timerush"]
        assert "GameOverRestartButton" not in [b["name"] for b in again["buttons"]], button
        assert fresh["stage"] == 1 and fresh["score"] == 0 and fresh["overflowCount"] == 0, (button, fresh)
        assert fresh["pushes"] == 0 and fresh["board"]["overflowRows"] == 0 and rows_used(fresh) == 3, (button, fresh)
        assert fresh["state"] == "WaitingForUser" and grown(fresh) <= 1, (button, fresh)
        game.script = base
    print(f"overflow: pushes at {first} + k * {cycle} frames, counts {counts}, game over at {end_push}, "
          f"best {rush['score']} stored; {game.runs} runs")

def check_stage(exe, out):
    game = Game(exe, out, "stage")
    frame, rush = 20, None
    while True:
        dump = game.run(frame, f"at{frame}")
        rush = dump["timerush"]
        if rush["stage"] >= 2:
            break
        assert frame < 60 * FPS, "stage 1 never ended"
        pick = largest(rush["board"]["cells"])
        if rush["state"] == "WaitingForUser" and grown(rush) < 7 and pick:
            x, y, g = pick
            game.tap(frame + 1, *pixel(rush["board"], x, y))
            frame += 30
        else:
            frame += 10
    assert rush["stage"] == 2 and rush["targetScore"] == 300 and rush["growthInterval"] == 0.4, rush
    advanced = game.first(frame - 30, frame, lambda r: r["stage"] == 2, "advance")
    at = game.run(advanced, "advanced")
    total = at["timerush"]["score"]
    assert at["timerush"]["stageScore"] == 0, at["timerush"]
    assert total >= 100 and at["prefs"].get("timerush_best_score") == total, (at["prefs"], total)
    game.run(advanced + 20, "banner", screenshot=True)
    # Two seconds of stage 2: the interval is 0.4 s.
    before = game.run(advanced + 60, "stage2-a")["timerush"]
    after = game.run(advanced + 60 + 48, "stage2-b")["timerush"]
    if before["pushes"] == after["pushes"]:
        assert grown(after) - grown(before) == 2, (before["growth"], after["growth"])
    print(f"stage: stage 2 at frame {advanced} with {at['score']} points; {game.runs} runs")


def main():
    exe, out, mode = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(out, exist_ok=True)
    {"growth": check_growth, "overflow": check_overflow, "stage": check_stage}[mode](exe, out)


if __name__ == "__main__":
    main()

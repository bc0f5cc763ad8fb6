#!/usr/bin/env python3
"""Headless time-rush runs that measure the mode's timings from the --state dump.

  rush.py EXE OUT growth   : a gem grows every 0.5 s, left to right; the full row is pushed
                             (0.1 s, push, 0.1 s) before a tap of the same frame; the next gem
                             grows one interval after the push completes.
  rush.py EXE OUT overflow : with no taps the overflow count runs 1 .. H-1 with as many top rows
                             marked; the next overflowing push ends the game once: grey fade,
                             game-over dialog saying "The board overflowed", best score stored,
                             nothing grows or pushes after;
                             Retry and New Game start over at stage 1 with nothing left of it.
  rush.py EXE OUT stage    : taps the largest group until 100 points: stage 2 with its 0.4 s
                             interval and target 300, the best score stored, the stage banner.
  rush.py EXE OUT props    : the first random prop gem (a bomb) 30 s into stage 2; frozen gems on
                             overflow within the 30 s credit; tapping one holds growth for 5 s.
  rush.py EXE OUT smoke    : one run of 4.5 s: eight gems grew and the board was pushed once.
Every run replays the game from its start with the same seed and the same input script, so a
longer run sees exactly what a shorter one saw. Only the standard library is used.
"""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from gemboard import group, pixel  # noqa: E402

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


def largest(cells):
    best = None
    for y, row in enumerate(cells):
        for x, kind in enumerate(row):
            if kind is not None and not kind.startswith(("gem_bomb", "gem_frozen", "gem_exchange", "gem_flash")):
                g = group(cells, x, y)
                if len(g) >= 2 and (best is None or len(g) > len(best[2])):
                    best = (x, y, g)
    return best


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
    assert "gameOverReason" not in fading, fading.get("gameOverReason")
    over = game.run(end_push + 60, "gameover", screenshot=True)
    rush = over["timerush"]
    names = [b["name"] for b in over["buttons"]]
    assert "GameOverRestartButton" in names and "GameOverNewGameButton" in names, names
    assert over.get("gameOverReason") == "The board overflowed", over.get("gameOverReason")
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

def reach_stage_two(game):
    """Taps the largest group until stage 2 begins; the frame of the advance."""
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
    assert rush["stage"] == 2 and rush["targetScore"] == 300 and abs(rush["growthInterval"] - 0.4) < 1e-6, rush
    return game.first(frame - 30, frame, lambda r: r["stage"] == 2, "advance")


def check_stage(exe, out):
    game = Game(exe, out, "stage")
    advanced = reach_stage_two(game)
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
    print(f"stage: stage 2 at frame {advanced} with {total} points; {game.runs} runs")


def props_on(rush):
    found = {}
    for row in rush["board"]["cells"]:
        for kind in row:
            if kind and kind.startswith(("gem_bomb", "gem_frozen", "gem_exchange", "gem_flash")):
                found[kind] = found.get(kind, 0) + 1
    return found


def check_props(exe, out):
    game = Game(exe, out, "props")
    advanced = reach_stage_two(game)
    # No taps from here: the board rises at 0.4 s a gem until it overflows.
    first_bomb = game.first(advanced + 30 * FPS - 10, advanced + 30 * FPS + 10, lambda r: "gem_bomb" in props_on(r), "bomb")
    assert abs(first_bomb - advanced - 30 * FPS) <= 1, (advanced, first_bomb)
    # Frozen gems: one attempt per rise of the overflow count, allowed while the 30 s credit
    # (counting down from the game's start) is used up; never a third prop gem on the board.
    calm = game.run(advanced, "calm")["timerush"]
    assert not props_on(calm), props_on(calm)
    overflow_frames, credit, frozen_at = [], 0.0, None
    while len(overflow_frames) < 4:
        n = len(overflow_frames) + 1
        low = overflow_frames[-1] if overflow_frames else advanced
        at = game.first(low, advanced + 60 * FPS, lambda r, n=n: r["overflowCount"] >= n, f"overflow{n}")
        overflow_frames.append(at)
        before = game.run(at - 1, f"before{n}")["timerush"]
        rush = game.run(at, f"overflow-at{n}", screenshot=n == 1)["timerush"]
        spawned = 0
        if credit - at / FPS <= 0:
            credit += 30
            spawned = 1 if sum(props_on(before).values()) < 2 else 0
        frozen_before = props_on(before).get("gem_frozen", 0)
        assert props_on(rush).get("gem_frozen", 0) in (frozen_before + spawned, frozen_before + spawned - 1), \
            (n, at, props_on(before), props_on(rush), spawned)
        if n == 1:
            assert spawned == 1 and props_on(rush).get("gem_frozen") == 1, props_on(rush)
            frozen_at = (at, rush)
    print(f"props: stage 2 at {advanced}, first bomb at +{first_bomb - advanced} frames, overflows at "
          f"{overflow_frames}; {game.runs} runs")
    # The frozen hold: tapping the frozen gem stops growth for 5 s and shows the mask.
    at, rush = frozen_at
    hold = Game(exe, out, "hold")
    hold.script = list(game.script)
    board = rush["board"]
    x, y = next((x, y) for y, row in enumerate(board["cells"]) for x, k in enumerate(row) if k == "gem_frozen")
    tap = at + 10
    hold.tap(tap, *pixel(board, x, y))
    start = tap + 1 + 13  # the frozen visual shows for 0.2 s, then the hold begins
    held = hold.run(start + 20, "mask", screenshot=True)["timerush"]
    assert held["board"]["cells"][y][x] != "gem_frozen", "the frozen gem is still there"
    before = grown(held)
    late = hold.run(start + 5 * FPS - 10, "held")["timerush"]
    assert grown(late) == before and late["pushes"] == held["pushes"], (before, late["growth"])
    after = hold.run(start + 5 * FPS + 10, "released")["timerush"]
    assert grown(after) == before + 1, (before, after["growth"])
    print(f"hold: frozen gem tapped at {tap}; nothing grew for 5 s, then growth resumed; {hold.runs} runs")


def check_smoke(exe, out):
    game = Game(exe, out, "smoke")
    rush = game.run(270, "end", screenshot=True)["timerush"]
    assert rush["pushes"] == 1 and rows_used(rush) == 4 and rush["state"] == "WaitingForUser", rush
    assert rush["stage"] == 1 and rush["overflowCount"] == 0 and grown(rush) == 0, rush
    print("smoke: one push after eight gems")


def main():
    exe, out, mode = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(out, exist_ok=True)
    {"growth": check_growth, "overflow": check_overflow, "stage": check_stage, "props": check_props, "smoke": check_smoke}[mode](exe, out)


if __name__ == "__main__":
    main()

"""Replays end to end: a game played by the built-in player, taken from its --state dump as a share
code, watched with --replay, ends on the same score and board; damaged and foreign codes exit 2
with one line; the daily board is the same in two data folders on one date and not on the next.

    python3 tests/e2e/replay/replays.py EXE WORK
"""
import base64
import json
import os
import shutil
import subprocess
import sys

ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def run(exe, work, name, args, expect_code=0, prefs=None):
    data = os.path.join(work, name + "-data")
    shutil.rmtree(data, ignore_errors=True)
    if prefs:
        os.makedirs(data)
        with open(os.path.join(data, "preferences.json"), "w") as f:
            json.dump(prefs, f)
    state = os.path.join(work, name + ".json")
    done = subprocess.run([exe, "--headless", "--data-dir", data, "--ads", "none", "--state", state] + args,
                          env=ENV, capture_output=True, text=True, timeout=600)
    if done.returncode != expect_code:
        sys.exit(f"{name}: exit {done.returncode}, not {expect_code}\n{done.stderr[-3000:]}")
    if expect_code != 0:
        return done
    with open(state) as f:
        return json.load(f)


def played(exe, work, mode, scene, frames, prefs, extra=()):
    """An --autoplay run in which a game of `scene` ends (the player wanders to the menu now and
    then: a few seeds are tried); its dump."""
    for seed in range(1, 13):
        dump = run(exe, work, f"{mode}-played-{seed}", ["--scene", scene, "--seed", str(seed), "--frames", str(frames),
                                                         "--autoplay"] + list(extra), prefs=prefs)
        if dump.get("replayEnd", {}).get("mode") == mode:
            return dump
    sys.exit(f"{mode}: no game of {scene} ended in twelve autoplay runs")


def fnv1a32(data):
    h = 2166136261
    for b in data:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return h


def with_rules_version(code, version):
    """The same replay, sealed again, under another rules version (the byte after the format)."""
    body = code[len("GLR1-"):]
    raw = bytearray(base64.urlsafe_b64decode(body + "=" * (-len(body) % 4)))[:-4]
    raw[1] = version
    raw += fnv1a32(raw).to_bytes(4, "little")
    return "GLR1-" + base64.urlsafe_b64encode(bytes(raw)).decode().rstrip("=")


def crowded_time_rush(exe, work):
    """The game's content with a low, full time-rush board of eight kinds: the built-in player is
    good at time rush, and this ends its game before it wanders off to the menu."""
    folder = os.path.join(work, "crowded-assets")
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(os.path.join(os.path.dirname(exe), "assets"), folder)
    path = os.path.join(folder, "levels.json")
    with open(path) as f:
        levels = json.load(f)
    kinds = ["gem_red", "gem_blue", "gem_green", "gem_yellow", "gem_purple", "gem_orange", "gem_cyan", "gem_pink"]
    letters = "ROYGBP"
    rows = [((letters[(y * 3) % 6:] + letters[:(y * 3) % 6]) * 2)[:8] for y in range(4)]
    rush = levels["timeRush"]
    for stage in rush["stages"]:
        stage.update(gems=kinds, width=8, height=4, layout=rows)
    rush["random"]["height"] = 4
    with open(path, "w") as f:
        json.dump(levels, f)
    return folder


def main():
    exe, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    crowded = ["--assets", crowded_time_rush(exe, work)]
    codes = {}
    # A stage far beyond the built-in player's reach makes a classic game end soon, with props in stock.
    late = {"glimmer_level": 14, "glimmer_score": 100, "props_hammer": 2, "props_bomb": 1, "props_change": 1}
    for mode, scene, frames, prefs, extra in (
            ("classic", "GlimmerGameScene", 9000, late, []),
            ("timerush", "TimeRushGameScene", 4500, {"props_frozen": 2, "props_reorder": 1}, crowded),
            # The daily board's game is the day's whatever the seed: stage 14 ends it well within 4000
            # frames, and a longer run lets the player wander on into the other modes.
            ("daily", "DailyGameScene", 4000, {"daily_day": 20812, "daily_level": 14}, ["--date", "2026-12-25"])):
        game = played(exe, work, mode, scene, frames, prefs, extra)
        code = game["replayCode"]
        codes[mode] = code
        content = crowded if mode == "timerush" else []
        watched = run(exe, work, f"{mode}-watched", ["--replay", code] + content)
        w = watched.get("replayWatch", {})
        check(watched.get("scene") == scene, f"{mode}: --replay opens {scene} (got {watched.get('scene')})")
        check(w.get("result") == "matched", f"{mode}: the replay plays out as recorded (got {w.get('result')})")
        check(w.get("score") == game["replayEnd"]["score"],
              f"{mode}: same score {game['replayEnd']['score']} (got {w.get('score')})")
        check(w.get("board") == game["replayEnd"]["board"], f"{mode}: same board at the end")
        path = os.path.join(work, f"{mode}.replay")
        with open(path, "w") as f:
            f.write(code + "\n")
        from_file = run(exe, work, f"{mode}-from-file", ["--replay-file", path] + content)
        check(from_file.get("replayWatch", {}).get("result") == "matched", f"{mode}: --replay-file plays it too")

    # The viewer's keys and presses on the board do not reach the game being watched...
    code = codes["classic"]
    noise = os.path.join(work, "noise.txt")
    with open(noise, "w") as f:
        keys = ["space", "up", "left", "down", "1", "return", "right", "2"]
        for frame in range(20, 2400, 7):
            f.write(f"{frame} key {keys[frame % len(keys)]}\n")
            if frame % 49 == 0:
                f.write(f"{frame} down 187 300\n{frame + 1} up 187 300\n")
    disturbed = run(exe, work, "classic-disturbed", ["--replay", code, "--input", noise])
    check(disturbed.get("replayWatch", {}).get("result") == "matched", "classic: a viewer's keys and taps change nothing")
    # ... and the back key leaves the watch for the menu, which then stores as before.
    with open(noise, "w") as f:
        f.write("60 key escape\n")
    left = run(exe, work, "classic-left", ["--replay", code, "--input", noise, "--frames", "120"])
    check(left.get("scene") == "MainMenuScene", f"classic: Escape leaves the watch for the menu (got {left.get('scene')})")

    for name, bad, says in (("damaged", code[:-6] + ("AAAAAA" if not code.endswith("AAAAAA") else "BBBBBB"), "damaged"),
                            ("cut", code[: len(code) // 2], "damaged"),
                            ("foreign", with_rules_version(code, 99), "another version of the game's rules"),
                            ("not-a-code", "hello", "not a Glimmerloom replay"),
                            ("other-content", codes["timerush"], "other levels or gems")):
        done = run(exe, work, f"bad-{name}", ["--replay", bad, "--frames", "10"], expect_code=2)
        lines = done.stderr.strip().splitlines()
        check(len(lines) == 1 and says in lines[0], f"{name} code: exit 2 with one line saying '{says}' ({lines})")

    def daily_board(name, date):
        dump = run(exe, work, name, ["--scene", "DailyGameScene", "--date", date, "--frames", "400"])
        return dump["classic"]["board"]["cells"]

    first = daily_board("daily-a", "2026-12-25")
    check(first == daily_board("daily-b", "2026-12-25"), "daily: two data folders get the same board on one date")
    check(first != daily_board("daily-c", "2026-12-26"), "daily: the next date has another board")

    print(f"{len(failures)} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()

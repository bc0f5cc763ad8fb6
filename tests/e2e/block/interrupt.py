#!/usr/bin/env python3
"""SIGINT and SIGTERM end a run of the real program like a window close.

  interrupt.py EXE OUT headless|window

For each signal: a block game with one piece placed runs without a frame limit; once a scripted
pause has shown that the game is in progress, its save files are removed and the signal is sent.
The program must stop by itself with 128 + the signal number, having saved the game again (the
board and tray files, pauseScore and pauseStep), written the state dump and the screenshot.
Only the standard library is used.
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import time

EXE, OUT, MODE = sys.argv[1], sys.argv[2], sys.argv[3]
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
LIMIT = 60  # seconds a step may take before the test gives up on it


def fail(what):
    sys.exit(f"interrupt {MODE}: {what}")


def args(data, frames, state, *extra):
    out = [EXE, "--scene", "BlockPuzzleScene", "--seed", "7", "--frames", str(frames), "--data-dir", data,
           "--state", state, "--ads", "none"]
    if MODE == "headless":
        out.append("--headless")
    return out + list(extra)


def load(path):
    with open(path) as f:
        return json.load(f)


def drop_script(look, path):
    """Drags tray piece 0 so its top-left cell lands on board cell (2, 2), then pauses and resumes."""
    piece = look["block"]["tray"][0]
    sx, sy = (round(v) for v in piece["screen"])
    cx, cy = look["block"]["board"]["cellScreen"][2][2]
    dx, dy = piece["dragAnchorOffset"]
    fx, fy = round(cx - dx), round(cy - dy)
    with open(path, "w") as f:
        f.write(f"5 down {sx} {sy}\n6 move {(sx + fx) // 2} {(sy + fy) // 2}\n8 move {fx} {fy}\n9 up {fx} {fy}\n"
                "30 pause\n31 resume\n")


def wait_for(paths, proc):
    deadline = time.monotonic() + LIMIT
    while not all(os.path.exists(p) for p in paths):
        if proc.poll() is not None:
            fail(f"the program ended early with {proc.returncode}: {proc.stderr.read()}")
        if time.monotonic() > deadline:
            proc.kill()
            fail(f"the scripted pause never saved {paths}")
        time.sleep(0.02)


def csv_rows(path):
    with open(path, encoding="utf-8-sig") as f:
        return [line.rstrip("\n").split(",") for line in f][1:]


def check(sig):
    name = signal.Signals(sig).name
    work = os.path.join(OUT, name)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(work, "data")
    look_state = os.path.join(work, "look.json")
    done = subprocess.run(args(os.path.join(work, "look"), 3, look_state), env=ENV, capture_output=True, text=True,
                          timeout=LIMIT)
    if done.returncode != 0:
        fail(f"look run exited with {done.returncode}: {done.stderr}")
    script = os.path.join(work, "drop.txt")
    drop_script(load(look_state), script)

    state, shot = os.path.join(work, "state.json"), os.path.join(work, "last.png")
    saves = [os.path.join(data, "normal", f) for f in ("dragblocks.csv", "blocks.csv")]
    proc = subprocess.Popen(args(data, 100000000, state, "--input", script, "--screenshot", shot), env=ENV,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    wait_for(saves, proc)
    for path in saves:
        os.remove(path)
    proc.send_signal(sig)
    try:
        _, err = proc.communicate(timeout=LIMIT)
    except subprocess.TimeoutExpired:
        proc.kill()
        fail(f"{name} did not end the run")
    if proc.returncode != 128 + sig:
        fail(f"{name}: exit {proc.returncode}, expected {128 + sig}\n{err}")

    for path in saves + [state, shot]:
        if not os.path.exists(path):
            fail(f"{name}: {os.path.relpath(path, work)} was not written")
    dump = load(state)["block"]
    if dump["step"] != 1 or dump["isGameOver"]:
        fail(f"{name}: the dump shows step {dump['step']}, game over {dump['isGameOver']}; expected one placement")
    board = {(int(r[1]), int(r[2])): int(r[3]) for r in csv_rows(saves[1])}
    for row, values in enumerate(dump["board"]["values"]):
        for col, value in enumerate(values):
            if board.get((row, col)) != value:
                fail(f"{name}: blocks.csv has {board.get((row, col))} at ({row}, {col}), the game {value}")
    tray = [(int(r[0]), int(r[1])) for r in csv_rows(saves[0])]
    if tray != [(p["placeIndex"], p["type"]) for p in dump["tray"]] or len(tray) != 2:
        fail(f"{name}: dragblocks.csv holds {tray}, the game's tray {dump['tray']}")
    prefs = load(os.path.join(data, "preferences.json"))
    if prefs.get("pauseScore") != dump["score"] or prefs.get("pauseStep") != 1:
        fail(f"{name}: preferences hold pauseScore {prefs.get('pauseScore')}, pauseStep {prefs.get('pauseStep')}")


for s in (signal.SIGINT, signal.SIGTERM):
    check(s)
print(f"interrupt {MODE}: ok")

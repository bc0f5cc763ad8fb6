#!/usr/bin/env python3
"""The kill test: the real program saving in a loop, killed at random moments.

  kill.py EXE WORK [KILLS] [SEED] [SCENE]

Each round starts a headless block game (or SCENE, such as GlimmerGameScene) played by
--autoplay, with an application pause (a save) every few frames (the classic game saves at each
stage), and kills it (SIGKILL) at a random moment, from early in its start to as long
again after it (the start is timed first, so a slow build is killed while saving too). Then every file of the data folder
is checked: preferences.json is a JSON object of integers; a block save is whole (the manifest
and both CSV files it seals, or their sealed temporary files a kill left before the renames), and
no save file is empty. A second run then starts the mode without a player: it must restore
exactly the sealed game (score, step, board) and report no damage. The folder is kept across
rounds, so each round starts from what the last one left. Only the standard library is used.

The classic stage and score ("glimmer_level", "glimmer_score") must be a pair the game showed:
none, or one the game named in its "stage N starts with S points" line (said before it is saved)
in this round or an earlier one, or stage 1 with 0 points.

The rounds run in lanes side by side, one per core this process may use (KILL_LANES overrides
it), each a copy of this script with its own folder WORK/lane-N, its share of the kills and seed
SEED * 1000 + N; a failing lane names its folder and seed, and
`KILL_LANES=1 kill.py EXE WORK KILLS SEED` replays it alone. The whole run must end within a
limit reckoned from a start timed first, so a slow build gets longer and a hang is not waited out.
"""
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time

EXE, WORK = sys.argv[1], sys.argv[2]
KILLS = int(sys.argv[3]) if len(sys.argv) > 3 else 300
SEED = int(sys.argv[4]) if len(sys.argv) > 4 else 1
SCENE = sys.argv[5] if len(sys.argv) > 5 else "BlockPuzzleScene"
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
DATA = os.path.join(WORK, "data")
NORMAL = os.path.join(DATA, "normal")


def fail(what):
    sys.exit(f"kill test: {what}")


def fnv1a64(data):
    h = 14695981039346656037
    for b in data:
        h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


def read(path):
    with open(path, "rb") as f:
        return f.read()


def sealed(data, seal):
    return len(data) == seal["size"] and fnv1a64(data) == int(seal["fnv1a64"], 16)


def csv_records(data, name):
    if not data.startswith(b"\xef\xbb\xbf") or not data.endswith(b"\n"):
        fail(f"{name} is torn (no byte-order mark or no final line feed)")
    lines = data[3:].decode("utf-8").split("\n")[:-1]
    return lines[0].split(","), [line.split(",") for line in lines[1:]]


STAGE_LINE = re.compile(rb"GlimmerManager: stage (\d+) starts with (-?\d+) points")
SHOWN = {(1, 0)}  # the classic stages and scores the game showed, over all rounds


def check_classic(prefs, round_):
    """The stored classic progress is none or a pair the game showed; returns it."""
    level, score = prefs.get("glimmer_level"), prefs.get("glimmer_score")
    if level is None and score is None:
        return None
    if (level, score) not in SHOWN:
        fail(f"round {round_}: preferences.json holds stage {level} with score {score}, a pair the game never showed")
    return level, score


def check_files(round_):
    """Checks the folder; returns the game the next start must restore, or None for a fresh one."""
    prefs_path = os.path.join(DATA, "preferences.json")
    prefs = {}
    if os.path.exists(prefs_path):
        try:
            prefs = json.loads(read(prefs_path))
        except ValueError as e:
            fail(f"round {round_}: preferences.json is torn: {e}")
        if not isinstance(prefs, dict) or not all(isinstance(v, int) for v in prefs.values()):
            fail(f"round {round_}: preferences.json is not an object of integers")
    if SCENE == "GlimmerGameScene":
        return check_classic(prefs, round_)
    for name in ("preferences.json.corrupt",):
        if os.path.exists(os.path.join(DATA, name)):
            fail(f"round {round_}: {name} appeared: a save was seen as corrupt")
    if not os.path.isdir(NORMAL):
        return None
    files = os.listdir(NORMAL)
    for f in files:
        if ".tmp-" not in f and os.path.getsize(os.path.join(NORMAL, f)) == 0:
            fail(f"round {round_}: {f} is empty")
    board_path, manifest_path = os.path.join(NORMAL, "blocks.csv"), os.path.join(NORMAL, "manifest.json")
    if not os.path.exists(manifest_path):
        if os.path.exists(board_path):
            fail(f"round {round_}: blocks.csv without its manifest")
        return None
    try:
        manifest = json.loads(read(manifest_path))
    except ValueError as e:
        fail(f"round {round_}: manifest.json is torn: {e}")

    def current(name):
        """The sealed bytes of `name`: the file itself or a temporary file awaiting its rename."""
        candidates = [name] + [f for f in files if f.startswith(name + ".tmp-")]
        for c in candidates:
            path = os.path.join(NORMAL, c)
            if os.path.exists(path) and sealed(read(path), manifest[name]):
                return read(path)
        return None

    tray, board = current("dragblocks.csv"), current("blocks.csv")
    if board is None and not os.path.exists(board_path):
        return None  # a restore's clean-up was cut short: the save was already used
    if tray is None or board is None:
        fail(f"round {round_}: the manifest does not match the files it seals ({sorted(files)})")
    columns, cells = csv_records(board, "blocks.csv")
    if columns != ["type", "row", "column", "value", "color"] or len(cells) != 64:
        fail(f"round {round_}: blocks.csv has the wrong shape")
    csv_records(tray, "dragblocks.csv")
    values = [[0] * 8 for _ in range(8)]
    for _, r, c, v, _ in cells:
        values[int(r)][int(c)] = int(v)
    return {"score": manifest["pauseScore"], "step": manifest["pauseStep"], "values": values}


def run(*extra, frames, state=None, script=None, data=DATA):
    cmd = [EXE, "--headless", "--scene", SCENE, "--data-dir", data, "--ads", "none",
           "--frames", str(frames)]
    if state:
        cmd += ["--state", state]
    if script and SCENE == "BlockPuzzleScene":  # the classic game saves as it plays; a pause would halt it
        cmd += ["--input", script]
    return cmd + list(extra)


def main():
    rng = random.Random(SEED)
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(DATA)
    script = os.path.join(WORK, "pauses.txt")
    with open(script, "w") as f:
        for frame in range(3, 200000, 4):
            f.write(f"{frame} pause\n{frame + 1} resume\n")
    state = os.path.join(WORK, "state.json")
    # How long a start takes up to its first saves (0.1 s in a release build, seconds under the
    # sanitizers): the kills fall from early in the start to as far again past it, so each
    # build meets the restore, the clean-up and the saves, and no round lasts longer than needed.
    probe = time.monotonic()
    subprocess.run(run(frames=8, script=script, data=os.path.join(WORK, "probe")), env=ENV, capture_output=True, timeout=120)
    start = max(time.monotonic() - probe, 0.05)
    restored = saved = 0
    started = time.monotonic()
    for round_ in range(1, KILLS + 1):
        proc = subprocess.Popen(run("--autoplay", "--seed", str(rng.randrange(1 << 30)), frames=10000000, script=script),
                                env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        time.sleep(rng.uniform(0.25 * start, 1.5 * start + 0.2))
        proc.send_signal(signal.SIGKILL)
        _, err = proc.communicate()
        SHOWN.update((int(level), int(score)) for level, score in STAGE_LINE.findall(err))
        if proc.returncode not in (-signal.SIGKILL, 0):
            fail(f"round {round_}: the game ended with {proc.returncode} before the kill: {err.decode()[-2000:]}")
        expected = check_files(round_)
        saved += expected is not None
        if round_ % 3 and round_ != KILLS:
            continue  # the next round's start restores it; every third round looks at the restore itself
        check = subprocess.run(run(frames=2, state=state), env=ENV, capture_output=True, timeout=120)
        if check.returncode != 0:
            fail(f"round {round_}: the restart ended with {check.returncode}: {check.stderr.decode()[-2000:]}")
        if b"damaged" in check.stderr or b"failed" in check.stderr:
            fail(f"round {round_}: the restart reported: {check.stderr.decode()[-2000:]}")
        with open(state) as f:
            dump = json.load(f)
        if SCENE == "GlimmerGameScene":
            got = (dump["classic"]["level"], dump["classic"]["score"])
            restored += expected is not None
            if got != (expected or (1, 0)):
                fail(f"round {round_}: the restart began stage {got[0]} with {got[1]} points, the save held {expected}")
            continue
        block = dump["block"]
        if expected:
            restored += 1
            got = {"score": block["score"], "step": block["step"], "values": block["board"]["values"]}
            # The board dump is row 0 at the top, as the file is.
            if got != expected:
                fail(f"round {round_}: the restart restored {got}, the save held {expected}")
        elif block["score"] != 0 or block["step"] != 0:
            fail(f"round {round_}: no save, yet the restart began at score {block['score']}")
    if KILLS >= 20 and not saved:
        fail(f"no round of {KILLS} lived to its first save (a start takes {start:.2f} s)")
    print(f"kill test: {KILLS} kills, {saved} with a save on disk, {restored} restores compared, "
          f"{time.monotonic() - started:.0f} s (a start takes {start:.2f} s)")


def lanes():
    """Shares the kills among lanes side by side; returns when all are done or one failed."""
    count = max(1, min(int(os.environ.get("KILL_LANES", 0)) or len(os.sched_getaffinity(0)), KILLS))
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    probe = time.monotonic()
    subprocess.run(run(frames=8, data=os.path.join(WORK, "probe")), env=ENV, capture_output=True, timeout=120)
    start = max(time.monotonic() - probe, 0.05)
    # A round lasts about 1.2 starts (the kill falls within 1.5 starts, every third restarts to
    # check); four starts a round leaves room for a machine busier than at the timing.
    shares = [KILLS // count + (i < KILLS % count) for i in range(count)]
    limit = 60 + max(shares) * (4 * start + 0.5)
    started = time.monotonic()
    running = []
    for i, kills in enumerate(shares):
        folder, seed = os.path.join(WORK, f"lane-{i}"), SEED * 1000 + i
        proc = subprocess.Popen([sys.executable, __file__, EXE, folder, str(kills), str(seed), SCENE],
                                env=dict(os.environ, KILL_LANES="1"), stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, start_new_session=True)
        running.append((proc, folder, seed))

    def stop_all():
        for proc, _, _ in running:
            if proc.poll() is None:
                os.killpg(proc.pid, signal.SIGKILL)  # the lane and the game it runs
            proc.wait()

    while any(proc.poll() is None for proc, _, _ in running):
        for proc, folder, seed in running:
            if proc.poll() not in (None, 0):
                stop_all()
                fail(f"the lane in {folder} (seed {seed}) failed:\n{proc.stdout.read().decode()[-3000:]}")
        if time.monotonic() - started > limit:
            stop_all()
            fail(f"not done after {limit:.0f} s ({KILLS} kills in {count} lanes; a start takes {start:.2f} s)")
        time.sleep(0.1)
    totals = [0, 0, 0]
    for proc, folder, seed in running:
        out = proc.stdout.read().decode()
        found = re.search(r"(\d+) kills, (\d+) with a save on disk, (\d+) restores compared", out)
        if proc.returncode != 0 or not found:
            fail(f"the lane in {folder} (seed {seed}) failed:\n{out[-3000:]}")
        totals = [t + int(n) for t, n in zip(totals, found.groups())]
    if KILLS >= 20 and not totals[1]:
        fail(f"no round of {KILLS} lived to its first save (a start takes {start:.2f} s)")
    print(f"kill test: {totals[0]} kills in {count} folders side by side, {totals[1]} with a save on disk, "
          f"{totals[2]} restores compared, {time.monotonic() - started:.0f} s "
          f"(a start takes {start:.2f} s, the limit was {limit:.0f} s)")


if os.environ.get("KILL_LANES") == "1":
    main()
else:
    lanes()

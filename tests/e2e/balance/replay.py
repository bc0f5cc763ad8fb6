#!/usr/bin/env python3
"""The balance tool's time-rush game, replayed by the real program.

  replay.py BALANCE EXE OUT MODEL : glimmer_balance plays one time-rush game with MODEL and seed 7
                                    and writes its taps as an input script; the program, headless
                                    with the same seed, replays the script for as many frames and
                                    must end with the same score, stage and stage points.
Only the standard library is used.
"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import headless  # noqa: E402


def main():
    balance, exe, out, model = sys.argv[1:5]
    os.makedirs(out, exist_ok=True)
    script = os.path.join(out, f"replay-{model}.txt")
    done = subprocess.run([balance, "--replay-script", script, "--models", model, "--first-seed", "7",
                           "--rush-minutes", "2"], env=headless.ENV, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"glimmer_balance: exit {done.returncode}\n{done.stderr}")
    sim = json.loads(done.stdout)
    with open(script) as f:
        taps = f.read()
    if taps.count(" down ") < 20:
        sys.exit(f"only {taps.count(' down ')} taps: the model hardly played\n{done.stdout}")
    state = headless.run(exe, out, f"replay-{model}", sim["frames"], script=taps, scene="TimeRushGameScene",
                         extra=["--analytics", "off"])
    rush = state["timerush"]
    real = {"score": rush["score"], "stage": rush["stage"], "stageScore": rush["stageScore"],
            "gameOver": rush["state"] == "GameOver"}
    expected = {k: sim[k] for k in real}
    if real != expected:
        sys.exit(f"the program's game differs from the balance tool's:\n  program {real}\n  balance {expected}")
    print(f"{model}: {sim['frames']} frames, {taps.count(' down ')} taps, score {real['score']}, "
          f"stage {real['stage']}, game over {real['gameOver']}: the same both ways")


if __name__ == "__main__":
    main()

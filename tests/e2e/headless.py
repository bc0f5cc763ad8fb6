"""One headless run of the real program for the e2e scripts: a script of input, the --state dump back."""
import json
import os
import shutil
import subprocess
import sys

ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")


def run(exe, out, name, frames, script=None, data=None, scene=None, extra=()):
    """Runs `frames` frames with seed 7 and no ads; writes OUT/NAME.{txt,json,png}; returns the dump.

    The data folder is `data`, or a fresh OUT/NAME-data; a failed run ends the test with its stderr."""
    if data is None:
        data = os.path.join(out, name + "-data")
        shutil.rmtree(data, ignore_errors=True)
    state = os.path.join(out, name + ".json")
    args = [exe, "--headless", "--seed", "7", "--frames", str(frames), "--data-dir", data, "--ads", "none",
            "--state", state, "--screenshot", os.path.join(out, name + ".png")]
    if scene:
        args += ["--scene", scene]
    if script:
        path = os.path.join(out, name + ".txt")
        with open(path, "w") as f:
            f.write(script)
        args += ["--input", path]
    done = subprocess.run(args + list(extra), env=ENV, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"{name}: exit {done.returncode}\n{done.stderr}")
    with open(state) as f:
        return json.load(f)

#!/usr/bin/env python3
"""Input from outside the game is refused with one line, and an early SIGTERM still ends as documented.

  outside_input.py EXE WORK

Each bad command line, input script and content file must end the program at once with its exit
code (2 for the command line and the script, 1 for the content) and exactly one line on standard
error, having made no folder of an option's name; a FIFO, a device or a folder in place of a file
must not block or exhaust memory. Then a SIGTERM that is already pending when the program starts
(sent while the starting process blocked it) must end the run with 143, as a later one does.
"""
import os
import shutil
import signal
import subprocess
import sys

EXE, WORK = os.path.abspath(sys.argv[1]), sys.argv[2]
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets")
failures = []


def run(args, **kw):
    return subprocess.run([EXE] + args, env=ENV, capture_output=True, text=True, timeout=30, cwd=WORK, **kw)


def refused(what, args, code, fragment):
    try:
        done = run(args)
    except subprocess.TimeoutExpired:
        failures.append(f"{what}: still running after 30 s")
        return
    lines = [line for line in done.stderr.splitlines() if line.strip()]
    if done.returncode != code or len(lines) != 1 or fragment not in lines[0]:
        failures.append(f"{what}: exit {done.returncode} (expected {code}) with {len(lines)} lines: {done.stderr[-600:]!r}")


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    data = os.path.join(WORK, "data")
    base = ["--headless", "--frames", "5", "--ads", "none", "--data-dir", data]
    # The command line.
    for what, args, fragment in [
        ("a frame count beyond any run", ["--headless", "--frames", "99999999999999999999999"], "--frames: expected"),
        ("a frame count beyond the limit", ["--headless", "--frames", "2147483648"], "--frames: expected"),
        ("a frame count with an exponent", ["--headless", "--frames", "1e3"], "--frames: expected"),
        ("no frames at all", ["--headless", "--frames", "0"], "--frames: expected"),
        ("a seed beyond 64 bits", base + ["--seed", "999999999999999999999999"], "--seed: expected"),
        ("a negative seed", base + ["--seed", "-1"], "--seed: expected"),
        ("an option taken for the data folder", ["--frames", "5", "--data-dir", "--headless"], "--data-dir: expected a name"),
        ("an option taken for the script", base + ["--input", "--mute"], "--input: expected a name"),
        ("an unknown option", base + ["--fly"], "--fly"),
    ]:
        refused(what, args, 2, fragment)
    if os.path.exists(os.path.join(WORK, "--headless")):
        failures.append("a folder named --headless was made")
    # The input script.
    fifo = os.path.join(WORK, "fifo")
    os.mkfifo(fifo)
    folder = os.path.join(WORK, "folder")
    os.makedirs(folder)
    long_line = os.path.join(WORK, "long.txt")
    with open(long_line, "w") as f:
        f.write("1 down 5 " + "7" * 50 + "x" * 1000000 + "\n")
    for what, path, fragment in [
        ("a FIFO as the script", fifo, "it is not a regular file"),
        ("/dev/zero as the script", "/dev/zero", "it is not a regular file"),
        ("a folder as the script", folder, "it is not a regular file"),
        ("a missing script", os.path.join(WORK, "none.txt"), "there is no such file"),
        ("a line of a million characters", long_line, "X and Y must be numbers"),
    ]:
        refused(what, base + ["--input", path], 2, fragment)
    done = run(base + ["--input", long_line])
    if len(done.stderr) > 400:
        failures.append(f"the error for a long line quotes {len(done.stderr)} characters")
    # The content.
    for name, make in [("gems.json", os.mkfifo), ("sounds.json", lambda p: os.symlink("/dev/zero", p))]:
        assets = os.path.join(WORK, "assets-" + name)
        shutil.copytree(ASSETS, assets)
        os.remove(os.path.join(assets, name))
        make(os.path.join(assets, name))
        refused(f"{name} not a regular file", base + ["--assets", assets], 1, name)

    # SIGTERM pending at the start: blocked and sent by the starting process before the exec.
    def pending_sigterm():
        signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM})
        os.kill(os.getpid(), signal.SIGTERM)

    state = os.path.join(WORK, "state.json")
    done = run(["--headless", "--frames", "600", "--ads", "none", "--data-dir", data, "--state", state],
               preexec_fn=pending_sigterm)
    if done.returncode != 143 or not os.path.exists(state):
        failures.append(f"a SIGTERM at the start: exit {done.returncode} (expected 143, state dump written): {done.stderr[-600:]}")

    if failures:
        sys.exit("outside input:\n  " + "\n  ".join(failures))
    print("outside input: every bad input refused with one line; an early SIGTERM exits 143")


main()

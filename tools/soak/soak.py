#!/usr/bin/env python3
"""A seeded random player for the game, through the automation driver.

It plays the real scenes as a careless player would: it moves the axes, presses the buttons
of the input bindings, keys and shown on-screen buttons, loads scenes, restarts them, picks
levels and heroes, and now and then quits and starts the game again on the same data folder.
It reports crashes (the game ended without being asked to), hangs (a command that got no
answer within --hang-seconds of real time), sanitizer messages on standard error, and the
resident memory of the game over game time (from /proc).

The same seed, binary and content give the same commands: the player's choices come from its
own generator, and the game runs with the same --seed and a fixed frame delta.

Exit code: 0 when nothing went wrong, 1 on a crash, a hang or a sanitizer message, 2 on a bad
command line.
"""
import argparse
import json
import os
import random
import select
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

FRAME_DT = 1.0 / 60.0
AXES = ["Horizontal", "Vertical", "Mouse X", "Mouse Y"]
BUTTONS = ["Fire1", "Fire2", "Fire3", "Jump", "Guard", "Dodge", "Skill1", "Skill2", "Pause"]
KEYS = ["e", "return", "escape", "h", "m", "p", "space", "1", "2", "3", "6", "tab"]
SCENES = ["MainMenu", "LevelManager", "Main_Scene"]
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "ERROR: UndefinedBehaviorSanitizer", "WARNING: AddressSanitizer")


class Trouble(Exception):
    """The game crashed or hung: the run records it and goes on with a new process."""

    def __init__(self, kind, detail):
        super().__init__(f"{kind}: {detail}")
        self.kind = kind
        self.detail = detail


class Game:
    """One game process under the driver."""

    def __init__(self, binary, data_dir, seed, hang_seconds, stderr_path, extra, wrap, windowed=False):
        self.hang_seconds = hang_seconds
        self.stderr_path = stderr_path
        self.stderr = open(stderr_path, "ab")
        cmd = [binary] + ([] if windowed else ["--headless"]) + [
            "--drive", "--seed", str(seed), "--data-dir", data_dir,
            "--frame-dt", repr(FRAME_DT), "--ads", "scripted"] + extra
        cmd = shlex.split(wrap) + cmd
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.stderr)
        self.buffer = b""

    def send(self, command):
        """Sends one command and returns its answer (a dict)."""
        try:
            self.proc.stdin.write((json.dumps(command) + "\n").encode())
            self.proc.stdin.flush()
        except (BrokenPipeError, OSError):
            raise self.crashed(command)
        return self.answer(command)

    def answer(self, command):
        deadline = time.monotonic() + self.hang_seconds
        fd = self.proc.stdout.fileno()
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                self.kill()
                raise Trouble("hang", f"no answer within {self.hang_seconds} s to {json.dumps(command)}")
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 65536)
                if not chunk:
                    raise self.crashed(command)
                self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        try:
            return json.loads(line)
        except ValueError:
            raise Trouble("bad answer", f"{line[:200]!r} to {json.dumps(command)}")

    def crashed(self, command):
        code = self.proc.wait(timeout=30)
        if code == 0:  # the player pressed the menu's quit button
            return Trouble("exit", f"the game ended after {json.dumps(command)}")
        return Trouble("crash", f"exit {code} after {json.dumps(command)}")

    def memory_kb(self):
        """Resident memory in all, and its anonymous part (the heap and stacks): a machine short
        of memory takes back file pages (the executable's code) and shrinks the first, never
        the second, since there is no swap to move it to."""
        found = {"VmRSS:": 0, "RssAnon:": 0}
        try:
            with open(f"/proc/{self.proc.pid}/status") as f:
                for line in f:
                    key = line.split(maxsplit=1)[0] if line.strip() else ""
                    if key in found:
                        found[key] = int(line.split()[1])
        except OSError:
            pass
        return found["VmRSS:"], found["RssAnon:"]

    def quit(self):
        try:
            self.send({"cmd": "quit"})
            self.proc.wait(timeout=self.hang_seconds)
        except Trouble as t:
            if t.kind != "exit":
                raise
        except subprocess.TimeoutExpired:
            self.kill()
            raise Trouble("hang", "the game did not exit after quit")
        finally:
            self.stderr.close()
        if self.proc.returncode != 0:
            raise Trouble("crash", f"exit {self.proc.returncode} after quit")

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


class Player:
    """The random player: every choice comes from `rng`, so a seed replays the same run."""

    def __init__(self, args, rng, data_dir):
        self.args = args
        self.rng = rng
        self.data_dir = data_dir
        self.report = {"seed": args.seed, "commands": 0, "game_seconds": 0.0, "crashes": [],
                       "hangs": [], "sanitizer": [], "restarts": 0, "exits": 0, "loads": 0, "clicks": 0,
                       "rss": []}
        self.trace = open(args.trace, "w") if args.trace else None
        self.game = None
        self.buttons = []
        self.next_rss = 0.0
        self.stderr_path = os.path.join(data_dir, "stderr.log")
        self.started = time.monotonic()

    def start(self):
        self.game = Game(self.args.binary, os.path.join(self.data_dir, "store"),
                         self.args.seed + self.report["restarts"], self.args.hang_seconds,
                         self.stderr_path, self.game_args(), self.args.wrap, self.args.windowed)
        self.buttons = []

    def game_args(self):
        extra = ["--network", self.args.network]
        if self.args.server_url:
            base = self.args.server_url
            extra += ["--time-url", f"{base}/time", "--feed-url", f"{base}/games/getjson",
                      "--offline-feed-url", f"{base}/games/offline.json"]
        return extra + self.args.game_arg

    def send(self, command):
        if self.trace:
            self.trace.write(json.dumps(command) + "\n")
        self.report["commands"] += 1
        reply = self.game.send(command)
        if self.trace:
            self.trace.write("  " + json.dumps(reply.get("ok")) + "\n")
        return reply

    def run(self):
        self.start()
        plan = self.plan()
        for scene, seconds in plan:
            if self.out_of_time():
                break
            end = self.report["game_seconds"] + seconds
            while (self.report["game_seconds"] < end and self.faults() < self.args.max_faults
                   and not self.out_of_time()):
                try:  # after a fault the rest of the segment is played on a new process
                    self.segment(scene, end)
                except Trouble as t:
                    self.record(t)
                    self.start()
        try:
            self.sample_rss(force=True)
            self.count_records()
            self.game.quit()
        except Trouble as t:
            self.record(t)
        self.check_stderr()
        if self.trace:
            self.trace.close()
        return self.report

    def count_records(self):
        """How many log lines and notices the game keeps at the end (they are capped)."""
        for cmd in ("logs", "toasts"):
            reply = self.send({"cmd": cmd})
            if reply.get("ok"):
                values = reply["value"]
                self.report[f"{cmd}_kept"] = len(values)
                self.report[f"{cmd}_bytes"] = sum(len(json.dumps(v)) for v in values)

    def record(self, trouble):
        if trouble.kind == "exit":
            self.report["exits"] += 1
            return
        entry = {"kind": trouble.kind, "detail": trouble.detail,
                 "game_seconds": round(self.report["game_seconds"], 1),
                 "commands": self.report["commands"], "stderr": self.stderr_tail()}
        self.report["hangs" if trouble.kind == "hang" else "crashes"].append(entry)
        print(f"soak: {trouble.kind} at {entry['game_seconds']} s: {trouble.detail}", file=sys.stderr)
        self.game.kill()

    def stderr_tail(self):
        try:
            with open(self.stderr_path, "rb") as f:
                return f.read()[-2000:].decode(errors="replace")
        except OSError:
            return ""

    def check_stderr(self):
        with open(self.stderr_path, "rb") as f:
            for line in f.read().decode(errors="replace").splitlines():
                if any(mark in line for mark in SANITIZER_MARKS):
                    self.report["sanitizer"].append(line[:300])

    def plan(self):
        """The segments: (scene, level, hero) and their game seconds."""
        if self.args.scenes:
            plan = []
            for entry in self.args.scenes.split(","):
                name, _, level = entry.partition(":")
                plan.append(((name, int(level) if level else None), self.args.segment_seconds))
            return plan
        segments = []
        left = self.args.game_seconds
        while left > 0:
            seconds = min(left, self.rng.uniform(0.5, 1.5) * self.args.segment_seconds)
            name = self.rng.choice(SCENES)
            level = self.rng.randint(1, 40) if name == "Main_Scene" else None
            segments.append(((name, level), seconds))
            left -= seconds
        return segments

    def out_of_time(self):
        return self.args.wall_seconds and time.monotonic() - self.started >= self.args.wall_seconds

    def faults(self):
        return len(self.report["crashes"]) + len(self.report["hangs"])

    def segment(self, scene, end):
        name, level = scene
        self.load(name, level)
        while self.report["game_seconds"] < end and not self.out_of_time():
            self.act(name, level)
            self.sample_rss()

    def load(self, name, level):
        if level is not None:
            self.send({"cmd": "prefs.set", "key": "CurrentLevel", "int": level})
            self.send({"cmd": "prefs.set", "key": "CurrentItemInPlay", "int": self.rng.randint(0, 2)})
        self.send({"cmd": "load", "scene": name})
        self.report["loads"] += 1
        self.buttons = []

    def act(self, name, level):
        roll = self.rng.random()
        if roll < 0.20:
            self.send({"cmd": "axis", "name": self.rng.choice(AXES),
                       "value": round(self.rng.choice([0.0, self.rng.uniform(-1, 1)]), 3)})
        elif roll < 0.35:
            self.send({"cmd": "button", "name": self.rng.choice(BUTTONS),
                       "action": self.rng.choice(["tap", "tap", "down", "up"])})
        elif roll < 0.40:
            self.send({"cmd": "key", "key": self.rng.choice(KEYS), "action": "tap"})
        elif roll < 0.55:
            self.click()
        elif roll < 0.555:
            self.load(name, level)  # a restart of the segment's scene
        elif roll < 0.556:
            self.load(self.rng.choice(SCENES), None)
        elif roll < 0.556 + self.args.restart_chance:
            self.restart()
        else:
            frames = self.rng.randint(1, 90)
            self.send({"cmd": "advance", "frames": frames})
            self.report["game_seconds"] += frames * FRAME_DT

    def click(self):
        """Presses one of the buttons the screen shows now, picked at random."""
        if not self.buttons:
            reply = self.send({"cmd": "tree"})
            if reply.get("ok") and isinstance(reply.get("value"), dict):
                self.buttons = sorted(shown_buttons(reply["value"]))
        if not self.buttons:
            return
        path = self.rng.choice(self.buttons)
        reply = self.send({"cmd": "click", "path": path})
        if reply.get("ok"):
            self.report["clicks"] += 1
            self.buttons = []  # what is shown may have changed

    def restart(self):
        self.game.quit()
        self.report["restarts"] += 1
        self.start()
        self.buttons = []

    def sample_rss(self, force=False):
        if not force and self.report["game_seconds"] < self.next_rss:
            return
        self.next_rss = self.report["game_seconds"] + self.args.rss_every
        sample = {"game_seconds": round(self.report["game_seconds"], 1),
                  "wall_seconds": round(time.monotonic() - self.started, 1),
                  "commands": self.report["commands"],
                  "restarts": self.report["restarts"],
                  **dict(zip(("rss_kb", "anon_kb"), self.game.memory_kb()))}
        if self.args.sample_records:
            self.count_records()
            sample.update({key: self.report.get(key) for key in ("logs_kept", "logs_bytes", "toasts_kept")})
        self.report["rss"].append(sample)
        if self.args.progress:
            print(f"soak: {json.dumps(self.report['rss'][-1])}", file=sys.stderr, flush=True)


def shown_buttons(node, parent=None):
    """Paths of the active objects that carry a Button, depth first. The tree's top node is the
    scene itself, whose children are the root objects."""
    found = []
    path = "" if parent is None else f"{parent}/{node['name']}"
    if path and node.get("active") and "Button" in node.get("components", []):
        found.append(path)
    for child in node.get("children", []):
        if child.get("active", True):
            found += shown_buttons(child, path)
    return found


def start_hostile_server():
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hostile_server.py")
    return subprocess.Popen([sys.executable, script], stdout=subprocess.PIPE)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="build/dev/app/boltcity")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--game-seconds", type=float, default=600,
                        help="game time of a random plan (without --scenes)")
    parser.add_argument("--scenes", help="a fixed plan: SCENE[:LEVEL],... each played --segment-seconds")
    parser.add_argument("--wall-seconds", type=float, default=0,
                        help="real seconds after which the run stops where it is (0: no limit)")
    parser.add_argument("--segment-seconds", type=float, default=60)
    parser.add_argument("--hang-seconds", type=float, default=60,
                        help="real seconds a command may take before the game counts as hung")
    parser.add_argument("--max-faults", type=int, default=20,
                        help="crashes and hangs after which the run gives up")
    parser.add_argument("--rss-every", type=float, default=60, help="game seconds between RSS samples")
    parser.add_argument("--restart-chance", type=float, default=0.0005,
                        help="chance per action of quitting and starting the game again")
    parser.add_argument("--sample-records", action="store_true",
                        help="each RSS sample also counts the log lines and notices the game keeps")
    parser.add_argument("--progress", action="store_true", help="prints each RSS sample as it is taken")
    parser.add_argument("--trace", help="writes every command and whether it succeeded to this file")
    parser.add_argument("--report", help="writes the whole report as JSON to this file")
    parser.add_argument("--wrap", default="",
                        help="a command the game runs under, e.g. a heap profiler (RSS is then the wrapper's)")
    parser.add_argument("--game-arg", action="append", default=[], help="one more game argument")
    parser.add_argument("--windowed", action="store_true",
                        help="plays the game in its window (on $DISPLAY) instead of headless")
    parser.add_argument("--network", default="none", choices=["none", "carrier", "local"],
                        help="the reachability the game is told it has")
    parser.add_argument("--hostile-server", action="store_true",
                        help="starts hostile_server.py and points the game's time and feed services at it "
                             "(implies --network local)")
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        parser.error(f"{args.binary} is not an executable")
    if args.windowed and not os.environ.get("DISPLAY"):
        parser.error("--windowed needs a DISPLAY")

    data_dir = tempfile.mkdtemp(prefix="boltcity-soak-")
    server = None
    args.server_url = None
    try:
        if args.hostile_server:
            server = start_hostile_server()
            args.server_url = server.stdout.readline().decode().strip()
            args.network = "local"
        report = Player(args, random.Random(args.seed), data_dir).run()
    finally:
        if server:
            server.terminate()
            server.wait(timeout=30)
        shutil.rmtree(data_dir, ignore_errors=True)
    if args.report:
        with open(args.report, "w") as f:
            json.dump(report, f, indent=1)
    rss = report["rss"]
    print(f"soak: seed {report['seed']}: {report['commands']} commands, "
          f"{report['game_seconds']:.0f} s of game time, {report['loads']} loads, "
          f"{report['clicks']} clicks, {report['restarts']} restarts, "
          f"{report['exits']} quits from the menu, "
          f"{len(report['crashes'])} crashes, {len(report['hangs'])} hangs, "
          f"{len(report['sanitizer'])} sanitizer lines; kept at the end: "
          f"{report.get('logs_kept', '?')} log lines ({report.get('logs_bytes', 0) // 1024} KiB), "
          f"{report.get('toasts_kept', '?')} notices ({report.get('toasts_bytes', 0) // 1024} KiB)")
    if rss:
        print("soak: RSS MB (anonymous MB) over game time: " + ", ".join(
            f"{s['game_seconds']:.0f}s={s['rss_kb'] / 1024:.1f} ({s['anon_kb'] / 1024:.1f})" for s in rss))
    for line in report["sanitizer"][:20]:
        print(f"soak: sanitizer: {line}")
    bad = report["crashes"] or report["hangs"] or report["sanitizer"]
    for entry in report["crashes"] + report["hangs"]:
        print(f"soak: {entry['kind']}: {entry['detail']}\n{entry['stderr']}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The soak against a stand-in game: each fault is reported as what it is, a clean run and a
menu quit are not faults, and a seed replays the same commands."""
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))


def soak(fault, *extra, env=None):
    with tempfile.TemporaryDirectory() as tmp:
        report = os.path.join(tmp, "report.json")
        trace = os.path.join(tmp, "trace.txt")
        env = dict(os.environ, FAKE_FAULT=fault, FAKE_AFTER="40", FAKE_ONCE=os.path.join(tmp, "once"),
                   **(env or {}))
        done = subprocess.run([sys.executable, os.path.join(HERE, "soak.py"),
                               "--binary", os.path.join(HERE, "fake_game.py"), "--seed", "3",
                               "--game-seconds", "30", "--hang-seconds", "2", "--trace", trace,
                               "--report", report, *extra], env=env, capture_output=True, text=True,
                              timeout=120)
        with open(report) as f, open(trace) as t:
            return done.returncode, json.load(f), t.read()


class SoakTest(unittest.TestCase):
    def test_faults(self):
        cases = [  # fault, exit code, crashes, hangs, sanitizer lines, quits from the menu
            ("", 0, 0, 0, 0, 0),
            ("quit", 0, 0, 0, 0, 1),
            ("crash", 1, 1, 0, 0, 0),
            ("hang", 1, 0, 1, 0, 0),
            ("sanitizer", 1, 0, 0, 1, 0),
        ]
        for fault, code, crashes, hangs, sanitizer, exits in cases:
            with self.subTest(fault=fault):
                rc, report, _ = soak(fault)
                self.assertEqual(rc, code)
                self.assertEqual((len(report["crashes"]), len(report["hangs"]),
                                  len(report["sanitizer"]), report["exits"]),
                                 (crashes, hangs, sanitizer, exits))
                self.assertGreaterEqual(report["game_seconds"], 30)

    def test_a_seed_replays_its_commands_and_clicks_only_shown_buttons(self):
        _, first, trace = soak("")
        _, _, again = soak("")
        self.assertEqual(trace, again)
        self.assertGreater(first["clicks"], 0)
        self.assertNotIn("Hidden", trace)

    def test_a_wall_time_limit_ends_a_long_plan(self):
        started = time.monotonic()
        rc, report, _ = soak("", "--game-seconds", "1e6", "--wall-seconds", "2")
        self.assertEqual(rc, 0)
        self.assertLess(time.monotonic() - started, 30)
        self.assertLess(report["game_seconds"], 1e6)

    def test_a_hostile_server_answers_the_game_badly_in_turn(self):
        with tempfile.TemporaryDirectory() as tmp:
            fetched = os.path.join(tmp, "fetched.json")
            rc, _, _ = soak("", "--hostile-server", "--restart-chance", "0", env={"FAKE_FETCHED": fetched})
            with open(fetched) as f:
                seen = json.load(f)
        self.assertEqual(rc, 0)
        self.assertEqual(seen["network"], "local")
        self.assertEqual(seen["answers"][:3], ["2030-01-01/12:00:00", 500, 404])
        self.assertNotRegex(seen["answers"][3], r"^\d{4}-\d\d-\d\d/")


if __name__ == "__main__":
    unittest.main()

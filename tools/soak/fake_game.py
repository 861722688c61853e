#!/usr/bin/env python3
"""Stands in for the game under the driver in the soak's own test: answers every command, and
after FAKE_AFTER commands does what FAKE_FAULT says (crash, hang, sanitizer, quit), once per
FAKE_ONCE file (the process that does it leaves the file behind, its successors play on).
Given a time service and FAKE_FETCHED, it first writes down what the service answers."""
import json
import os
import sys
import time
import urllib.error
import urllib.request

fault = os.environ.get("FAKE_FAULT", "")
once = os.environ["FAKE_ONCE"]
if os.path.exists(once):
    fault = ""
elif fault:
    open(once, "w").close()
after = int(os.environ.get("FAKE_AFTER", "40"))


def fetch_time_service():
    """Asks the --time-url four times, as a game under a hostile server would, and writes what
    came back (the body, or the HTTP status) and the reachability it was given to FAKE_FETCHED."""
    args = sys.argv[1:]
    url = args[args.index("--time-url") + 1]
    answers = []
    for _ in range(4):
        try:
            with urllib.request.urlopen(url, timeout=10) as reply:
                answers.append(reply.read(64).decode(errors="replace"))
        except urllib.error.HTTPError as e:
            answers.append(e.code)
    with open(os.environ["FAKE_FETCHED"], "w") as f:
        json.dump({"network": args[args.index("--network") + 1], "answers": answers}, f)


if "--time-url" in sys.argv and "FAKE_FETCHED" in os.environ:
    fetch_time_service()
tree = {"name": "MainMenu", "active": True, "components": [], "children": [
    {"name": "Canvas", "active": True, "components": ["Canvas"], "children": [
        {"name": "Play", "active": True, "components": ["Button"], "children": []},
        {"name": "Hidden", "active": False, "components": ["Button"], "children": []}]}]}

for count, line in enumerate(sys.stdin, 1):
    command = json.loads(line)
    if count == after and fault == "crash":
        os.abort()
    if count == after and fault == "hang":
        time.sleep(3600)
    if count == after and fault == "sanitizer":
        sys.stderr.write("game.cpp:12:3: runtime error: signed integer overflow\n")
    if count == after and fault == "quit" or command["cmd"] == "quit":
        print(json.dumps({"ok": True}), flush=True)
        sys.exit(0)
    if command["cmd"] == "click" and command["path"] != "/Canvas/Play":
        print(json.dumps({"ok": False, "error": f"click: no {command['path']}"}), flush=True)
        continue
    value = tree if command["cmd"] == "tree" else ([] if command["cmd"] in ("logs", "toasts") else None)
    print(json.dumps({"ok": True, "value": value}), flush=True)

#!/usr/bin/python3
"""The balance report: the autopilot plays every level with every hero and the results show
the game's difficulty curve (balance.md, balance.csv, balance.png)."""

import argparse
import concurrent.futures
import csv
import os
import re
import statistics
import subprocess
import sys
import tempfile
from dataclasses import dataclass
from pathlib import Path

LEVELS = range(1, 41)
HEROES = (0, 1, 2)
HERO_NAMES = {0: "robot", 1: "beast", 2: "dragon"}
TIERS = ((1, 10), (11, 20), (21, 30), (31, 40))
# A level the pilot cannot finish still ends: the game-time limit, then this much real time.
RUN_TIMEOUT = 600

RESULT = re.compile(
    r"^autoplay: level (?P<level>\d+) hero (?P<hero>\d) (?P<outcome>completed|failed|timeout) "
    r"kills (?P<kills>\d+) coins (?P<coins>-?\d+) stars (?P<stars>\d) time (?P<time>[0-9.]+) s "
    r"health (?P<health>-?\d+)/(?P<max_health>\d+) revives (?P<revives>\d+)$",
    re.MULTILINE,
)


@dataclass
class Run:
    level: int
    hero: int
    outcome: str
    time: float = 0.0
    health: int = 0
    max_health: int = 0
    stars: int = 0
    revives: int = 0
    kills: int = 0

    @property
    def completed(self):
        return self.outcome == "completed"

    @property
    def health_share(self):
        return self.health / self.max_health if self.max_health else 0.0


def parse_result(level, hero, stdout):
    """The run the result line reports; a missing line counts as a crash."""
    m = RESULT.search(stdout)
    if not m:
        return Run(level, hero, "crashed")
    return Run(int(m["level"]), int(m["hero"]), m["outcome"], float(m["time"]), max(int(m["health"]), 0),
               int(m["max_health"]), int(m["stars"]), int(m["revives"]), int(m["kills"]))


def play(exe, level, hero, seed, skill, content=None):
    with tempfile.TemporaryDirectory(prefix="balance-") as data:
        cmd = [str(exe), "--headless", "--autoplay", "--data-dir", data, "--level", str(level), "--hero", str(hero),
               "--seed", str(seed), "--autopilot-skill", str(skill)]
        if content:
            cmd += ["--content", str(content)]
        try:
            done = subprocess.run(cmd, capture_output=True, text=True, timeout=RUN_TIMEOUT)
        except subprocess.TimeoutExpired:
            return Run(level, hero, "hung")
        return parse_result(level, hero, done.stdout)


def play_all(exe, seed, skill, jobs, levels, content=None):
    pairs = [(level, hero) for level in levels for hero in HEROES]
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        runs = list(pool.map(lambda p: play(exe, p[0], p[1], seed, skill, content), pairs))
    return sorted(runs, key=lambda r: (r.level, r.hero))


def tier_of(level):
    return next(t for t in TIERS if t[0] <= level <= t[1])


def tier_summary(runs):
    """(tier, hero) -> (mean health share, mean stars, completed, runs)."""
    summary = {}
    for tier in TIERS:
        for hero in HEROES:
            group = [r for r in runs if r.hero == hero and tier[0] <= r.level <= tier[1]]
            if group:
                summary[tier, hero] = (statistics.mean(r.health_share for r in group),
                                       statistics.mean(r.stars for r in group), sum(r.completed for r in group),
                                       len(group))
    return summary


def markdown(runs, seed, skill):
    lines = [f"# Balance: every level with every hero (seed {seed}, skill {skill})", "",
             "| level | hero | completed | game time (s) | health left | stars | revives | kills |",
             "|---:|---|---|---:|---:|---:|---:|---:|"]
    for r in runs:
        lines.append(f"| {r.level} | {HERO_NAMES[r.hero]} | {'yes' if r.completed else r.outcome} | {r.time:.1f} | "
                     f"{r.health}/{r.max_health} | {r.stars} | {r.revives} | {r.kills} |")
    lines += ["", "## By tier", "",
              "Mean health left (share of the hero's maximum) and mean stars.", "",
              "| levels | " + " | ".join(f"{HERO_NAMES[h]} health | {HERO_NAMES[h]} stars" for h in HEROES) + " |",
              "|---|" + "---:|---:|" * len(HEROES)]
    summary = tier_summary(runs)
    for tier in TIERS:
        cells = []
        for hero in HEROES:
            if (tier, hero) in summary:
                health, stars, completed, count = summary[tier, hero]
                cells += [f"{health:.0%}" + ("" if completed == count else f" ({count - completed} not completed)"),
                          f"{stars:.2f}"]
            else:
                cells += ["", ""]
        lines.append(f"| {tier[0]}-{tier[1]} | " + " | ".join(cells) + " |")
    return "\n".join(lines) + "\n"


def write_csv(runs, path):
    with open(path, "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["level", "hero", "completed", "outcome", "game_time", "health", "max_health", "stars", "revives",
                    "kills"])
        for r in runs:
            w.writerow([r.level, r.hero, int(r.completed), r.outcome, f"{r.time:.1f}", r.health, r.max_health, r.stars,
                        r.revives, r.kills])


def chart(runs, path):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, (time_ax, health_ax) = plt.subplots(2, 1, figsize=(10, 7), sharex=True)
    for hero in HEROES:
        mine = [r for r in runs if r.hero == hero]
        levels = [r.level for r in mine]
        time_ax.plot(levels, [r.time for r in mine], marker="o", markersize=3, label=HERO_NAMES[hero])
        health_ax.plot(levels, [100 * r.health_share for r in mine], marker="o", markersize=3, label=HERO_NAMES[hero])
    for ax, corner in ((time_ax, "upper left"), (health_ax, "lower left")):
        for tier in TIERS[1:]:
            ax.axvline(tier[0] - 0.5, color="0.85", linewidth=1)
        ax.grid(axis="y", color="0.92")
        ax.legend(loc=corner)
    time_ax.set_ylabel("game time (s)")
    health_ax.set_ylabel("health left (%)")
    health_ax.set_ylim(0, 105)
    health_ax.set_xlabel("level")
    time_ax.set_title("Every level with every hero")
    fig.tight_layout()
    fig.savefig(path, dpi=90)
    plt.close(fig)


def level_list(text):
    levels = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        levels += range(int(first), int(last or first) + 1)
    if not levels or any(l not in LEVELS for l in levels):
        raise argparse.ArgumentTypeError("levels are 1 to 40, as 3 or 1-10 or 1,5,9")
    return levels


def main(argv=None):
    source = Path(__file__).resolve().parents[2]
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--build-dir", type=Path, default=source / "build" / "dev", help="the build tree (default build/dev)")
    ap.add_argument("--out-dir", type=Path, default=Path("."), help="where balance.md, .csv and .png go")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--skill", type=float, default=0.5, help="the autopilot's skill, 0 to 1 (default 0.5)")
    ap.add_argument("-j", "--jobs", type=int, default=os.cpu_count() or 1, help="runs at once (default the cores)")
    ap.add_argument("--levels", type=level_list, default=list(LEVELS), help="the levels to play (default 1-40)")
    ap.add_argument("--content", type=Path, help="the content folder to play (default the game's own)")
    ap.add_argument("--check", action="store_true", help="exit 1 when a pair does not complete, listing them")
    ap.add_argument("--no-chart", action="store_true", help="leave out balance.png")
    args = ap.parse_args(argv)
    if not 0 <= args.skill <= 1:
        ap.error("--skill must be from 0 to 1")
    exe = args.build_dir / "app" / "boltcity"
    if not exe.is_file():
        ap.error(f"no game at {exe}: build it first")

    runs = play_all(exe, args.seed, args.skill, max(args.jobs, 1), args.levels, args.content)
    args.out_dir.mkdir(parents=True, exist_ok=True)
    (args.out_dir / "balance.md").write_text(markdown(runs, args.seed, args.skill))
    write_csv(runs, args.out_dir / "balance.csv")
    if not args.no_chart:
        try:
            chart(runs, args.out_dir / "balance.png")
        except ImportError:
            print("balance: no chart: python3-matplotlib is missing (scripts/setup installs it)", file=sys.stderr)
    print(f"balance: {sum(r.completed for r in runs)} of {len(runs)} completed; report in {args.out_dir}")
    failed = [r for r in runs if not r.completed]
    if args.check and failed:
        for r in failed:
            print(f"balance: level {r.level} hero {r.hero} {r.outcome}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

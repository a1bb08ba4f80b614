#!/usr/bin/env python3
"""Plays every level of the shipped content headless, once per seed, with the autoplay bot, and
prints per level what a player would notice: how often the bot wins, crashes and what causes them,
boosts, launch angles per ramp, racers beyond the fences, the longest time a racer was stuck or
slid back, and the time to finish.

Each level is played on its own: the run gets a copy of the asset folder (links, not copies) whose
bootstrap lists only that level, so a level is measured the same whatever comes before it.

    python3 tools/gameplay_report/gameplay_report.py --seeds 20
    python3 tools/gameplay_report/gameplay_report.py --seeds 5 --json figures.json
"""

import argparse
import collections
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def level_addresses(assets):
    with open(os.path.join(assets, "scenes", "bootstrap.json"), encoding="utf-8") as f:
        bootstrap = json.load(f)
    for o in bootstrap["objects"]:
        for c in o.get("components", []):
            if c["type"] == "Mossbank.Galeway.GameManager":
                return [a["asset"] for a in c["fields"]["levelAssets"]], bootstrap
    raise SystemExit("no game manager in the bootstrap scene")


def single_level_assets(assets, bootstrap, address, into):
    """An asset folder of links to assets, whose bootstrap plays only the level at address."""
    os.makedirs(into)
    for entry in os.listdir(assets):
        if entry != "scenes":
            os.symlink(os.path.join(assets, entry), os.path.join(into, entry))
    scenes = os.path.join(into, "scenes")
    os.makedirs(scenes)
    for entry in os.listdir(os.path.join(assets, "scenes")):
        if entry != "bootstrap.json":
            os.symlink(os.path.join(assets, "scenes", entry), os.path.join(scenes, entry))
    mine = json.loads(json.dumps(bootstrap))
    for o in mine["objects"]:
        for c in o.get("components", []):
            if c["type"] == "Mossbank.Galeway.GameManager":
                c["fields"]["levelAssets"] = [{"asset": address}]
    with open(os.path.join(scenes, "bootstrap.json"), "w", encoding="utf-8") as f:
        json.dump(mine, f, indent=2)


def play(galeway, assets, seed, work):
    report = os.path.join(work, "report_%d.json" % seed)
    data = os.path.join(work, "data_%d" % seed)
    command = [galeway, "--headless", "--autoplay", "--assets", assets, "--seed", str(seed), "--levels", "1",
               "--report", report, "--data-dir", data, "--log-level", "error", "--max-frames", "100000"]
    run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if run.returncode != 0:
        return None, "seed %d: exit %d\n%s" % (seed, run.returncode, run.stdout[-2000:])
    with open(report, encoding="utf-8") as f:
        records = [json.loads(line) for line in f if line.strip()]  # JSON Lines, one record per level
    return (records[0] if records else None), None


def median(values):
    return statistics.median(values) if values else float("nan")


def summarize(name, records):
    races = len(records)
    lines = ["%s: %d races" % (name, races)]
    if not races:
        return lines, {}
    wins = sum(1 for r in records if r["outcome"] == "won")
    outcomes = collections.Counter(r["outcome"] for r in records)
    crashes = [c for r in records for c in r["trace"]["crashes"]]
    causes = collections.Counter(c["obstacle"] for c in crashes)
    player_crashes = [c for c in crashes if c["player"]]
    player_causes = collections.Counter(c["obstacle"] for c in player_crashes)
    takeoffs = collections.defaultdict(list)
    for r in records:
        for t in r["trace"]["takeoffs"]:
            takeoffs[t["ramp"]].append(t)
    finish = [s["completionTime"] for r in records for s in r["standings"] if s["name"] == "You" and s["completed"]]
    stuck = [r["trace"]["longestStuck"] for r in records]
    outside = sum(r["trace"]["racersOutside"] for r in records)
    figures = {
        "races": races, "winRate": wins / races, "outcomes": dict(outcomes),
        "crashesPerRace": len(crashes) / races, "playerCrashesPerRace": len(player_crashes) / races,
        "topObstacle": causes.most_common(1)[0] if causes else None,
        "topObstacleShare": (causes.most_common(1)[0][1] / len(crashes)) if crashes else 0.0,
        "playerBoostsPerRace": sum(r["trace"]["playerBoosts"] for r in records) / races,
        "aiBoostsPerRace": sum(r["trace"]["aiBoosts"] for r in records) / races,
        "racesWithPlayerBoost": sum(1 for r in records if r["trace"]["playerBoosts"] > 0),
        "racersOutside": outside, "longestStuck": max(stuck), "medianLongestStuck": median(stuck),
        "medianFinishTime": median(finish), "coinsPerRace": sum(r.get("coins", 0) for r in records) / races,
        "launchAngleMedian": {ramp: median([t["angle"] for t in ts]) for ramp, ts in sorted(takeoffs.items())},
    }
    lines.append("  win rate %.0f %% (%s)" % (100.0 * figures["winRate"],
                                             ", ".join("%s %d" % kv for kv in sorted(outcomes.items()))))
    lines.append("  crashes per race %.2f (player %.2f)" % (figures["crashesPerRace"], figures["playerCrashesPerRace"]))
    for obstacle, count in causes.most_common(5):
        lines.append("    %-52s %3d  (%.0f %%)" % (obstacle, count, 100.0 * count / len(crashes)))
    if player_causes:
        lines.append("  player crashes on: " + ", ".join("%s x%d" % kv for kv in player_causes.most_common(4)))
    lines.append("  boosts per race: player %.2f (in %d of %d races), AI %.2f" % (
        figures["playerBoostsPerRace"], figures["racesWithPlayerBoost"], races, figures["aiBoostsPerRace"]))
    lines.append("  launch angle median per ramp (take-offs, median air time):")
    for ramp, ts in sorted(takeoffs.items()):
        lines.append("    %-52s %5.1f deg  (%3d, %.2f s)" % (ramp, median([t["angle"] for t in ts]), len(ts),
                                                            median([t["airTime"] for t in ts])))
    lines.append("  racers outside the course: %d" % outside)
    lines.append("  longest stuck or sliding back: %.2f s (median per race %.2f s)" % (max(stuck), median(stuck)))
    lines.append("  time to finish (player, %d finishes): median %.1f s" % (len(finish), figures["medianFinishTime"]))
    lines.append("  coins collected per race: %.1f" % figures["coinsPerRace"])
    return lines, figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seeds", type=int, default=20, help="seeds 1..N per level")
    parser.add_argument("--galeway", default=os.path.join(ROOT, "build", "release", "src", "app", "galeway"))
    parser.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--jobs", type=int, default=3, help="races played at once")
    parser.add_argument("--json", help="also write the figures to this file")
    parser.add_argument("--only", help="level numbers to play, comma separated (default: every level)")
    args = parser.parse_args()
    if not os.access(args.galeway, os.X_OK):
        raise SystemExit("no galeway executable at %s (build the release preset first)" % args.galeway)
    assets = os.path.abspath(args.assets)
    addresses, bootstrap = level_addresses(assets)
    all_figures = {}
    failures = []
    with tempfile.TemporaryDirectory(prefix="gameplay_report_") as work:
        chosen = {int(n) for n in args.only.split(",")} if args.only else None
        for number, address in enumerate(addresses, start=1):
            if chosen and number not in chosen:
                continue
            level_assets = os.path.join(work, "level_%d" % number, "assets")
            single_level_assets(assets, bootstrap, address, level_assets)
            with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
                results = list(pool.map(lambda s: play(args.galeway, level_assets, s, os.path.dirname(level_assets)),
                                        range(1, args.seeds + 1)))
            records = [r for r, _ in results if r]
            failures += [e for _, e in results if e]
            name = "Level %d %s" % (number, records[0]["scene"] if records else address)
            lines, figures = summarize(name, records)
            print("\n".join(lines))
            sys.stdout.flush()
            all_figures[name] = figures
    for failure in failures:
        print("FAILED RUN " + failure, file=sys.stderr)
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(all_figures, f, indent=2)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

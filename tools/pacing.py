#!/usr/bin/env python3
"""Plays the pacing suite with kelvora-sim and prints its milestones against
the pacing targets of docs/CONTENT.md (median and range over seeds).

    python3 tools/pacing.py --sim build/release/sim/kelvora-sim --tables DIR
    python3 tools/pacing.py --days 365 --runs engaged   # the difficulty ladder

Tables default to data/tables, so a folder written by
`tools/gen_tables.py --out DIR` can be tried before it replaces them.
"""

import argparse
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HOUR = 3600.0
DAY = 86400.0


def parse_args(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--sim", default=os.path.join(ROOT, "build", "release", "sim", "kelvora-sim"))
    p.add_argument("--tables", default=os.path.join(ROOT, "data", "tables"))
    p.add_argument("--suite", default=os.path.join(ROOT, "config", "balance", "pacing.json"))
    p.add_argument("--days", type=float, help="override the suite's game days")
    p.add_argument("--seeds", help="comma-separated, override the suite's seeds")
    p.add_argument("--runs", help="comma-separated subset of the suite's runs")
    p.add_argument("-j", "--jobs", type=int, default=6, help="processes at once (shared machine)")
    p.add_argument("--json", help="also write every report here")
    return p.parse_args(argv)


def run_one(args, suite, run, seed, work):
    settings = suite["runs"][run]
    folder = os.path.join(work, f"{run}-{seed}")
    os.makedirs(folder, exist_ok=True)
    days = args.days or settings.get("days", suite.get("days", 1))
    command = [args.sim, "--data-dir", folder, "--tables", args.tables,
               "--model", settings["model"], "--days", str(days),
               "--schedule", settings.get("schedule", suite.get("schedule", "always")),
               "--seed", str(seed), "--clock", suite.get("clock", "2026-03-02T08:00:00"),
               "--report", "json", "--save-interval-wall", "5",
               "--series", os.path.join(folder, "series.jsonl"), "--series-every", "60"]
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{run} seed {seed}: {done.stderr.strip() or done.stdout[-500:]}")
    lab = json.loads(done.stdout.strip().splitlines()[-1])["lab"]
    with open(os.path.join(folder, "series.jsonl"), encoding="utf-8") as f:
        lab["series"] = [json.loads(line) for line in f]
    return run, seed, lab


def when(lab, key):
    for m in lab["milestones"]:
        if m["key"] == key:
            return m
    return None


def spread(values, unit, scale):
    """'median (min–max)' over the seeds that reached it, and how many did."""
    got = sorted(v / scale for v in values if v is not None)
    if not got:
        return f"not reached (0/{len(values)})"
    text = f"{statistics.median(got):.2f} {unit} ({got[0]:.2f}–{got[-1]:.2f})"
    if len(got) < len(values):
        text += f", {len(got)}/{len(values)} seeds"
    return text


def seconds(labs, key):
    return [(when(lab, key) or {}).get("seconds") for lab in labs]


def median_or_none(values):
    got = [v for v in values if v is not None]
    return statistics.median(got) if len(got) * 2 > len(values) else None


def longest_gap(lab, upto):
    """Longest stretch without a new floor, rebirth or samsara before `upto`."""
    gaps = [min(s["to"], upto) - s["from"] for s in lab["stalls"] if s["from"] < upto]
    return max(gaps, default=0.0)


def series_gap(lab, upto):
    """Longest stretch between series rows that show new progress; all
    stretches count, not only the few longest the report lists."""
    last, since, best = None, 0.0, 0.0
    for r in lab["series"]:
        if r["seconds"] > upto:
            break
        state = (tuple(r["steps"]), r["rebirths"], r["samsara"])
        if state != last:
            best = max(best, r["seconds"] - since)
            last, since = state, r["seconds"]
    return max(best, min(upto, lab["series"][-1]["seconds"]) - since)


def report(by_run, days):
    lines = []

    def row(what, target, value):
        lines.append(f"| {what} | {target} | {value} |")

    lines += ["| milestone | target | measured: median (range) |", "|---|---|---|"]
    for run in ("engaged", "active"):
        labs = by_run.get(run)
        if not labs:
            continue
        first = [when(lab, "first defeat") for lab in labs]
        row(f"{run}: first defeat", "tower 1 floor 12–16, 2–5 min",
            spread([m and m["seconds"] for m in first], "min", 60) + ", floors " +
            ", ".join(str(m["area"]) if m else "-" for m in first))
        row(f"{run}: first rebirth", "1–3 h" if run == "active" else "within 1 day",
            spread(seconds(labs, "rebirth 1"), "h", HOUR))
    labs = by_run.get("engaged")
    if labs:
        for key, target in [("floor 1-50 d1", "1–3 days"), ("floor 5-50 d1", "21–35 days"),
                            ("floor 10-50 d1", "70–112 days")]:
            row(f"engaged: {key}", target, spread(seconds(labs, key), "days", DAY))
        previous = None
        for d in range(2, 9):
            key = f"floor 1-50 d{d}"
            t = median_or_none(seconds(labs, key))
            target = "within 7 days" if d == 2 else "≤ 3× the step before, within a year"
            ratio = ""
            if t is not None and previous:
                ratio = f", {t / previous:.1f}× d{d - 1}"
            row(f"engaged: {key}", target, spread(seconds(labs, key), "days", DAY) + ratio)
            previous = t
        gaps = [longest_gap(lab, min(days, 120) * DAY) for lab in labs]
        row("engaged: longest stall, first 120 days", "≤ 24 h", spread(gaps, "h", HOUR))
        ends = [(when(lab, "floor 10-50 d1") or {}).get("seconds", days * DAY) for lab in labs]
        gaps = [series_gap(lab, end) for lab, end in zip(labs, ends)]
        row("engaged: longest stall until tower 10 (hourly rows)", "≤ 24 h",
            spread(gaps, "h", HOUR))
        for key in ("rebirth 10", "rebirth 50", "rebirth 100", "rebirth 500", "samsara 10",
                    "samsara 30", "quality 5", "quality 6"):
            row(f"engaged: {key}", "", spread(seconds(labs, key), "days", DAY))
    spender = by_run.get("spender")
    if labs and spender:
        worst = None
        for m in sorted({m["key"] for lab in spender for m in lab["milestones"]}):
            if not m.startswith(("floor", "rebirth", "samsara")):
                continue
            e = median_or_none(seconds(labs, m))
            s = median_or_none(seconds(spender, m))
            if e and s and e > 3 * HOUR:
                if worst is None or e / s > worst[0]:
                    worst = (e / s, m, e, s)
        if worst:
            row("spender vs engaged: largest speed-up", "≤ 1.5×",
                f"{worst[0]:.2f}× at {worst[1]} ({worst[3] / DAY:.2f} vs {worst[2] / DAY:.2f} days)")
    nogear = by_run.get("nogear")
    if labs and nogear:
        e = median_or_none(seconds(labs, "floor 5-50 d1"))
        n = median_or_none(seconds(nogear, "floor 5-50 d1"))
        row("without gear: floor 5-50 d1", "≥ 1.3× engaged",
            spread(seconds(nogear, "floor 5-50 d1"), "days", DAY) +
            (f", {n / e:.2f}× engaged" if e and n else ""))
    idle = by_run.get("idle")
    if idle:
        gaps = [longest_gap(lab, 30 * DAY) for lab in idle]
        row("idle: longest stall, first 30 days", "a few days", spread(gaps, "days", DAY))
        row("idle: rebirth 1", "", spread(seconds(idle, "rebirth 1"), "days", DAY))
        gold = [lab["last"]["gold"] for lab in idle]
        row("idle: gold at the end", "> 0", f"{statistics.median(gold):.0f} ({min(gold):.0f}–{max(gold):.0f})")
    for run, labs_ in by_run.items():
        marks = []
        for day in (1, 3, 7, 14, 28, 56, 90, 120, 180, 365):
            rows = [next((r for r in lab["series"] if r["seconds"] >= day * DAY), None)
                    for lab in labs_]
            rows = [r for r in rows if r]
            if len(rows) == len(labs_):
                step = statistics.median(max((d * 500 + s for d, s in enumerate(r["steps"]) if s),
                                             default=0) for r in rows)
                rebirths = statistics.median(r["rebirths"] for r in rows)
                samsara = statistics.median(r["samsara"] for r in rows)
                marks.append(f"day {day}: step {step:.0f}, R {rebirths:.0f}, S {samsara:.0f}")
        lines.append(f"\n{run} (median; step counts 500 per difficulty above 1): " + "; ".join(marks))
    achievements = sorted({m["key"] for labs_ in by_run.values() for lab in labs_
                           for m in lab["milestones"] if m["key"].startswith("achievement")})
    lines += ["", "Achievements reached by some run: " + ", ".join(a.split()[1] for a in achievements)]
    return "\n".join(lines)


def main(argv):
    args = parse_args(argv)
    with open(args.suite, encoding="utf-8") as f:
        suite = json.load(f)
    seeds = [int(s) for s in args.seeds.split(",")] if args.seeds else suite.get("seeds", [1])
    runs = args.runs.split(",") if args.runs else list(suite["runs"])
    days = args.days or suite.get("days", 1)
    by_run = {run: [] for run in runs}
    with tempfile.TemporaryDirectory(prefix="pacing-") as work, \
            concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = [pool.submit(run_one, args, suite, run, seed, work)
                   for run in runs for seed in seeds]
        everything = []
        for future in concurrent.futures.as_completed(futures):
            run, seed, lab = future.result()
            by_run[run].append(lab)
            everything.append({"run": run, "seed": seed, "lab": lab})
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(everything, f, ensure_ascii=False)
    print(report(by_run, days))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

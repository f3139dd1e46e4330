#!/usr/bin/env python3
"""Plays the pacing suite with kelvora-sim and prints its milestones against
the pacing targets of docs/CONTENT.md (median and range over seeds).

    python3 tools/pacing.py --sim build/release/sim/kelvora-sim --tables DIR
    python3 tools/pacing.py --check      # exit 1, listing the targets missed
    python3 tools/pacing.py --json all.json; python3 tools/pacing.py --from-json all.json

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
    p.add_argument("--tables", help="design tables folder (default the suite's \"tables\", "
                   "from the repository root, else data/tables)")
    p.add_argument("--suite", default=os.path.join(ROOT, "config", "balance", "pacing.json"))
    p.add_argument("--days", type=float, help="override the suite's game days")
    p.add_argument("--seeds", help="comma-separated, override the suite's seeds")
    p.add_argument("--runs", help="comma-separated subset of the suite's runs")
    p.add_argument("-j", "--jobs", type=int, default=6, help="processes at once (shared machine)")
    p.add_argument("--json", help="also write every report here")
    p.add_argument("--from-json", help="judge the reports a --json run wrote, playing nothing")
    p.add_argument("--doc", help="also write the targets table into this Markdown file, "
                   "between its <!-- pacing targets --> and <!-- end pacing targets --> lines")
    p.add_argument("--check", action="store_true",
                   help="exit 1 with the list of targets missed")
    return p.parse_args(argv)


def run_one(args, suite, run, seed, work):
    settings = suite["runs"][run]
    folder = os.path.join(work, f"{run}-{seed}")
    os.makedirs(folder, exist_ok=True)
    # A run shorter than a day (the first minutes of a fresh game) keeps its
    # length when a quick trial overrides the days of the others.
    days = settings.get("days", suite.get("days", 1))
    if not days < 1:
        days = args.days or days
    every = settings.get("seriesEveryMinutes", suite.get("seriesEveryMinutes", 60))
    command = [args.sim, "--data-dir", folder, "--tables", args.tables,
               "--model", settings["model"], "--days", str(days),
               "--schedule", settings.get("schedule", suite.get("schedule", "always")),
               "--seed", str(seed), "--clock", suite.get("clock", "2026-03-02T08:00:00"),
               "--report", "json", "--save-interval-wall", "5",
               "--series", os.path.join(folder, "series.jsonl"), "--series-every", str(every)]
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


def day_rows(lab):
    """The last series row of each game day, by day number."""
    rows = {}
    for r in lab["series"]:
        rows[int(r["seconds"] // DAY)] = r
    return rows


def longest_rise(lab, stock):
    """Longest run of days over which a ledger stock only grew (days)."""
    rows = day_rows(lab)
    best, run, last = 0, 0, None
    for day in sorted(rows):
        value = rows[day].get("ledger", {}).get(stock, [0, 0, 0])[2]
        if last is not None and value > last:
            run += 1
            best = max(best, run)
        elif last is not None and value < last:
            run = 0
        last = value
    return best


def session_share(lab, from_day, to_day):
    """Share of sessions that ended with something new, in the windows that
    start within [from_day, to_day); None when there were none."""
    sessions = [w for w in lab.get("sessions", []) if from_day <= w["fromDay"] < to_day]
    total = sum(w["sessions"] for w in sessions)
    return sum(w["withNew"] for w in sessions) / total if total else None


def achievement_names():
    """{id as text: name} from the shipped achievement table."""
    import csv
    path = os.path.join(ROOT, "data", "tables", "ChengJiuBiao.csv")
    with open(path, encoding="utf-8") as f:
        return {row["chengJiuId"]: row["chengJiuName"] for row in csv.DictReader(f)}


def chain(key):
    """(chain, rank) of a progress milestone: rebirths and samsara count up,
    floors climb tower by tower within a difficulty; None for the rest."""
    words = key.split()
    if words[0] in ("rebirth", "samsara") and len(words) == 2 and words[1].isdigit():
        return words[0], int(words[1])
    if words[0] == "floor" and len(words) == 3:
        tower, floor = words[1].split("-")
        return "floor " + words[2], (int(tower), int(floor))
    return None


def copper_speedup(engaged, thrifty):
    """Largest (speed-up, milestone, engaged time, thrifty time) of the
    copper shop over milestones both reach on every seed.

    A lead counts only as far as it holds to the next milestone of its chain:
    where the samsara count sits still for weeks, a spender one step ahead
    reaches that step months sooner and the next one no sooner, which is a
    plateau crossed early, not a faster game. A real speed-up shows on the
    next milestone as well."""
    ratios = {}
    for m in {m["key"] for lab in thrifty for m in lab["milestones"]}:
        t, e = seconds(thrifty, m), seconds(engaged, m)
        if chain(m) is None or None in t or None in e:
            continue
        t, e = statistics.median(t), statistics.median(e)
        if t > 3 * HOUR and e > 0:
            ratios[m] = (t / e, e, t)
    worst = None
    for m, (ratio, e, t) in ratios.items():
        name, rank = chain(m)
        later = sorted((chain(k)[1], k) for k in ratios
                       if chain(k)[0] == name and chain(k)[1] > rank)
        held, where = ratio, m
        if later and ratios[later[0][1]][0] < ratio:
            held, where = ratios[later[0][1]][0], f"{m}, held to {later[0][1]}"
        if worst is None or held > worst[0]:
            worst = (held, where, e, t)
    return worst


FIRST_MINUTES = 10


def minute_rows(lab):
    """The series row at each whole minute 0 … FIRST_MINUTES, None where missing."""
    rows = {}
    for r in lab["series"]:
        minute = round(r["seconds"] / 60)
        if abs(r["seconds"] - minute * 60) < 1 and minute <= FIRST_MINUTES:
            rows.setdefault(minute, r)
    return [rows.get(m) for m in range(FIRST_MINUTES + 1)]


def what_is_new(before, after):
    """What a player sees grow from one row to the next: a piece, a worn
    upgrade, a level, a floor, a currency (as shown: whole coins)."""
    new = []
    if sum(after.get("drops", [])) > 0:
        new.append("piece")
    if after.get("wornScore", 0) > before.get("wornScore", 0):
        new.append("worn")
    if int(after.get("level", 0)) > int(before.get("level", 0)):
        new.append("level")
    if list(after["steps"]) != list(before["steps"]):
        new.append("floor")
    for coin in ("copper", "silver", "gold", "divine"):
        if int(after.get(coin, 0)) > int(before.get(coin, 0)):
            new.append(coin)
    return new


def first_minutes(lab):
    """(minutes of the first ten with something new, minute of the first
    piece, minute of the first worn upgrade, copper per victory in the first
    minute); a minute is None when it did not happen in the ten."""
    rows = minute_rows(lab)
    fresh, piece, worn = [], None, None
    for m in range(1, FIRST_MINUTES + 1):
        before, after = rows[m - 1], rows[m]
        new = what_is_new(before, after) if before and after else []
        fresh.append(bool(new))
        if piece is None and "piece" in new:
            piece = m
        if worn is None and "worn" in new:
            worn = m
    first = rows[1]
    per_win = first["copper"] / first["victories"] if first and first.get("victories") else 0.0
    return fresh, piece, worn, per_win


class Target:
    """One pacing target: what, the target as text, the measured text, and
    whether it is met (None: not measured by this suite)."""

    def __init__(self, what, target, measured, met):
        self.what, self.target, self.measured, self.met = what, target, measured, met


def targets(by_run, days):
    out = []

    def add(what, target, measured, met):
        out.append(Target(what, target, measured, met))

    def within(values, lo, hi):
        m = median_or_none(values)
        return m is not None and lo <= m <= hi

    fresh = by_run.get("fresh")
    if fresh:
        found = [first_minutes(lab) for lab in fresh]
        marks = ["".join("+" if f else "." for f in x[0]) for x in found]
        add("fresh game: minutes with something new, first ten",
            "every minute (piece, level, floor, currency), every seed",
            "; ".join(marks) + " (+ new, . nothing)", all(all(x[0]) for x in found))

        def minute(values, most, what):
            got = [v for v in values if v is not None]
            text = (f"minute {statistics.median(got):g} ({min(got)}–{max(got)})"
                    if got else "none") + (f", {len(got)}/{len(values)} seeds in "
                                           f"{FIRST_MINUTES} min" if len(got) < len(values)
                                           else "")
            m = median_or_none(values)
            add(f"fresh game: {what}", f"within {most} min", text, m is not None and m <= most)

        minute([x[1] for x in found], 2, "first piece")
        minute([x[2] for x in found], 5, "first worn upgrade")
        per_win = [x[3] for x in found]
        add("fresh game: copper per victory, first minute", "≥ 1 (the log reads 铜币1 or more)",
            ", ".join(f"{v:.2f}" for v in per_win), min(per_win) >= 1)
    engaged = by_run.get("engaged")
    active = by_run.get("active")
    for run in ("engaged", "active"):
        labs = by_run.get(run)
        if not labs:
            continue
        first = [when(lab, "first defeat") for lab in labs]
        floors = [m["area"] for m in first if m]
        met = within([m and m["seconds"] for m in first], 120, 300) and bool(floors) and \
            all(12 <= f <= 16 for f in floors) and len(floors) == len(first)
        add(f"{run}: first defeat", "tower 1 floor 12–16, 2–5 min",
            spread([m and m["seconds"] for m in first], "min", 60) + ", floors " +
            ", ".join(str(m["area"]) if m else "-" for m in first), met)
        hi = 3 * HOUR if run == "active" else DAY
        add(f"{run}: first rebirth", "1–3 h" if run == "active" else "within 1 day",
            spread(seconds(labs, "rebirth 1"), "h", HOUR),
            within(seconds(labs, "rebirth 1"), HOUR if run == "active" else 0, hi))
    if engaged:
        t10 = seconds(engaged, "floor 10-50 d1")
        add("engaged: tower 10 floor 50", "10–16 weeks (70–112 days)",
            spread(t10, "days", DAY), within(t10, 70 * DAY, 112 * DAY))
        d2 = seconds(engaged, "floor 1-50 d2")
        add("engaged: tower 1 difficulty 2", "within 14 days", spread(d2, "days", DAY),
            within(d2, 0, 14 * DAY))
        previous = median_or_none(d2)
        for d in range(3, 9):
            key = f"floor 1-50 d{d}"
            t = median_or_none(seconds(engaged, key))
            ratio = f", {t / previous:.1f}× d{d - 1}" if t and previous else ""
            met = t is not None and t <= 365 * DAY and (previous is None or t <= 3 * previous)
            add(f"engaged: tower 1 difficulty {d}", "within a year, ≤ 3× the step before",
                spread(seconds(engaged, key), "days", DAY) + ratio, met)
            previous = t
        t = seconds(engaged, "floor 10-50 d2")
        add("engaged: tower 10 difficulty 2", "within a year", spread(t, "days", DAY),
            median_or_none(t) is not None and median_or_none(t) <= 365 * DAY)
        for lo, hi, floor in ((0, 90, 0.6), (90, 365, 0.3)):
            windows = [w for lab in engaged for w in lab.get("sessions", [])
                       if lo <= w["fromDay"] < hi and w["sessions"]]
            by_day = {}
            for w in windows:
                by_day.setdefault(w["fromDay"], []).append(w["withNew"] / w["sessions"])
            shown = ", ".join(f"day {d:.0f}: {statistics.median(v):.0%}"
                              for d, v in sorted(by_day.items()))
            add(f"engaged: sessions with something new, days {lo}–{hi}",
                f"≥ {floor:.0%} in every 30-day window (lowest seed)",
                (shown + f"; lowest {min(min(v) for v in by_day.values()):.0%}") if windows
                else "no sessions",
                all(w["withNew"] >= floor * w["sessions"] for w in windows) if windows else None)
        stalls = [max((s["onlineSeconds"] for s in lab["stalls"]), default=0) for lab in engaged]
        add("engaged: longest stall (online hours)", "≤ 24 online hours",
            spread(stalls, "h", HOUR), max(stalls) <= 24 * HOUR)
        calendar = [series_gap(lab, lab["series"][-1]["seconds"]) for lab in engaged]
        add("engaged: longest stall (calendar days)", "shown, no target",
            spread(calendar, "days", DAY), None)
        for stock in ("copper", "silver", "gold", "divine", "shards", "contribution"):
            rises = [longest_rise(lab, stock) for lab in engaged]
            # Contribution is a rank, not spent: it rises by design.
            spent = stock != "contribution"
            add(f"engaged: {stock} stock, longest rise",
                "≤ 30 days (it has a sink in use)" if spent else "shown, no sink (a rank)",
                spread([r * DAY for r in rises], "days", DAY), max(rises) <= 30 if spent else None)
    if engaged and active:
        worst = None
        for m in sorted({m["key"] for lab in active for m in lab["milestones"]}):
            if not m.startswith(("floor", "rebirth", "samsara")):
                continue
            e = median_or_none(seconds(engaged, m))
            a = median_or_none(seconds(active, m))
            if e and a and (worst is None or a / e > worst[0]):
                worst = (a / e, m, a, e)
        if worst:
            add("always online vs engaged: latest milestone", "no later (≤ 1×)",
                f"{worst[0]:.2f}× at {worst[1]} ({worst[2] / DAY:.2f} vs {worst[3] / DAY:.2f} "
                "days)", worst[0] <= 1.0)
        t = seconds(active, "floor 10-50 d1")
        add("always online: tower 10 floor 50", "no sooner than 8 weeks",
            spread(t, "days", DAY), median_or_none(t) is None or median_or_none(t) >= 56 * DAY)
    twice = by_run.get("twice")
    if engaged and twice:
        e = median_or_none(seconds(engaged, "floor 10-50 d1"))
        t = median_or_none(seconds(twice, "floor 10-50 d1"))
        add("twice a day: tower 10 floor 50", "≥ 1.5× engaged",
            spread(seconds(twice, "floor 10-50 d1"), "days", DAY) +
            (f", {t / e:.2f}× engaged" if e and t else ""),
            None if not e else (t is None and twice[0]["series"][-1]["seconds"] >= 1.5 * e) or
            (t is not None and t >= 1.5 * e))
    for run, system in (("nogear", "gear"), ("nocodex", "codex"), ("noartifacts", "artifacts"),
                        ("nosamsara", "samsara"), ("nodaily", "daily round")):
        labs = by_run.get(run)
        if not (engaged and labs):
            continue
        e = median_or_none(seconds(engaged, "floor 10-50 d1"))
        n = median_or_none(seconds(labs, "floor 10-50 d1"))
        end = min(lab["series"][-1]["seconds"] for lab in labs)
        met = None if not e else (n >= 1.15 * e if n else end >= 1.15 * e)
        add(f"without {system}: tower 10 floor 50", "≥ 1.15× engaged",
            spread(seconds(labs, "floor 10-50 d1"), "days", DAY) +
            (f", {n / e:.2f}× engaged" if e and n else ""), met)
    thrifty = by_run.get("thrifty")
    if engaged and thrifty:
        worst = copper_speedup(engaged, thrifty)
        if worst:
            add("copper shop vs none: largest speed-up", "≤ 1.5×, held to the next milestone",
                f"{worst[0]:.2f}× at {worst[1]} ({worst[2] / DAY:.2f} vs {worst[3] / DAY:.2f} "
                "days)", worst[0] <= 1.5)
    if engaged:
        names = achievement_names()
        reached = {}
        for lab in engaged:
            for m in lab["milestones"]:
                if m["key"].startswith("achievement "):
                    reached.setdefault(m["key"].split()[1], []).append(m["seconds"])
        late = [f"{names.get(a, a)} (day {statistics.median(t) / DAY:.0f})"
                for a, t in sorted(reached.items(), key=lambda kv: statistics.median(kv[1]))
                if statistics.median(t) > 120 * DAY]
        never = [names[a] for a in names if a not in reached]
        add("engaged: achievements", "within a year, or named as long-term goals",
            f"{len(reached)} of {len(names)} reached; after day 120: "
            f"{', '.join(late) or 'none'}; long-term goals (not in a year): "
            f"{', '.join(never) or 'none'}", None)
    idle = by_run.get("idle")
    if idle:
        # The report lists only the stalls longest in online hours, which for
        # a player online a quarter hour in eight all lie past day 30; the
        # series sees every stretch.
        gaps = [series_gap(lab, 30 * DAY) for lab in idle]
        add("idle: longest stall, first 30 days (calendar)", "≤ 3 days",
            spread(gaps, "days", DAY), max(gaps) <= 3 * DAY)
    return out


def table(found):
    lines = ["| target | wanted | measured: median (range) | |", "|---|---|---|---|"]
    for t in found:
        verdict = "met" if t.met else ("—" if t.met is None else "**not met**")
        lines.append(f"| {t.what} | {t.target} | {t.measured} | {verdict} |")
    return lines


def missed(found):
    return [t for t in found if t.met is False]


def report(by_run, days):
    lines = table(targets(by_run, days))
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
    if not args.tables:
        args.tables = os.path.join(ROOT, suite.get("tables", os.path.join("data", "tables")))
    by_run = {run: [] for run in runs}
    if args.from_json:
        with open(args.from_json, encoding="utf-8") as f:
            for entry in json.load(f):
                if entry["run"] in by_run:
                    by_run[entry["run"]].append(entry["lab"])
        return finish(args, by_run, days)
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
    return finish(args, by_run, days)


def write_doc(path, lines):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    start, end = "<!-- pacing targets -->", "<!-- end pacing targets -->"
    if start not in text or end not in text:
        raise SystemExit(f"{path} has no {start} … {end} lines")
    head, rest = text.split(start, 1)
    _, tail = rest.split(end, 1)
    with open(path, "w", encoding="utf-8") as f:
        f.write(head + start + "\n" + "\n".join(lines) + "\n" + end + tail)


def finish(args, by_run, days):
    print(report(by_run, days))
    if args.doc:
        write_doc(args.doc, table(targets(by_run, days)))
    if args.check:
        misses = missed(targets(by_run, days))
        if misses:
            print("\nTargets missed:", file=sys.stderr)
            for t in misses:
                print(f"- {t.what}: wanted {t.target}, measured {t.measured}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

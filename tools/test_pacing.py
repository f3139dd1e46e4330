#!/usr/bin/env python3
"""The pacing check judges lab reports against the targets and fails, with
the list, when one misses."""
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import pacing  # noqa: E402

DAY = 86400.0


def lab(milestones, stalls_online_hours=10, days=365, gold=None, new_share=0.8):
    """A made-up lab report: milestones as {key: day}, hourly series to `days`."""
    ms = [{"key": k, "seconds": d * DAY, "onlineSeconds": d * DAY / 5, "area": 14}
          for k, d in milestones.items()]
    for m in ms:
        if m["key"] == "first defeat":
            m["seconds"] = 180.0
    series = []
    for day in range(int(days) + 1):
        g = gold(day) if gold else 1000.0
        series.append({"seconds": day * DAY, "steps": [0] * 8, "rebirths": 0, "samsara": 0,
                       "ledger": {"gold": [0, 0, g]}})
    sessions = [{"fromDay": w * 30.0, "sessions": 100, "withNew": int(100 * new_share)}
                for w in range(int(days // 30) + 1)]
    return {"milestones": ms, "series": series, "sessions": sessions,
            "stalls": [{"from": 0, "to": 2 * DAY, "onlineSeconds": stalls_online_hours * 3600}]}


GOOD = {"first defeat": 0, "rebirth 1": 0.3, "floor 10-50 d1": 90, "floor 1-50 d2": 10,
        "floor 1-50 d3": 25, "floor 1-50 d4": 60, "floor 1-50 d5": 120, "floor 1-50 d6": 200,
        "floor 1-50 d7": 280, "floor 1-50 d8": 350, "floor 10-50 d2": 300}


def fresh(piece=1, worn=3, copper_per_win=2.0, quiet=()):
    """Ten minutes of a made-up fresh game, a row a minute: a level every
    minute but the quiet ones, and five victories, a piece at `piece`, an
    upgrade worn at `worn`."""
    rows, level, score, wins = [], 1, 0.0, 0
    for m in range(11):
        if m and m not in quiet:
            level += 1
            wins += 5
        if m == worn:
            score = 12.0
        drops = [1] + [0] * 7 if m == piece else [0] * 8
        rows.append({"seconds": m * 60.0, "steps": [0] * 8, "level": level, "drops": drops,
                     "wornScore": score, "victories": wins, "copper": copper_per_win * wins,
                     "silver": 0, "gold": 0, "divine": 0})
    return {"milestones": [], "series": rows, "sessions": [], "stalls": []}


class PacingCheck(unittest.TestCase):
    def verdicts(self, by_run):
        return {t.what: t.met for t in pacing.targets(by_run, 365)}

    def test_runs_on_target_miss_nothing(self):
        self.assertEqual(pacing.missed(pacing.targets({"engaged": [lab(GOOD)] * 4}, 365)), [])

    def test_each_planted_miss_is_listed(self):
        cases = [
            ("tower 10 too soon", dict(GOOD, **{"floor 10-50 d1": 30}),
             {}, "engaged: tower 10 floor 50"),
            ("a difficulty step over 3x the one before", dict(GOOD, **{"floor 1-50 d4": 80}),
             {}, "engaged: tower 1 difficulty 4"),
            ("difficulty 8 never reached", {k: v for k, v in GOOD.items() if k != "floor 1-50 d8"},
             {}, "engaged: tower 1 difficulty 8"),
            ("a long online stall", GOOD, {"stalls_online_hours": 30},
             "engaged: longest stall (online hours)"),
            ("gold piles up", GOOD, {"gold": lambda day: 1000.0 + day},
             "engaged: gold stock, longest rise"),
            ("sessions without news", GOOD, {"new_share": 0.2},
             "engaged: sessions with something new, days 90–365"),
        ]
        for name, milestones, extra, what in cases:
            with self.subTest(name):
                by_run = {"engaged": [lab(milestones, **extra)] * 4}
                missed = [t.what for t in pacing.missed(pacing.targets(by_run, 365))]
                self.assertIn(what, missed)

    def test_first_ten_minutes(self):
        names = ["fresh game: minutes with something new, first ten", "fresh game: first piece",
                 "fresh game: first worn upgrade", "fresh game: copper per victory, first minute"]
        cases = [
            ("on target", {}, []),
            ("a quiet minute", {"quiet": (7,)}, [names[0]]),
            ("no piece in ten minutes", {"piece": None, "worn": None}, names[1:3]),
            ("the piece at minute 3", {"piece": 3, "worn": 4}, [names[1]]),
            ("worn at minute 6", {"worn": 6}, [names[2]]),
            ("copper reads 0", {"copper_per_win": 0.18}, [names[3]]),
        ]
        for name, extra, misses in cases:
            with self.subTest(name):
                verdicts = self.verdicts({"fresh": [fresh(**extra)] * 4})
                self.assertEqual([n for n in names if verdicts[n] is False], misses)

    def test_idle_stall_is_read_from_the_series(self):
        # The report lists only the longest stalls in online hours, here one
        # past day 30; a calendar stretch inside the first 30 days still counts.
        def idle(still_days):
            rows = [{"seconds": d * DAY, "steps": [min(d, 5) if d in still_days else d] + [0] * 7,
                     "rebirths": 0, "samsara": 0} for d in range(40)]
            return {"milestones": [], "series": rows, "sessions": [],
                    "stalls": [{"from": 35 * DAY, "to": 36 * DAY, "onlineSeconds": 3600}]}
        what = "idle: longest stall, first 30 days (calendar)"
        self.assertTrue(self.verdicts({"idle": [idle(())] * 4})[what])
        self.assertFalse(self.verdicts({"idle": [idle(range(5, 10))] * 4})[what])

    def test_copper_shop_lead_must_hold_to_the_next_milestone(self):
        engaged = dict(GOOD, **{"samsara 13": 12, "samsara 14": 19, "samsara 15": 93,
                                "rebirth 50": 20, "rebirth 60": 30})
        what = "copper shop vs none: largest speed-up"
        cases = [
            # one step crossed early on a plateau, the next one no sooner
            ("plateau", {"samsara 13": 13, "samsara 14": 83, "samsara 15": 90}, True),
            ("faster on every step", {"samsara 13": 24, "samsara 14": 38, "samsara 15": 186},
             False),
            ("the last step of a chain counts on its own", {"rebirth 50": 21, "rebirth 60": 60},
             False),
        ]
        for name, thrifty, met in cases:
            with self.subTest(name):
                by_run = {"engaged": [lab(engaged)] * 4,
                          "thrifty": [lab(dict(engaged, **thrifty))] * 4}
                self.assertEqual(self.verdicts(by_run)[what], met)
        # a milestone one thrifty seed never reaches is not judged by the others
        by_run = {"engaged": [lab(engaged)] * 4,
                  "thrifty": [lab(dict(engaged, **{"rebirth 60": 100}))] * 3 +
                  [lab({k: v for k, v in engaged.items() if k != "rebirth 60"})]}
        self.assertTrue(self.verdicts(by_run)[what])

    def test_check_exits_one_with_the_list(self):
        import io
        import json
        import tempfile
        entries = [{"run": "engaged", "seed": s, "lab": lab(dict(GOOD, **{"floor 10-50 d1": 30}))}
                   for s in range(4)]
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
            json.dump(entries, f)
        err, out = io.StringIO(), io.StringIO()
        old = sys.stderr, sys.stdout
        sys.stderr, sys.stdout = err, out
        try:
            code = pacing.main(["--from-json", f.name, "--runs", "engaged", "--check"])
        finally:
            sys.stderr, sys.stdout = old
        self.assertEqual(code, 1)
        self.assertIn("- engaged: tower 10 floor 50: wanted 10–16 weeks", err.getvalue())
        self.assertIn("**not met**", out.getvalue())


if __name__ == "__main__":
    unittest.main()

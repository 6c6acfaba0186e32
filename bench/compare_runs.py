#!/usr/bin/env python3
"""Compares two runs of the benchmarks from their JSON reports.

    compare_runs.py BASE NEW

BASE and NEW are each a JSON report of tarvolin_bench or tarvolin_whole_run
(--benchmark_format=json, or --benchmark_out=FILE), or a directory of such
reports, taken together. For every benchmark in both it prints the median
time of each run, the change, and the spread of each (the standard deviation
of its repetitions); a change larger than the two spreads together is marked
"slower" or "faster", a smaller one "within". Counters whose medians differ
(cover size, terms, ...) are listed after the table. Exits with 1 when some
change is larger than the spreads, else 0.

Reports holding the aggregates (the programs' default) give the median and
the standard deviation as the library computed them; reports holding every
repetition (--benchmark_out) give them computed here the same way.
"""
import json
import math
import os
import statistics
import sys

TO_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
# A counter differs when it moves by more than this share: the peak memory of
# a process moves by hundredths of a percent from run to run.
COUNTER_TOLERANCE = 0.005
NOT_COUNTERS = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
                "repetition_index", "threads", "aggregate_name", "aggregate_unit", "iterations", "real_time",
                "cpu_time", "time_unit", "error_occurred", "error_message", "label", "order"}


def load(path):
    """The benchmarks of one report, or of every report in a directory (in
    the order of the files' names)."""
    paths = [path]
    if os.path.isdir(path):
        paths = sorted(os.path.join(path, p) for p in os.listdir(path) if p.endswith(".json"))
    entries = []
    for number, p in enumerate(paths):
        with open(p) as f:
            for e in json.load(f)["benchmarks"]:
                e["order"] = (number, e.get("family_index", 0), e.get("per_family_instance_index", 0))
                entries.append(e)
    return entries


def summarise(entries):
    """Per benchmark: its median time and spread in ms, and its counters' medians."""
    runs = {}
    for e in entries:
        if e.get("error_occurred"):
            continue
        r = runs.setdefault(e["run_name"], {"times": [], "counters": {}, "median": None, "stddev": None,
                                            "order": e["order"]})
        counters = {k: v for k, v in e.items() if k not in NOT_COUNTERS and isinstance(v, (int, float))}
        ms = e["real_time"] * TO_MS[e["time_unit"]]
        if e["run_type"] == "aggregate":
            if e["aggregate_name"] == "median":
                r["median"] = ms
                r["median_counters"] = counters
            elif e["aggregate_name"] == "stddev":
                r["stddev"] = ms
        else:
            r["times"].append(ms)
            for k, v in counters.items():
                r["counters"].setdefault(k, []).append(v)
    result = {}
    for name, r in runs.items():
        if r["median"] is None:
            if not r["times"]:
                continue
            r["median"] = statistics.median(r["times"])
            r["median_counters"] = {k: statistics.median(v) for k, v in r["counters"].items()}
        if r["stddev"] is None:
            r["stddev"] = statistics.stdev(r["times"]) if len(r["times"]) > 1 else 0.0
        result[name] = (r["median"], r["stddev"], r["median_counters"], r["order"])
    return result


def figure(x, digits):
    """x with about the given significant digits, in plain notation."""
    places = digits - 1 - math.floor(math.log10(abs(x))) if x else 0
    return f"{x:.{max(places, 0)}f}"


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    base, new = summarise(load(argv[1])), summarise(load(argv[2]))
    names = sorted((n for n in base if n in new), key=lambda n: base[n][3])
    width = max([len(n) for n in names] + [9])
    print(f"{'benchmark':<{width}} {'base ms':>11} {'new ms':>11} {'change':>8} {'base sd':>9} {'new sd':>9}  verdict")
    beyond, changed = 0, []
    for n in names:
        (b, bsd, bc, _), (m, msd, mc, _) = base[n], new[n]
        change = (m - b) / b * 100 if b else 0.0
        verdict = "within"
        if abs(m - b) >= bsd + msd:
            verdict = "slower" if m > b else "faster"
            beyond += 1
        print(f"{n:<{width}} {figure(b, 4):>11} {figure(m, 4):>11} {change:+7.1f}% {figure(bsd, 3):>9}"
              f" {figure(msd, 3):>9}  {verdict}")
        for k in sorted(set(bc) & set(mc)):
            # Rates follow the times; the rest should not move.
            if not k.endswith("_per_second") and abs(bc[k] - mc[k]) > COUNTER_TOLERANCE * max(abs(bc[k]), 1.0):
                changed.append(f"{n}: {k} {bc[k]:g} -> {mc[k]:g}")
    print(f"\n{len(names) - beyond} of {len(names)} benchmarks within the spreads of both runs")
    for line in changed:
        print(line)
    return 1 if beyond else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""The benchmark's statistics and results, shared by every room in bench/.

  stats.py spread VALUE...             "median minimum maximum"
  stats.py figure FILE KEY VALUE UNIT TARGET LABEL [DETAIL]
                                       prints a figure's line and adds it to
                                       the room's result file FILE (JSON);
                                       TARGET is "<= 2500", ">= 0.9", "== 1",
                                       "< 1024" or "-" for none
  stats.py google-benchmark FILE JSON  the medians of a Google Benchmark run
                                       (--benchmark_format=json) as figures
  stats.py merge OUT FILE...           one result file of a whole run
  stats.py summary FILE...             the figures with a target, met or not
  stats.py compare OLD NEW             two result files, ratio by ratio
"""
import json
import operator
import os
import statistics
import sys

COMPARISONS = {"<=": operator.le, "<": operator.lt, ">=": operator.ge,
               ">": operator.gt, "==": operator.eq}


def spread(values):
    numbers = [float(v) for v in values]
    return statistics.median(numbers), min(numbers), max(numbers)


def met(value, target):
    """True or False against a target such as '<= 2500'; None without one."""
    if target in ("", "-"):
        return None
    op, bound = target.split()
    return COMPARISONS[op](value, float(bound))


def verdict(figure):
    state = figure["met"]
    return "no target" if state is None else ("MET" if state else "NOT MET")


def label_with_target(figure):
    if figure["target"] in ("", "-"):
        return figure["label"]
    return "%s (target %s %s)" % (figure["label"], figure["target"], figure["unit"])


def figure_line(figure):
    shown = figure["detail"] or "%g %s" % (figure["value"], figure["unit"])
    return "  %-50s %s  [%s]" % (label_with_target(figure), shown, verdict(figure))


def load(path):
    with open(path, encoding="utf-8") as stream:
        return json.load(stream)


def save(path, document):
    temporary = path + ".new"
    with open(temporary, "w", encoding="utf-8") as stream:
        json.dump(document, stream, indent=1)
        stream.write("\n")
    os.replace(temporary, path)


def add_figure(path, figure):
    """Appends to the room's file, which starts with the room's name."""
    if os.path.exists(path):
        document = load(path)
    else:
        room = os.path.splitext(os.path.basename(path))[0]
        document = {"room": room, "figures": []}
    document["figures"].append(figure)
    save(path, document)


def make_figure(key, value, unit, target, label, detail=""):
    value = float(value)
    return {"key": key, "value": value, "unit": unit, "target": target,
            "met": met(value, target), "label": label, "detail": detail}


def google_benchmark(path, report):
    """Each benchmark's median CPU time, with its coefficient of variation."""
    runs = load(report)["benchmarks"]
    cv = {run["run_name"]: run["cpu_time"] for run in runs
          if run.get("aggregate_name") == "cv"}
    for run in runs:
        if run.get("aggregate_name") != "median":
            continue
        name, unit = run["run_name"], run["time_unit"]
        detail = "%12.1f %s CPU   cv %.2f %%" % (run["cpu_time"], unit,
                                                100 * cv.get(name, 0.0))
        figure = make_figure(name, run["cpu_time"], unit, "-", name, detail)
        add_figure(path, figure)
        print("  %-22s %s" % (name, detail))


def rooms_of(document):
    """A whole run's file holds rooms; a room's file is one room."""
    return document["rooms"] if "rooms" in document else [document]


def figures_by_key(document):
    return {"%s/%s" % (room["room"], figure["key"]): figure
            for room in rooms_of(document) for figure in room["figures"]}


def merge(out, paths):
    save(out, {"rooms": [load(path) for path in paths]})


def summary(paths):
    for path in paths:
        for room in rooms_of(load(path)):
            for figure in room["figures"]:
                if figure["met"] is not None:
                    print("  %-8s %s: %s" % (verdict(figure), label_with_target(figure),
                                             figure["detail"] or figure["value"]))


def compare(old_path, new_path):
    old, new = figures_by_key(load(old_path)), figures_by_key(load(new_path))
    print("%-44s %14s %14s %8s  %s" % ("figure", "old", "new", "new/old", "unit"))
    for key in sorted(old.keys() & new.keys()):
        before, after = old[key]["value"], new[key]["value"]
        ratio = "%8.3f" % (after / before) if before else "       -"
        print("%-44s %14.6g %14.6g %s  %s" % (key, before, after, ratio, new[key]["unit"]))
    for key in sorted(old.keys() ^ new.keys()):
        print("%-44s only in %s" % (key, old_path if key in old else new_path))


def main(command, *args):
    if command == "spread":
        print("%.6f %.6f %.6f" % spread(args))
    elif command == "figure":
        figure = make_figure(*args[1:])
        add_figure(args[0], figure)
        print(figure_line(figure))
    elif command == "google-benchmark":
        google_benchmark(*args)
    elif command == "merge":
        merge(args[0], args[1:])
    elif command == "summary":
        summary(args)
    elif command == "compare":
        compare(*args)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(*sys.argv[1:])

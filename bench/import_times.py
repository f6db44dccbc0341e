#!/usr/bin/env python3
"""Wall time of `rivuduzod import`, one process per file, over folders of CATIA files.

    bench/import_times.py [--program P] [--reps N] [--out run.json] [--compare old.json] [FOLDER...]

Measures, each as the median of N repetitions taken in turns (one pass over every
item per repetition, so a burst of load on a shared machine touches every item alike):
  - start-up alone: `rivuduzod version` (the program and the plug-in loaded, nothing read);
  - a tiny import: the smallest file of the folders;
  - every file's import, and that time less the start-up, per MB of file.
Prints a table and a summary, and writes them as JSON with --out. With --compare, prints
the ratios new / old per file and for the summary, and names the files that got slower.
On a loaded machine only ratios of runs made close together mean much.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

KINDS = (".catpart", ".catproduct", ".cgr")


def find_files(folders):
    files = []
    for folder in folders:
        for root, _, names in os.walk(folder):
            for name in names:
                if name.lower().endswith(KINDS):
                    files.append(os.path.join(root, name))
    return sorted(files)


def run_once(argv, env):
    """Wall seconds, exit status and peak resident KB of one process."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    return elapsed, proc.returncode, usage.ru_maxrss


def measure(program, files, reps, scratch):
    env = dict(os.environ)
    env["RIVU_DATA_HOME"] = os.path.join(scratch, "data")
    doc = os.path.join(scratch, "bench.rvd")
    tiny = min(files, key=os.path.getsize)
    items = [("(version)", [program, "version"], None), ("(tiny import)", None, tiny)]
    items += [(f, None, f) for f in files]
    times = {name: [] for name, _, _ in items}
    status = {}
    rss = {}
    for rep in range(reps):
        for name, argv, path in items:
            if path is not None:
                if os.path.exists(doc):
                    os.remove(doc)
                argv = [program, "import", path, "--doc", doc]
            elapsed, code, peak = run_once(argv, env)
            times[name].append(elapsed)
            status[name] = code
            rss[name] = max(rss.get(name, 0), peak)
        print(f"  repetition {rep + 1}/{reps} done", file=sys.stderr)
    startup = statistics.median(times["(version)"])
    rows = []
    for f in files:
        size_mb = os.path.getsize(f) / 1e6
        median = statistics.median(times[f])
        rows.append({
            "file": f,
            "mb": size_mb,
            "median_s": median,
            "min_s": min(times[f]),
            "s_per_mb": max(median - startup, 0.0) / size_mb if size_mb > 0 else 0.0,
            "status": status[f],
            "peak_mb": rss[f] / 1024,
        })
    summary = {
        "reps": reps,
        "files": len(files),
        "startup_version_s": startup,
        "tiny_import_s": statistics.median(times["(tiny import)"]),
        "tiny_file": tiny,
        "median_file_s": statistics.median(r["median_s"] for r in rows),
        "worst_file_s": max(r["median_s"] for r in rows),
        "total_s": sum(r["median_s"] for r in rows),
        "median_s_per_mb": statistics.median(r["s_per_mb"] for r in rows),
        "worst_s_per_mb": max(r["s_per_mb"] for r in rows),
        "startup_share_of_median_file": startup / statistics.median(r["median_s"] for r in rows),
        "peak_mb_median": statistics.median(r["peak_mb"] for r in rows),
        "peak_mb_max": max(r["peak_mb"] for r in rows),
    }
    return {"program": program, "summary": summary, "rows": rows}


def short(path):
    parts = path.split(os.sep)
    return os.sep.join(parts[-2:])


def print_run(run):
    print(f"{'file':70} {'MB':>6} {'median s':>9} {'s/MB*':>7} {'peak MB':>8} st")
    for r in run["rows"]:
        print(f"{short(r['file'])[:70]:70} {r['mb']:6.2f} {r['median_s']:9.3f} "
              f"{r['s_per_mb']:7.3f} {r['peak_mb']:8.1f} {r['status']:2d}")
    print("(* less the start-up)")
    for key, value in run["summary"].items():
        print(f"{key:32} {value:.4f}" if isinstance(value, float) else f"{key:32} {value}")


def compare(old, new):
    by_file = {r["file"]: r for r in old["rows"]}
    slower = []
    print(f"\n{'file':70} {'time new/old':>12} {'s/MB new/old':>12}")
    ratios = []
    for r in new["rows"]:
        o = by_file.get(r["file"])
        if o is None:
            continue
        ratio = r["median_s"] / o["median_s"] if o["median_s"] > 0 else float("nan")
        rate = r["s_per_mb"] / o["s_per_mb"] if o["s_per_mb"] > 0 else float("nan")
        ratios.append(ratio)
        # Below a tenth more, a single process's time is within the noise.
        if ratio > 1.10:
            slower.append((r["file"], ratio))
        print(f"{short(r['file'])[:70]:70} {ratio:12.3f} {rate:12.3f}")
    print("\nsummary new/old:")
    for key, value in new["summary"].items():
        before = old["summary"].get(key)
        if isinstance(value, float) and isinstance(before, float) and before > 0:
            print(f"{key:32} {before:10.4f} -> {value:10.4f}  x{value / before:.3f}")
    if ratios:
        print(f"{'median per-file time ratio':32} {statistics.median(ratios):.3f}")
    if slower:
        print("\nslower by more than 10 %:")
        for f, ratio in slower:
            print(f"  {short(f)}  x{ratio:.3f}")
    else:
        print("\nno file slower by more than 10 %")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folders", nargs="*",
                        default=[os.path.join(root, "..", "shared", "corpus")])
    parser.add_argument("--program", default=os.path.join(root, "build", "release", "app",
                                                          "rivuduzod"))
    parser.add_argument("--reps", type=int, default=5)
    parser.add_argument("--out")
    parser.add_argument("--compare")
    args = parser.parse_args()
    if args.reps < 1:
        parser.error("--reps must be 1 or more")
    files = find_files(args.folders)
    if not files:
        parser.error("no CATIA files in " + ", ".join(args.folders))
    with tempfile.TemporaryDirectory(prefix="rivu-bench-") as scratch:
        run = measure(os.path.abspath(args.program), files, args.reps, scratch)
    print_run(run)
    if args.out:
        with open(args.out, "w") as f:
            json.dump(run, f, indent=1)
    if args.compare:
        with open(args.compare) as f:
            compare(json.load(f), run)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Wall time of `rivuduzod import`, one process per file, over folders of CATIA files.

    bench/import_times.py [--program P] [--reps N] [--out run.json] [--compare old.json]
                          [--against OLD_PROGRAM [--against-env NAME=VALUE]...] [FOLDER...]

Measures, each as the median of N repetitions taken in turns (one pass over every
item per repetition, so a burst of load on a shared machine touches every item alike):
  - start-up alone: `rivuduzod version` (the program and the plug-in loaded, nothing read);
  - a tiny import: the smallest file of the folders;
  - every file's import, and that time less the start-up, per MB of file; the CPU time
    also as user and system time apart (each less its own part of the start-up), as a
    virtual machine charges page faults and mapping changes dearly and not always to
    the same side; and, steadier, the median over repetitions of each import less the
    start-up measured in the same repetition (median_paired_s_per_mb).
Prints a table and a summary, and writes them as JSON with --out. With --compare, prints
the ratios new / old per file and for the summary, and names the files that got slower.
With --instructions, each item also runs once under valgrind's callgrind, which counts the
instructions executed in user space: slow (about fifty times), but the same on a busy
machine as on an idle one, so that small differences show.
With --syscalls, each item also runs once under strace, which counts the system calls
of the process and its threads (the same on any load, like the instructions).
With --against, a second program (an earlier build) runs right after the first on every
item of every repetition, and the two are compared: on a loaded machine only ratios of
runs made close together mean much. With --out too, the second run is written beside
(OUT.against.json).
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
    """Wall seconds, CPU seconds (user, system), exit status and peak resident KB of
    one process. On a loaded machine the CPU time varies much less than the wall time."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    return elapsed, (usage.ru_utime, usage.ru_stime), proc.returncode, usage.ru_maxrss


def count_instructions(argv, env):
    """Instructions executed in user space (the loader's included), or None."""
    out = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + argv,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, text=True)
    for line in out.stderr.splitlines():
        if "Collected :" in line:
            return int(line.split(":")[-1])
    return None


def count_system_calls(argv, env, scratch):
    """System calls of the process and its threads, or None without strace."""
    out = os.path.join(scratch, "strace.txt")
    try:
        subprocess.run(["strace", "-f", "-c", "-o", out] + argv, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, env=env)
    except FileNotFoundError:
        return None
    with open(out) as f:
        for line in f:
            fields = line.split()
            if fields and fields[-1] == "total":
                return int(fields[3])
    return None


def measure(programs, files, reps, scratch, instructions=False, syscalls=False):
    """One run per (program, environment) of `programs`, taken in turns."""
    doc = os.path.join(scratch, "bench.rvd")
    tiny = min(files, key=os.path.getsize)
    items = [("(version)", None), ("(tiny import)", tiny)] + [(f, f) for f in files]
    times = [{name: [] for name, _ in items} for _ in programs]
    cpu = [{name: [] for name, _ in items} for _ in programs]
    user = [{name: [] for name, _ in items} for _ in programs]
    system = [{name: [] for name, _ in items} for _ in programs]
    counted = [{} for _ in programs]
    calls = [{} for _ in programs]
    status = [{} for _ in programs]
    rss = [{} for _ in programs]
    for rep in range(reps):
        for name, path in items:
            for k, (program, extra_env) in enumerate(programs):
                env = dict(os.environ)
                env.update(extra_env)
                env["RIVU_DATA_HOME"] = os.path.join(scratch, f"data{k}")
                argv = [program, "version"]
                if path is not None:
                    if os.path.exists(doc):
                        os.remove(doc)
                    argv = [program, "import", path, "--doc", doc]
                if instructions and rep == 0:
                    counted[k][name] = count_instructions(argv, env)
                    if os.path.exists(doc):
                        os.remove(doc)
                if syscalls and rep == 0:
                    calls[k][name] = count_system_calls(argv, env, scratch)
                    if os.path.exists(doc):
                        os.remove(doc)
                elapsed, used, code, peak = run_once(argv, env)
                times[k][name].append(elapsed)
                cpu[k][name].append(used[0] + used[1])
                user[k][name].append(used[0])
                system[k][name].append(used[1])
                status[k][name] = code
                rss[k][name] = max(rss[k].get(name, 0), peak)
        print(f"  repetition {rep + 1}/{reps} done", file=sys.stderr)
    return [summarise(programs[k][0], files, tiny, times[k], (cpu[k], user[k], system[k]),
                      counted[k], status[k], rss[k], reps, calls[k]) for k in range(len(programs))]


def summarise(program, files, tiny, times, cpus, counted, status, rss, reps, calls):
    cpu, user, system = cpus
    startup = statistics.median(times["(version)"])
    startup_cpu = statistics.median(cpu["(version)"])
    startup_user = statistics.median(user["(version)"])
    startup_system = statistics.median(system["(version)"])
    rows = []
    for f in files:
        size_mb = os.path.getsize(f) / 1e6
        median = statistics.median(times[f])
        median_cpu = statistics.median(cpu[f])
        rows.append({
            "file": f,
            "mb": size_mb,
            "median_s": median,
            "min_s": min(times[f]),
            "s_per_mb": max(median - startup, 0.0) / size_mb if size_mb > 0 else 0.0,
            "cpu_s": median_cpu,
            "cpu_s_per_mb": max(median_cpu - startup_cpu, 0.0) / size_mb if size_mb > 0 else 0.0,
            # Each import less the start-up of its own repetition: the
            # machine's drift over a run cancels out, which the difference of
            # two medians taken over the whole run leaves in.
            "paired_s_per_mb": max(statistics.median(
                t - v for t, v in zip(times[f], times["(version)"])), 0.0) / size_mb
            if size_mb > 0 else 0.0,
            "paired_cpu_s_per_mb": max(statistics.median(
                t - v for t, v in zip(cpu[f], cpu["(version)"])), 0.0) / size_mb
            if size_mb > 0 else 0.0,
            # User and system time apart: each less its own part of the start-up.
            "user_s_per_mb": max(statistics.median(user[f]) - startup_user, 0.0) / size_mb
            if size_mb > 0 else 0.0,
            "system_s_per_mb": max(statistics.median(system[f]) - startup_system, 0.0) / size_mb
            if size_mb > 0 else 0.0,
            "instructions": counted.get(f),
            "system_calls": calls.get(f),
            "status": status[f],
            "peak_mb": rss[f] / 1024,
        })
    summary = {
        "reps": reps,
        "files": len(files),
        "startup_version_s": startup,
        "startup_version_cpu_s": startup_cpu,
        "tiny_import_s": statistics.median(times["(tiny import)"]),
        "tiny_file": tiny,
        "median_file_s": statistics.median(r["median_s"] for r in rows),
        "worst_file_s": max(r["median_s"] for r in rows),
        "total_s": sum(r["median_s"] for r in rows),
        "median_s_per_mb": statistics.median(r["s_per_mb"] for r in rows),
        "worst_s_per_mb": max(r["s_per_mb"] for r in rows),
        "median_paired_s_per_mb": statistics.median(r["paired_s_per_mb"] for r in rows),
        "median_paired_cpu_s_per_mb": statistics.median(r["paired_cpu_s_per_mb"] for r in rows),
        "startup_share_of_median_file": startup / statistics.median(r["median_s"] for r in rows),
        "tiny_import_cpu_s": statistics.median(cpu["(tiny import)"]),
        "median_file_cpu_s": statistics.median(r["cpu_s"] for r in rows),
        "median_cpu_s_per_mb": statistics.median(r["cpu_s_per_mb"] for r in rows),
        "startup_version_user_s": startup_user,
        "startup_version_system_s": startup_system,
        "median_user_s_per_mb": statistics.median(r["user_s_per_mb"] for r in rows),
        "median_system_s_per_mb": statistics.median(r["system_s_per_mb"] for r in rows),
        "worst_cpu_s_per_mb": max(r["cpu_s_per_mb"] for r in rows),
        "parts_median_cpu_s_per_mb": statistics.median(
            r["cpu_s_per_mb"] for r in rows if r["file"].lower().endswith(".catpart")),
        "peak_mb_median": statistics.median(r["peak_mb"] for r in rows),
        "startup_instructions": counted.get("(version)"),
        "tiny_import_instructions": counted.get("(tiny import)"),
        "peak_mb_max": max(r["peak_mb"] for r in rows),
    }
    if calls:
        start = calls.get("(version)") or 0
        beyond = [r["system_calls"] - start for r in rows if r["system_calls"] is not None]
        summary["startup_system_calls"] = calls.get("(version)")
        summary["tiny_import_system_calls"] = calls.get("(tiny import)")
        if beyond:
            summary["median_system_calls_less_startup"] = statistics.median(beyond)
    return {"program": program, "summary": summary, "rows": rows}


def short(path):
    parts = path.split(os.sep)
    return os.sep.join(parts[-2:])


def print_run(run):
    print(f"{'file':70} {'MB':>6} {'median s':>9} {'s/MB*':>7} {'cpu s':>7} {'cpu s/MB*':>9} "
          f"{'peak MB':>8} st")
    for r in run["rows"]:
        print(f"{short(r['file'])[:70]:70} {r['mb']:6.2f} {r['median_s']:9.3f} "
              f"{r['s_per_mb']:7.3f} {r['cpu_s']:7.3f} {r['cpu_s_per_mb']:9.3f} "
              f"{r['peak_mb']:8.1f} {r['status']:2d}")
    print("(* less the start-up; a product's MB are its own file's, not its parts')")
    for r in run["rows"]:
        if r.get("instructions") is not None:
            print(f"{short(r['file'])[:70]:70} {r['instructions']:>14,} instructions")
    for key, value in run["summary"].items():
        print(f"{key:32} {value:.4f}" if isinstance(value, float) else f"{key:32} {value}")


def compare(old, new):
    by_file = {r["file"]: r for r in old["rows"]}
    slower = []
    print(f"\n{'file':70} {'time new/old':>12} {'s/MB new/old':>12} {'cpu new/old':>12}")
    ratios = []
    cpu_ratios = []
    for r in new["rows"]:
        o = by_file.get(r["file"])
        if o is None:
            continue
        ratio = r["median_s"] / o["median_s"] if o["median_s"] > 0 else float("nan")
        rate = r["s_per_mb"] / o["s_per_mb"] if o["s_per_mb"] > 0 else float("nan")
        cpu_ratio = r["cpu_s"] / o["cpu_s"] if o.get("cpu_s") else float("nan")
        if r.get("instructions") and o.get("instructions"):
            start_new = new["summary"].get("startup_instructions") or 0
            start_old = old["summary"].get("startup_instructions") or 0
            work = (r["instructions"] - start_new) / max(o["instructions"] - start_old, 1)
            print(f"{short(r['file'])[:70]:70} instructions new/old {r['instructions'] / o['instructions']:.3f}"
                  f", less the start-up {work:.3f}")
        ratios.append(ratio)
        cpu_ratios.append(cpu_ratio)
        # Below a tenth more, a single process's time is within the noise.
        if cpu_ratio > 1.10:
            slower.append((r["file"], cpu_ratio))
        print(f"{short(r['file'])[:70]:70} {ratio:12.3f} {rate:12.3f} {cpu_ratio:12.3f}")
    print("\nsummary new/old:")
    for key, value in new["summary"].items():
        before = old["summary"].get(key)
        if isinstance(value, (int, float)) and isinstance(before, (int, float)) and before and \
                not isinstance(value, bool) and key not in ("reps", "files"):
            if isinstance(value, int):
                print(f"{key:32} {before:>14,} -> {value:>14,}  x{value / before:.3f}")
            else:
                print(f"{key:32} {before:10.4f} -> {value:10.4f}  x{value / before:.3f}")
    if ratios:
        print(f"{'median per-file time ratio':32} {statistics.median(ratios):.3f}")
        print(f"{'median per-file cpu ratio':32} {statistics.median(cpu_ratios):.3f}")
    if slower:
        print("\nslower by more than 10 % (cpu):")
        for f, ratio in slower:
            print(f"  {short(f)}  x{ratio:.3f}")
    else:
        print("\nno file slower by more than 10 % (cpu)")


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
    parser.add_argument("--compare", help="a run written earlier with --out")
    parser.add_argument("--instructions", action="store_true",
                        help="also count each item's instructions once, under callgrind")
    parser.add_argument("--syscalls", action="store_true",
                        help="also count each item's system calls once, under strace")
    parser.add_argument("--against", help="a second program, run in turns with the first")
    parser.add_argument("--against-env", action="append", default=[],
                        help="NAME=VALUE for the second program's environment")
    args = parser.parse_args()
    if args.reps < 1:
        parser.error("--reps must be 1 or more")
    files = find_files(args.folders)
    if not files:
        parser.error("no CATIA files in " + ", ".join(args.folders))
    programs = [(os.path.abspath(args.program), {})]
    if args.against:
        env = dict(item.split("=", 1) for item in args.against_env)
        programs.append((os.path.abspath(args.against), env))
    with tempfile.TemporaryDirectory(prefix="rivu-bench-") as scratch:
        runs = measure(programs, files, args.reps, scratch, args.instructions, args.syscalls)
    run = runs[0]
    print_run(run)
    if args.out:
        with open(args.out, "w") as f:
            json.dump(run, f, indent=1)
    if args.against:
        if args.out:
            # The earlier build's run beside, so that both can be compared again later.
            root, ext = os.path.splitext(args.out)
            with open(root + ".against" + (ext or ".json"), "w") as f:
                json.dump(runs[1], f, indent=1)
        print(f"\nagainst {args.against}:")
        print_run(runs[1])
        compare(runs[1], run)
    if args.compare:
        with open(args.compare) as f:
            compare(json.load(f), run)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Start-up of the host program: `rivuduzod version`, one process a run.

    bench/startup_times.py [--program P] [--against OLD_PROGRAM] [--reps N] [--command ARG...]

Runs the command N times (after one run not counted), taking turns with --against when
given, and prints for each program the median and the least of the wall time, the CPU
time (user and system) and the page faults (minor and major) that the system counted for
the process. The page faults are the steady figure: each page the loader maps or
relocates and each page the start-up code touches for the first time is one, and on a
virtual machine they are most of the start-up time. An empty C program takes about 50
here, one with the C++ run-time library about 107.
"""

import argparse
import os
import statistics
import sys
import tempfile
import time


def run_once(argv, env):
    """Wall seconds, CPU seconds and page faults of one process."""
    with open(os.devnull, "wb") as null:
        start = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, env, file_actions=[
            (os.POSIX_SPAWN_DUP2, null.fileno(), 1), (os.POSIX_SPAWN_DUP2, null.fileno(), 2)])
        _, status, usage = os.wait4(pid, 0)
        elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(argv)} failed")
    return elapsed, usage.ru_utime + usage.ru_stime, usage.ru_minflt + usage.ru_majflt


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=os.path.join(here, "..", "build", "release", "app",
                                                          "rivuduzod"))
    parser.add_argument("--against", help="a second program (an earlier build), run in turns")
    parser.add_argument("--reps", type=int, default=30)
    parser.add_argument("--command", nargs="+", default=["version"])
    args = parser.parse_args()

    programs = [os.path.abspath(args.program)]
    if args.against:
        programs.append(os.path.abspath(args.against))
    figures = {p: ([], [], []) for p in programs}
    with tempfile.TemporaryDirectory() as scratch:
        env = dict(os.environ, RIVU_DATA_HOME=scratch)
        for rep in range(args.reps + 1):
            for program in programs:
                measured = run_once([program] + args.command, env)
                if rep > 0:
                    for column, value in zip(figures[program], measured):
                        column.append(value)

    print(f"{' '.join(args.command)}: {args.reps} runs each")
    print(f"{'':>10} {'wall ms':>16} {'cpu ms':>16} {'page faults':>16}   (median / least)")
    for program in programs:
        wall, cpu, faults = figures[program]
        print(f"{'new' if program == programs[0] else 'against':>10}"
              f" {statistics.median(wall) * 1e3:8.1f} {min(wall) * 1e3:7.1f}"
              f" {statistics.median(cpu) * 1e3:8.1f} {min(cpu) * 1e3:7.1f}"
              f" {statistics.median(faults):8.0f} {min(faults):7d}   {program}")
    if args.against:
        new, old = figures[programs[0]], figures[programs[1]]
        ratios = [statistics.median(a) / statistics.median(b) if statistics.median(b) else 0.0
                  for a, b in zip(new, old)]
        print(f"{'new / old':>10} {ratios[0]:16.2f} {ratios[1]:16.2f} {ratios[2]:16.2f}")


if __name__ == "__main__":
    main()

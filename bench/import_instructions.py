#!/usr/bin/env python3
"""Instructions of `rivuduzod import` (less the start-up) for a few files, several builds.

    bench/import_instructions.py --program OLD --program NEW [--jobs N] FILE...

Each program imports each file once under valgrind's callgrind, which counts the
instructions executed in user space; `rivuduzod version` counts the start-up. The
table gives, per file, each program's instructions less its own start-up and the
ratio to the first program; the last line gives the median of those ratios. The
counts do not depend on the load of the machine, so builds can be compared on a
busy one. With --median-of-corpus K, the K files around the median size of the
folders given take the place of the files.
"""

import argparse
import concurrent.futures
import os
import statistics
import subprocess
import sys
import tempfile

KINDS = (".catpart", ".catproduct", ".cgr")


def count(program, args, scratch):
    env = dict(os.environ)
    env["RIVU_DATA_HOME"] = scratch
    out = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                          program] + args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         env=env, text=True)
    for line in out.stderr.splitlines():
        if "Collected :" in line:
            return int(line.split(":")[-1])
    return None


def around_median(folders, k):
    files = []
    for folder in folders:
        for root, _, names in os.walk(folder):
            files += [os.path.join(root, n) for n in names if n.lower().endswith(".catpart")]
    files.sort(key=lambda f: (os.path.getsize(f), f))
    middle = len(files) // 2
    start = max(0, middle - k // 2)
    return files[start:start + k]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", action="append", required=True)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--median-of-corpus", type=int, default=0)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    files = around_median(args.files, args.median_of_corpus) if args.median_of_corpus \
        else args.files
    programs = [os.path.abspath(p) for p in args.program]
    with tempfile.TemporaryDirectory(prefix="rivu-instr-") as scratch:
        jobs = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for k, program in enumerate(programs):
                home = os.path.join(scratch, f"p{k}")
                os.makedirs(home, exist_ok=True)
                jobs[(k, None)] = pool.submit(count, program, ["version"], home)
                for n, f in enumerate(files):
                    doc = os.path.join(scratch, f"p{k}-{n}.rvd")
                    jobs[(k, f)] = pool.submit(count, program, ["import", f, "--doc", doc], home)
        got = {key: job.result() for key, job in jobs.items()}
    start = [got[(k, None)] for k in range(len(programs))]
    print("start-up: " + ", ".join(f"{s:,}" for s in start))
    ratios = [[] for _ in programs]
    for f in files:
        work = [got[(k, f)] - start[k] if got[(k, f)] else None for k in range(len(programs))]
        cells = []
        for k, w in enumerate(work):
            if w is None or work[0] is None:
                cells.append(f"{'-':>14}")
                continue
            ratios[k].append(w / work[0])
            cells.append(f"{w:>14,} {w / work[0]:.3f}")
        print(f"{os.path.basename(f)[:40]:40} " + "  ".join(cells))
    print("median ratio less start-up: " +
          ", ".join(f"{statistics.median(r):.3f}" if r else "-" for r in ratios))


if __name__ == "__main__":
    sys.exit(main())

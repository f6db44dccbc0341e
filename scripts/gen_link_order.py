#!/usr/bin/env python3
"""Writes cmake/link_order.txt: the functions of the host program, its
libraries and the plug-in that start-up and imports run, the ones most runs
use first, for the linker to place side by side (cmake/RivuLinkOrder.cmake).

Every process maps the program and its libraries afresh, and every page of
code it runs costs a page fault's worth of time on first use. The functions
an import runs lie spread over most of the plug-in's text; laid out together
they take about 60 % of the pages. The list is made from real imports
(callgrind, one run per file) and only orders the layout: a function missing
from it, or named in it but gone, changes nothing but where code lies.

usage: gen_link_order.py [--program P] [--jobs N] [FOLDER or FILE ...]
"""
import argparse
import collections
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

KINDS = (".catpart", ".catproduct", ".cgr", ".catdrawing")


def find_files(items):
    files = []
    for item in items:
        if os.path.isfile(item):
            files.append(item)
            continue
        for folder, _, names in os.walk(item):
            files.extend(os.path.join(folder, n) for n in names if n.lower().endswith(KINDS))
    return sorted(files)


def functions_run(program, argv, scratch):
    """The functions (mangled names) of the project's own binaries, those in
    the program's build tree, that one run executes."""
    tree = os.path.dirname(os.path.dirname(os.path.abspath(program))) + os.sep
    out = os.path.join(scratch, "callgrind.out")
    env = dict(os.environ, RIVU_DATA_HOME=os.path.join(scratch, "data"))
    try:
        subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no",
                        "--callgrind-out-file=" + out, program] + argv, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=900,
                       check=False)
    except subprocess.TimeoutExpired:
        pass
    objects, names, used = {}, {}, set()
    current = None
    if not os.path.exists(out):
        print(f"no profile of {' '.join(argv)}", file=sys.stderr)
        return used
    with open(out, errors="replace") as f:
        for line in f:
            m = re.match(r"^(c?ob)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if m:
                if m.group(3):
                    objects[m.group(2)] = m.group(3)
                if m.group(1) == "ob":
                    current = objects.get(m.group(2), "")
                continue
            m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if m:
                if m.group(3):
                    names[m.group(2)] = m.group(3)
                if m.group(1) == "fn" and current and current.startswith(tree):
                    name = names.get(m.group(2))
                    if name and not name.startswith("0x"):
                        used.add(name.split("'")[0])  # callgrind marks recursion levels with '
    return used


def run_one(program, argv):
    with tempfile.TemporaryDirectory(prefix="rivu-order-") as scratch:
        os.mkdir(os.path.join(scratch, "data"))
        # The settings file is made by a first run, as on a user's machine.
        subprocess.run([program, "version"], env=dict(os.environ, RIVU_DATA_HOME=os.path.join(
            scratch, "data")), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        argv = [a.replace("@DOC@", os.path.join(scratch, "doc.rvd")) for a in argv]
        return functions_run(program, argv, scratch)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("items", nargs="*", default=[os.path.join(root, "..", "shared", "corpus")])
    parser.add_argument("--program", default=os.path.join(root, "build", "release", "app",
                                                          "rivuduzod"))
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--out", default=os.path.join(root, "cmake", "link_order.txt"))
    args = parser.parse_args()
    files = find_files(args.items)
    if not files:
        parser.error("no CATIA files found")
    runs = [["version"]] + [["import", f, "--doc", "@DOC@"] for f in files]
    count = collections.Counter()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for used in pool.map(lambda argv: run_one(args.program, argv), runs):
            count.update(used)
    # Start-up's functions first (every command runs them), then by how many
    # imports run each; names break ties so that the list is stable.
    startup = run_one(args.program, ["version"])
    order = sorted(count, key=lambda name: (name not in startup, -count[name], name))
    with open(args.out, "w") as f:
        f.write("".join(name + "\n" for name in order))
    print(f"{len(order)} functions from {len(runs)} runs -> {args.out}", file=sys.stderr)


if __name__ == "__main__":
    main()

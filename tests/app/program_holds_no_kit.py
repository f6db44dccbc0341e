#!/usr/bin/env python3
"""The host program carries no code of the kit: none of the functions and data
the kit's libraries define is defined in the program too.

    program_holds_no_kit.py NM PROGRAM KIT_ARCHIVE...

The process must hold one kit, the plug-in's; a kit linked into the program as
well would be a second copy of its code and of its state. Exit 1, naming a few
of the symbols, when the program defines any.
"""

import subprocess
import sys


def strong_definitions(nm, paths):
    """Names of the functions and data the files define, weak ones left out: a
    template or inline function of a common header may be in both."""
    out = subprocess.run([nm, "--defined-only", "--extern-only", "--no-sort"] + paths,
                         capture_output=True, text=True, check=True).stdout
    names = set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in "TDBRG":
            names.add(fields[2])
    return names


def main():
    nm, program, archives = sys.argv[1], sys.argv[2], sys.argv[3:]
    kit = strong_definitions(nm, archives)
    if len(kit) < 1000:
        print(f"only {len(kit)} symbols found in the kit's libraries: the check would prove nothing")
        return 1
    both = sorted(kit & strong_definitions(nm, [program]))
    print(f"{len(kit)} kit symbols, {len(both)} of them in {program}")
    for name in both[:20]:
        print("  " + name)
    return 1 if both else 0


if __name__ == "__main__":
    sys.exit(main())

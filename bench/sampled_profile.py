#!/usr/bin/env python3
"""Turns the samples bench/windows/stacksampler.h writes into a table: for each function of
the program, the share of samples in which it is on the stack (inclusive) and in which it is
the innermost frame of the program (self; "[sys]" when the sample itself was in a system DLL,
that is, the time went to calls the function made into Windows or Wine). Names come from the
program's symbol table (x86_64-w64-mingw32-nm), so the program must keep its symbols.
Usage: sampled_profile.py PROGRAM.exe SAMPLES... [--rows N] [--under FUNCTION]"""
import argparse
import bisect
import collections
import subprocess


def symbols(program):
    base = None
    for line in subprocess.run(["x86_64-w64-mingw32-objdump", "-p", program], capture_output=True, text=True, check=True).stdout.splitlines():
        if line.startswith("ImageBase"):
            base = int(line.split()[1], 16)
    table = []
    for line in subprocess.run(["x86_64-w64-mingw32-nm", "-n", "-C", program], capture_output=True, text=True, check=True).stdout.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[0] and parts[1] in ("T", "t") and not parts[2].startswith("."):
            table.append((int(parts[0], 16), parts[2].split("(")[0]))
    return base, table


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("samples", nargs="+")
    parser.add_argument("--rows", type=int, default=40)
    parser.add_argument("--under", help="only the samples with this function on the stack")
    args = parser.parse_args()
    base, table = symbols(args.program)
    starts = [address for address, _ in table]
    names = {}

    def name(frame):
        if frame == "ext":
            return "ext"
        if frame not in names:
            i = bisect.bisect_right(starts, base + int(frame, 16) - 1) - 1  # a return address is past its call
            names[frame] = table[i][1][:110] if i >= 0 else "?"
        return names[frame]

    inclusive, own = collections.Counter(), collections.Counter()
    total = kept = 0
    for path in args.samples:
        for line in open(path):
            frames = [name(f) for f in line.split()]
            if not frames:
                continue
            total += 1
            if args.under and args.under not in frames:
                continue
            kept += 1
            for function in set(frames) - {"ext"}:
                inclusive[function] += 1
            first = next((f for f in frames if f != "ext"), "?")
            own[("[sys] " if frames[0] == "ext" else "") + first] += 1
    print(f"{total} samples" + (f", {kept} with {args.under}" if args.under else ""))
    print("inclusive")
    for function, n in inclusive.most_common(args.rows):
        print(f"{n:6d} {100 * n / total:5.1f}%  {function}")
    print("self")
    for function, n in own.most_common(args.rows // 2):
        print(f"{n:6d} {100 * n / total:5.1f}%  {function}")


if __name__ == "__main__":
    main()

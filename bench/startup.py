#!/usr/bin/env python3
"""Times whole processes: each program is started RUNS times, alternating, on the current
display; prints the median wall time from start to exit (the programs end right after their
first paint), the median CPU time (user + system; steadier than wall time on a busy machine)
and the median peak resident memory. A COMMAND is split at blanks ("wine bare.exe").
Usage: startup.py RUNS NAME=COMMAND..."""
import os
import statistics
import subprocess
import sys
import time


def run_once(command):
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{command[0]} ended with status {process.returncode}")
    return elapsed, usage.ru_maxrss, usage.ru_utime + usage.ru_stime


def main():
    runs = int(sys.argv[1])
    programs = [(name, command.split()) for name, command in (arg.split("=", 1) for arg in sys.argv[2:])]
    times = {name: [] for name, _ in programs}
    memory = {name: [] for name, _ in programs}
    cpu = {name: [] for name, _ in programs}
    for name, command in programs:  # one warm-up run each: the file cache, the fonts
        run_once(command)
    for _ in range(runs):
        for name, command in programs:
            elapsed, rss, cpu_time = run_once(command)
            times[name].append(elapsed)
            memory[name].append(rss)
            cpu[name].append(cpu_time)
    base = programs[0][0]
    for name, _ in programs:
        t = statistics.median(times[name]) * 1000
        m = statistics.median(memory[name]) / 1024
        c = statistics.median(cpu[name]) * 1000
        line = f"{name:10s} median {t:7.1f} ms (min {min(times[name]) * 1000:.1f}, max {max(times[name]) * 1000:.1f})  CPU {c:6.1f} ms  peak RSS {m:6.1f} MB"
        if name != base:
            ratio = statistics.median(times[name]) / statistics.median(times[base])
            line += f"   CPU {statistics.median(cpu[name]) / statistics.median(cpu[base]):.2f}x"
            extra = (statistics.median(memory[name]) - statistics.median(memory[base])) / 1024
            line += f"   {ratio:.2f}x time, {extra:+.1f} MB"
        print(line)


if __name__ == "__main__":
    main()

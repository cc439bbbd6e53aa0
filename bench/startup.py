#!/usr/bin/env python3
"""Times whole processes: each program is started RUNS times, alternating, on the current
display. For each it prints the median time from its start to its painted window (the
programs print "painted <microseconds since 1970>" once the first paint pass is over; see
bench/quitafterpaint.h), the median time to its exit (right after that paint; this adds the
program's teardown), the median CPU time of the whole process (user + system; steadier than
wall time on a busy machine) and the median peak resident memory. Ratios are those of the
medians, against the first program. A COMMAND is split at blanks ("wine bare.exe").
Usage: startup.py RUNS NAME=COMMAND..."""
import os
import statistics
import subprocess
import sys
import time


def run_once(command):
    start_wall = time.time()  # the clock the programs print (system_clock; under Wine too)
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    output = process.stdout.read()
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{command[0]} ended with status {process.returncode}")
    painted = None
    for line in output.decode(errors="replace").splitlines():
        if line.startswith("painted "):
            painted = int(line.split()[1]) / 1e6 - start_wall
    return elapsed, painted, usage.ru_maxrss, usage.ru_utime + usage.ru_stime


def median_ms(values):
    return statistics.median(values) * 1000


def main():
    runs = int(sys.argv[1])
    programs = [(name, command.split()) for name, command in (arg.split("=", 1) for arg in sys.argv[2:])]
    times = {name: [] for name, _ in programs}
    paints = {name: [] for name, _ in programs}
    memory = {name: [] for name, _ in programs}
    cpu = {name: [] for name, _ in programs}
    for name, command in programs:  # one warm-up run each: the file cache, the fonts
        run_once(command)
    for _ in range(runs):
        for name, command in programs:
            elapsed, painted, rss, cpu_time = run_once(command)
            times[name].append(elapsed)
            if painted is not None:
                paints[name].append(painted)
            memory[name].append(rss)
            cpu[name].append(cpu_time)
    base = programs[0][0]
    for name, _ in programs:
        line = f"{name:10s}"
        if paints[name]:
            line += f" painted {median_ms(paints[name]):7.1f} ms"
        line += f"  exit {median_ms(times[name]):7.1f} ms (min {min(times[name]) * 1000:.1f}, max {max(times[name]) * 1000:.1f})"
        line += f"  CPU {median_ms(cpu[name]):6.1f} ms  peak RSS {statistics.median(memory[name]) / 1024:6.1f} MB"
        if name != base:
            ratios = []
            if paints[name] and paints[base]:
                ratios.append(f"painted {statistics.median(paints[name]) / statistics.median(paints[base]):.2f}x")
            ratios.append(f"exit {statistics.median(times[name]) / statistics.median(times[base]):.2f}x")
            ratios.append(f"CPU {statistics.median(cpu[name]) / statistics.median(cpu[base]):.2f}x")
            extra = (statistics.median(memory[name]) - statistics.median(memory[base])) / 1024
            line += f"\n{'':10s} against {base}: {', '.join(ratios)}, {extra:+.1f} MB"
        print(line)


if __name__ == "__main__":
    main()

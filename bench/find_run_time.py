#!/usr/bin/env python3
# Runs a command with its output dropped and prints its wall time and its CPU
# time (user and system, of every thread and child it waited for), both in
# microseconds: bench/find_throughput.sh times each tool with it.
#   bench/find_run_time.py COMMAND [ARGS...]
import os
import sys
import time

start = time.perf_counter()
pid = os.fork()
if pid == 0:
    null = os.open(os.devnull, os.O_WRONLY)
    os.dup2(null, 1)
    os.dup2(null, 2)
    try:
        os.execvp(sys.argv[1], sys.argv[1:])
    finally:
        os._exit(127)
_, _, usage = os.wait4(pid, 0)
wall = time.perf_counter() - start
print(int(wall * 1e6), int((usage.ru_utime + usage.ru_stime) * 1e6))

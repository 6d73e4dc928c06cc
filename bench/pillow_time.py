#!/usr/bin/python3
# Times Pillow's decode of each file named (open and load, as a reader that
# shows the picture needs), REPEAT times, and prints the fastest wall and CPU
# (this thread's) times in seconds, one line a file: "WALL CPU FILE"
# ("- - FILE" when Pillow cannot read it).
# Usage: pillow_time.py REPEAT FILE...
import sys
import time

from PIL import Image

repeat = int(sys.argv[1])
for path in sys.argv[2:]:
    wall = cpu = None
    try:
        for _ in range(repeat):
            t0 = time.perf_counter()
            c0 = time.thread_time()
            with Image.open(path) as im:
                im.load()
            c = time.thread_time() - c0
            t = time.perf_counter() - t0
            wall = t if wall is None else min(wall, t)
            cpu = c if cpu is None else min(cpu, c)
    except Exception:
        wall = cpu = None
    if wall is None:
        print("- - %s" % path)
    else:
        print("%.9f %.9f %s" % (wall, cpu, path))

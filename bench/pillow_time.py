#!/usr/bin/python3
# Times Pillow's decode of each file named (open and load, as a reader that
# shows the picture needs), REPEAT times, and prints the fastest in seconds,
# one line a file: "SECONDS FILE" ("- FILE" when Pillow cannot read it).
# Usage: pillow_time.py REPEAT FILE...
import sys
import time

from PIL import Image

repeat = int(sys.argv[1])
for path in sys.argv[2:]:
    best = None
    try:
        for _ in range(repeat):
            t0 = time.perf_counter()
            with Image.open(path) as im:
                im.load()
            t = time.perf_counter() - t0
            best = t if best is None else min(best, t)
    except Exception:
        best = None
    print("%s %s" % ("-" if best is None else "%.9f" % best, path))

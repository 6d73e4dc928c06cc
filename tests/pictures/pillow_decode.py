#!/usr/bin/python3
# Decodes a picture with Pillow for the tests: one line
#   ok MODE WIDTH HEIGHT X0 Y0 X1 Y1
# (the first frame's rectangle), then WIDTH*HEIGHT colour numbers (0/1 for a
# one-bit picture; nothing for true colour) and WIDTH*HEIGHT*3 RGB bytes; or
#   error MESSAGE
# Usage: pillow_decode.py FILE [truncated]
import sys

from PIL import Image, ImageFile

if len(sys.argv) > 2 and sys.argv[2] == "truncated":
    ImageFile.LOAD_TRUNCATED_IMAGES = True
try:
    im = Image.open(sys.argv[1])
    im.load()
    extent = getattr(im, "dispose_extent", None) or (0, 0) + im.size
    if im.mode == "1":
        numbers = bytes(1 if v else 0 for v in im.convert("L").tobytes())
    elif im.mode in ("P", "L"):
        numbers = im.tobytes()
    else:
        numbers = b""
    rgb = im.convert("RGB").tobytes()
except Exception as e:  # every refusal is an answer here
    sys.stdout.write("error %s\n" % str(e).replace("\n", " "))
    sys.exit(0)
out = sys.stdout.buffer
out.write(("ok %s %d %d %d %d %d %d\n" % ((im.mode,) + im.size + tuple(extent))).encode())
out.write(numbers)
out.write(rgb)

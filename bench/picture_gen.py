#!/usr/bin/python3
# Writes the pictures bench/picture_bench times, with encoders other than our
# own: Pillow (python3-pil) and netpbm's ppmtopcx and pamtogif, from seeded
# pictures of three kinds at three screen sizes:
#   drawing  flat shapes and lettering, as a drawn title or chart
#   photo    a smooth scene with grain, dithered down (Floyd-Steinberg)
#   noise    random colours, the worst case for run-length and LZW coding
# each as PCX (2, 4, 16 and 256 colours, in the layouts each encoder picks or
# is asked for) and GIF (16 and 256 colours). One line a file in
# DIR/manifest.txt: "CLASS<TAB>ENCODER<TAB>FILE".
# Usage: picture_gen.py DIR [SEED]
import os
import random
import subprocess
import sys

from PIL import Image, ImageDraw, ImageFilter

SIZES = [(640, 480), (640, 350), (320, 200)]
EGA = [
    (0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
    (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
    (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255),
]
FOUR = [(0, 0, 0), (85, 255, 255), (255, 85, 255), (255, 255, 255)]
TWO = [(0, 0, 0), (255, 255, 255)]


def palette_image(colours):
    flat = [c for rgb in colours for c in rgb]
    flat += flat[-3:] * (256 - len(colours))
    p = Image.new("P", (1, 1))
    p.putpalette(flat)
    return p


def drawing(w, h, rng):
    im = Image.new("RGB", (w, h), EGA[1])
    d = ImageDraw.Draw(im)
    for _ in range(40):
        x0, y0 = rng.randrange(w), rng.randrange(h)
        x1, y1 = x0 + rng.randrange(20, w // 2), y0 + rng.randrange(10, h // 2)
        c = rng.choice(EGA)
        shape = rng.randrange(4)
        if shape == 0:
            d.rectangle((x0, y0, x1, y1), fill=c)
        elif shape == 1:
            d.ellipse((x0, y0, x1, y1), fill=c, outline=rng.choice(EGA))
        elif shape == 2:
            pts = [(rng.randrange(w), rng.randrange(h)) for _ in range(5)]
            d.polygon(pts, fill=c)
        else:
            d.line((x0, y0, x1, y1), fill=c, width=rng.randrange(1, 6))
    for row in range(6):
        d.text((10, 10 + row * h // 7), "TALPA chart %d: %d%%" % (row, rng.randrange(100)),
               fill=rng.choice(EGA))
    return im


def photo(w, h, rng):
    # Sky over hills: gradients, soft blobs and film grain.
    sky = Image.linear_gradient("L").resize((w, h))
    r = sky.point(lambda v: 60 + v // 2)
    g = sky.point(lambda v: 110 + v // 3)
    b = sky.point(lambda v: 250 - v // 3)
    im = Image.merge("RGB", (r, g, b))
    d = ImageDraw.Draw(im)
    for _ in range(30):
        x, y = rng.randrange(w), rng.randrange(h // 3, h)
        s = rng.randrange(20, w // 3)
        c = (rng.randrange(20, 120), rng.randrange(80, 200), rng.randrange(20, 90))
        d.ellipse((x - s, y - s // 2, x + s, y + s // 2), fill=c)
    im = im.filter(ImageFilter.GaussianBlur(6))
    grain = Image.effect_noise((w, h), 24).convert("RGB")
    return Image.blend(im, grain, 0.18)


def noise(w, h, rng):
    return Image.frombytes("RGB", (w, h), rng.randbytes(w * h * 3))


def reduce(im, colours, dither):
    mode = Image.Dither.FLOYDSTEINBERG if dither else Image.Dither.NONE
    if colours == 256:
        pal = im.quantize(256, method=Image.Quantize.MEDIANCUT)
        return im.quantize(palette=pal, dither=mode)
    fixed = {2: TWO, 4: FOUR, 16: EGA}[colours]
    out = im.quantize(palette=palette_image(fixed), dither=mode)
    flat = [c for rgb in fixed for c in rgb]
    out.putpalette(flat)  # exactly the colours used, so encoders size tables by them
    return out


def netpbm(ppm, out, tool, *args):
    with open(ppm, "rb") as src, open(out, "wb") as dst:
        subprocess.run([tool, *args], stdin=src, stdout=dst, stderr=subprocess.DEVNULL, check=True)


# (class's format and colours, netpbm's ppmtopcx options or None for GIF)
PCX_LAYOUTS = [
    ("PCX 2", 2, ["-packed"]),  # 1 bit x 1 plane
    ("PCX 4", 4, ["-packed"]),  # 2 bits x 1 plane
    ("PCX 16 planes", 16, []),  # 1 bit x 4 planes
    ("PCX 16 packed", 16, ["-packed"]),  # 4 bits x 1 plane
    ("PCX 256", 256, []),  # 8 bits x 1 plane
]
GIF_COLOURS = [16, 256]


def main():
    out_dir = sys.argv[1]
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 1994
    rng = random.Random(seed)
    os.makedirs(out_dir, exist_ok=True)
    lines = []
    n = 0

    def name(ext):
        nonlocal n
        n += 1
        return os.path.join(out_dir, "P%04d.%s" % (n, ext))

    for w, h in SIZES:
        for kind, make in (("drawing", drawing), ("photo", photo), ("noise", noise)):
            rgb = make(w, h, rng)
            for colours in sorted({c for _, c, _ in PCX_LAYOUTS} | set(GIF_COLOURS)):
                img = reduce(rgb, colours, dither=kind != "drawing")
                ppm = name("PPM")
                img.convert("RGB").save(ppm)
                classes = []
                for cls, c, opts in PCX_LAYOUTS:
                    if c != colours:
                        continue
                    path = name("PCX")
                    netpbm(ppm, path, "ppmtopcx", *opts)
                    classes.append((cls, "netpbm", path))
                if colours in (2, 256):
                    path = name("PCX")
                    (img.convert("1", dither=Image.Dither.NONE) if colours == 2 else img).save(path)
                    classes.append(("PCX %d" % colours, "Pillow", path))
                if colours in GIF_COLOURS:
                    path = name("GIF")
                    netpbm(ppm, path, "pamtogif")
                    classes.append(("GIF %d" % colours, "netpbm", path))
                    path = name("GIF")
                    img.save(path, optimize=False)
                    classes.append(("GIF %d" % colours, "Pillow", path))
                os.remove(ppm)
                for cls, encoder, path in classes:
                    lines.append("%s %s\t%s\t%s" % (cls, kind, encoder, path))
    with open(os.path.join(out_dir, "manifest.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

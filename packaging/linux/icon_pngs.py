"""Writes the program icon's sizes as PNG files: icon_pngs.py ICO OUTDIR SIZE...

Each size must be one the icon holds; the icon theme wants the pictures as drawn, not
scaled.
"""
import sys
from pathlib import Path

from PIL import Image

icon, out = Image.open(sys.argv[1]), Path(sys.argv[2])
for size in map(int, sys.argv[3:]):
    target = out / str(size) / "vellumora.png"
    target.parent.mkdir(parents=True, exist_ok=True)
    icon.size = (size, size)  # chooses that picture of the icon; fails if it has none
    icon.load()
    icon.save(target)

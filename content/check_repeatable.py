#!/usr/bin/python3
"""Runs the generator once more, into a fresh folder and with a different number of
processes, and checks that it makes the same files, byte for byte, as the build did.

    check_repeatable.py --album DIR --resources DIR --sheet FILE   (the build's outputs)"""

import sys

sys.dont_write_bytecode = True

import argparse
import filecmp
import os
import subprocess
import tempfile


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--album", required=True)
    parser.add_argument("--resources", required=True)
    parser.add_argument("--sheet", required=True)
    args = parser.parse_args()
    generator = os.path.join(os.path.dirname(os.path.abspath(__file__)), "generate.py")
    with tempfile.TemporaryDirectory() as scratch:
        again = {"album": os.path.join(scratch, "album"), "resources": os.path.join(scratch, "resources")}
        sheet = os.path.join(scratch, "sheet.png")
        subprocess.run([sys.executable, generator, "--album", again["album"], "--resources", again["resources"],
                        "--sheet", sheet, "--jobs", "2"], check=True)
        pairs = [(sheet, args.sheet)]
        for key, built in (("album", args.album), ("resources", args.resources)):
            for folder, _, files in os.walk(again[key]):
                for name in files:
                    made = os.path.join(folder, name)
                    pairs.append((made, os.path.join(built, os.path.relpath(made, again[key]))))
        differing = [built for made, built in pairs
                     if not os.path.exists(built) or not filecmp.cmp(made, built, shallow=False)]
    for name in differing:
        print("differs from a second run: %s" % name)
    print("%d of %d generated files are the same on a second run" % (len(pairs) - len(differing), len(pairs)))
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())

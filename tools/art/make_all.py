#!/usr/bin/env python3
"""Regenerates every generated picture in assets/ from the scripts beside this one.

    python3 tools/art/make_all.py [ASSETS_DIR]
"""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = ["vehicles.py", "road.py", "ui.py", "props.py", "characters.py"]


def main():
    args = sys.argv[1:]
    start = time.time()
    for name in SCRIPTS:
        path = os.path.join(HERE, name)
        if os.path.exists(path):
            subprocess.run([sys.executable, path] + args, check=True)
    print("art: done in %.1f s" % (time.time() - start))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Regenerates every generated picture in assets/ from the scripts beside this one.

    python3 tools/art/make_all.py [ASSETS_DIR]
"""
import os
import json
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = ["vehicles.py", "road.py", "ui.py", "props.py", "products.py", "obstacles.py", "wishes.py", "landmarks.py", "garage.py", "characters.py", "rescue.py"]


def manifest(root):
    """assets/art.json: what the art kit holds, by the names the game uses (for asset checks)."""
    sys.path.insert(0, HERE)
    from vehicles import CAR_TYPES
    out = {"vehicles": {}, "drivers": {}, "passengers": {}, "props": {}, "ui": {}, "particles": {}}
    for t in CAR_TYPES:
        out["vehicles"][t] = "vehicles/%s/vehicle.json" % t
    sk = os.path.join(root, "skeletons")
    for name in sorted(os.listdir(sk)):
        f = os.path.join(sk, name, name + ".skeleton.json")
        if not os.path.exists(f):
            continue
        with open(f) as fh:
            data = json.load(fh)
        kind = data.get("skeleton", {}).get("kind")
        entry = {"skeleton": "skeletons/%s/%s.skeleton.json" % (name, name), "skins": list(data.get("skins", {})),
                 "animations": sorted(data.get("animations", {}))}
        if kind == "driver":
            out["drivers"][name] = entry
        elif kind == "passenger":
            out["passengers"][name] = entry
        elif kind == "prop":
            out["props"][name] = entry
    for folder in ("ui", "particles"):
        for f in sorted(os.listdir(os.path.join(root, folder))):
            if f.endswith(".svg"):
                out[folder][f[:-4]] = "%s/%s" % (folder, f)
    out["road"] = "road/road.json"
    out["garage"] = "garage/garage.json"
    out["backgrounds"] = "road/background/layers.json"
    with open(os.path.join(root, "art.json"), "w") as fh:
        json.dump(out, fh, indent=1)
        fh.write("\n")


def main():
    args = sys.argv[1:]
    start = time.time()
    for name in SCRIPTS:
        path = os.path.join(HERE, name)
        if os.path.exists(path):
            subprocess.run([sys.executable, path] + args, check=True)
    manifest(args[0] if args else os.path.join(HERE, "..", "..", "assets"))
    print("art: done in %.1f s" % (time.time() - start))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Plays the whole game headless for every vehicle and several seeds and checks that the garage's
automatic player worked in all four bays (a wheel or kit piece fitted, a stroke painted, a sticker
stamped), that the road vehicle wore the work and that the level reached its cup.

    tools/garage-every-vehicle.py [BUSYROAD_BINARY] [--seeds 1,2,3] [--shots DIR]

With --shots, a screenshot of each vehicle on its road (first seed) goes to DIR. Exits 1 when any
run falls short, listing what it missed.
"""
import json
import os
import subprocess
import sys
import tempfile

VEHICLES = ["SchoolBus", "Police", "IceCream", "Taxi", "Doubledecker", "Mail", "Tractor", "FoodTruck",
            "MonstrTruck", "StickerCar", "Cola", "Pickup", "Ambulance", "ConcreteMixer", "FireEngine",
            "GarbageTruck", "SpiderCar", "LegoCar", "Bike", "Evacuator", "Milk", "Demolisher", "Bulldozer",
            "Avtocran", "Excavator"]


def main():
    args = sys.argv[1:]
    binary = "build/ci/src/busyroad"
    seeds = [1, 2, 3]
    shots = None
    i = 0
    while i < len(args):
        if args[i] == "--seeds":
            seeds = [int(s) for s in args[i + 1].split(",")]
            i += 2
        elif args[i] == "--shots":
            shots = args[i + 1]
            i += 2
        else:
            binary = args[i]
            i += 1
    bad = []
    with tempfile.TemporaryDirectory() as tmp:
        for v in VEHICLES:
            for s in seeds:
                report = os.path.join(tmp, "r.json")
                cmd = [binary, "--headless", "--no-render", "--scene", "Start", "--autoplay", "--vehicle", v,
                       "--seed", str(s), "--seconds", "300", "--report", report, "--strict"]
                if shots and s == seeds[0]:
                    cmd += ["--screenshot", os.path.join(shots, v), "--screenshot-at", "70"]
                rc = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
                try:
                    r = json.load(open(report))
                except (OSError, ValueError):
                    r = {"events": []}
                names = [e["name"] for e in r["events"]]
                sections = {e.get("section") for e in r["events"] if e["name"] == "garage_section"}
                worn = [e for e in r["events"] if e["name"] == "garage_work_on"]
                missing = [n for n in ("kit_fitted", "paint_stroke", "sticker_stamped") if n not in names]
                if rc != 0:
                    missing.append("exit %d" % rc)
                if not {0, 1, 3} <= sections:
                    missing.append("bays %s" % sorted(x for x in sections if x is not None))
                if not worn or not (worn[0].get("paint") and worn[0].get("stickers") and worn[0].get("kits", 0) > 0):
                    missing.append("road wear %s" % worn[:1])
                if "cup_lifted" not in names:
                    missing.append("no cup")
                print("%-14s seed %d: %s" % (v, s, "ok" if not missing else ", ".join(missing)), flush=True)
                if missing:
                    bad.append((v, s, missing))
    print("%d runs, %d short" % (len(VEHICLES) * len(seeds), len(bad)))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())

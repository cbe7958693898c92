#!/usr/bin/env python3
"""Measures the performance figures side by side in one run and prints them as a table.

    tools/perf-table.py [--build build/ci] [--runs 5] [--peers DIR] [--core N] [--realtime] [--long]
                        [--clean-build]

Runs interleaved, medians reported (a loaded machine slows every side alike, so the ratios are
what counts). One-core figures (the PeerRoad headless runs of every side, the taxi level on one
painter thread) run pinned to the same core (`--core`, default 0) with `taskset`, so the sides
share whatever else runs there:
- PeerRoad headless: ours (`busyroad --headless --scene PeerRoad`), the same scene in bare Box2D
  (`bench_peer_road --bare-json`) and, when `love` is installed, the other engine's scene from
  the peers folder (default ../shared/peers beside the repository; `apt-get install love`).
- PeerRoad drawn in a 1280x720 window under Xvfb (ours and LOVE), frames per second.
- The taxi level drawn headless at 1280x720 by the painter on one thread (`--paint-threads 1`),
  on two cores (`taskset -c 0,1`) and with every thread it takes by default: frame p50/p99. On a
  shared machine their p99 is the other programs' doing: the painter's frame waits for whichever
  of its threads the system has set aside. --realtime runs the same three again under `chrt -f 1`
  (needs root or CAP_SYS_NICE), so nothing else takes their cores: what the painter itself does,
  as on a quiet machine. Each is a few seconds at most, but keeps other programs off those cores.
- The taxi level in a window under Xvfb (SDL's GL renderer on Mesa's llvmpipe): fps, p99, memory.
- The painter's 99th-percentile frame on one core shared with two busy threads, four painter
  threads against one (`bench_paint_contended`, pinned to `--core`).
- Cold start to the interactive menu (process wall time of a run that ends two frames after the
  menu is loaded), headless and in a window.
- The first road level: wall time from the switch to it until `level_ready`.
- --long: a long drawn run of play (peak memory at each level start); --clean-build: a clean build
  of the whole tree on two cores (takes minutes).
Needs Xvfb (`apt-get install xvfb`) for the window figures; without it they are skipped.
"""
import argparse
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def timed(cmd, env=None, timeout=900):
    """Runs cmd under /usr/bin/time -v; (stdout, peak RSS in KB, wall seconds)."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as tf:
        t0 = time.monotonic()
        p = subprocess.run(["/usr/bin/time", "-v", "-o", tf.name] + cmd, stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True, env=env, timeout=timeout)
        wall = time.monotonic() - t0
        rss = None
        for line in open(tf.name):
            if "Maximum resident set size" in line:
                rss = int(line.split(":")[1])
        return p.stdout, rss, wall


def json_line(text, start):
    for line in text.splitlines():
        line = line.strip()
        if line.startswith(start):
            try:
                return json.loads(line)
            except json.JSONDecodeError:
                return None
    return None


class Xvfb:
    def __init__(self):
        self.proc = None
        self.display = None

    def __enter__(self):
        if not shutil.which("Xvfb"):
            return None
        for n in range(91, 120):
            if os.path.exists(f"/tmp/.X{n}-lock"):
                continue
            self.proc = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1.0)
            if self.proc.poll() is None:
                self.display = f":{n}"
                return self
        return None

    def env(self):
        e = dict(os.environ)
        e["DISPLAY"] = self.display
        e.pop("WAYLAND_DISPLAY", None)
        return e

    def __exit__(self, *exc):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            self.proc.wait(timeout=10)


def events_with_times(cmd, env, stop, timeout=120):
    """Runs cmd with --log-events; [(wall seconds since start, event)] until stop(event) is true."""
    t0 = time.monotonic()
    p = subprocess.Popen(cmd + ["--log-events"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         text=True, env=env)
    seen = []
    try:
        for line in p.stdout:
            if time.monotonic() - t0 > timeout:
                break
            if not line.startswith("event "):
                continue
            e = json.loads(line[6:])
            seen.append((time.monotonic() - t0, e))
            if stop(e):
                break
    finally:
        p.kill()
        p.wait()
    return seen


def frame_figures(report_path):
    with open(report_path) as f:
        r = json.load(f)
    total = r["frame_us"]["total"]
    fps = r["frames"] / r["wall_seconds"] if r["wall_seconds"] > 0 else None
    return total["p50"] / 1000.0, total["p99"] / 1000.0, fps, r["peak_rss_kb"] / 1024.0


def fmt(v, spec="{:.2f}"):
    return "–" if v is None else spec.format(v)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "ci"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--peers", default=next((d for d in (os.path.join(ROOT, "..", "shared", "peers"),
                                                         os.path.join(ROOT, "..", "..", "shared", "peers"))
                                             if os.path.isdir(d)), ""))
    ap.add_argument("--core", type=int, default=0, help="the core one-core figures are pinned to")
    ap.add_argument("--realtime", action="store_true",
                    help="also run the drawn taxi figures under chrt -f 1 (as on a quiet machine)")
    ap.add_argument("--long", action="store_true")
    ap.add_argument("--clean-build", action="store_true")
    a = ap.parse_args()
    game = os.path.join(a.build, "src", "busyroad")
    bench = os.path.join(a.build, "bench", "bench_peer_road")
    for path in (game, bench):
        if not os.access(path, os.X_OK):
            sys.exit(f"{path} is missing: build first (cmake --build --preset ci)")
    love_dir = None
    if shutil.which("love") and os.path.isdir(os.path.join(a.peers, "love")):
        love_dir = tempfile.mkdtemp()
        shutil.copytree(os.path.join(a.peers, "love"), os.path.join(love_dir, "love"))
        love_dir = os.path.join(love_dir, "love")
    rows = []
    tmp = tempfile.mkdtemp()
    one_core = ["taskset", "-c", str(a.core)] if shutil.which("taskset") else []

    # --- PeerRoad headless, interleaved --------------------------------------------------------
    ours_s, bare_s, love_s, ours_rss, love_rss = [], [], [], [], []
    for _ in range(a.runs):
        out, rss, _ = timed(one_core + [game, "--headless", "--scene", "PeerRoad"])
        j = json_line(out, '{"speedup"')
        ours_s.append(j and j["speedup"])
        ours_rss.append(rss)
        j = json_line(subprocess.run(one_core + [bench, "--bare-json"], stdout=subprocess.PIPE, text=True).stdout, "{")
        bare_s.append(j and j["speedup"])
        if love_dir:
            out, rss, _ = timed(one_core + ["love", love_dir])
            j = json_line(out, "{")
            love_s.append(j and j["speedup"])
            love_rss.append(rss)
    o, b, l = median(ours_s), median(bare_s), median(love_s)
    rows.append(("PeerRoad headless speed-up, ours ÷ bare Box2D", fmt(o and b and o / b),
                 f"ours {fmt(o, '{:.0f}')}×, bare {fmt(b, '{:.0f}')}×", "≥ 0.90"))
    rows.append(("PeerRoad headless, ours ÷ LÖVE", fmt(o and l and o / l), f"LÖVE {fmt(l, '{:.0f}')}×", "≥ 1.0"))
    orss, lrss = median(ours_rss), median(love_rss)
    rows.append(("PeerRoad headless peak memory ÷ LÖVE's", fmt(orss and lrss and orss / lrss),
                 f"ours {fmt(orss and orss / 1024, '{:.1f}')} MB, LÖVE {fmt(lrss and lrss / 1024, '{:.1f}')} MB", "≤ 1.0"))

    # --- taxi drawn headless: one thread, two cores, every thread ----------------------------------
    taxi = [game, "--headless", "--scene", "Taxi", "--autoplay", "--seconds", "40", "--seed", "5", "--size", "1280x720"]
    setups = [("painter on one thread", one_core, ["--paint-threads", "1"], "≤ 4 ms"),
              ("on two cores (taskset -c 0,1)", ["taskset", "-c", "0,1"] if shutil.which("taskset") else None, [],
               "≤ 4 ms"),
              ("every painter thread (default)", [], [], "")]
    modes = [("", [])]
    if a.realtime:
        if shutil.which("chrt") and subprocess.run(["chrt", "-f", "1", "true"], stderr=subprocess.DEVNULL).returncode == 0:
            modes.append((", nothing else on its cores (chrt -f 1)", ["chrt", "-f", "1"]))
        else:
            rows.append(("taxi level under chrt -f 1", "skipped", "chrt -f 1 refused (needs root or CAP_SYS_NICE)", ""))
    for mode, prefix in modes:
        for name, pin, extra, goal in setups:
            if pin is None:
                continue
            figures = []
            for i in range(max(1, a.runs // 2)):
                rp = os.path.join(tmp, f"taxi{len(rows)}_{i}.json")
                subprocess.run(prefix + pin + taxi + extra + ["--report", rp], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
                figures.append(frame_figures(rp))
            rows.append((f"taxi level, {name}{mode}, frame p99", fmt(median([f[1] for f in figures])) + " ms",
                         f"p50 {fmt(median([f[0] for f in figures]))} ms", goal))

    # --- the painter's tail on a busy core: four threads ÷ one (bench/paint_contended.cpp) -------
    contended = os.path.join(a.build, "bench", "bench_paint_contended")
    if os.access(contended, os.X_OK):
        out = subprocess.run(one_core + [contended], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                             text=True).stdout
        out = re.sub(r"\x1b\[[0-9;]*m", "", out)  # the reporter colours its table
        line = next((l for l in out.splitlines() if l.startswith("ContendedFrame: ours / bare = ")), "")
        ratio = line.split("= ", 1)[1].split(";")[0] if line else None
        rows.append(("painter's frame p99 on one core shared with busy threads, four threads ÷ one",
                     ratio or "–", line.split("; ", 1)[1] if "; " in line else "bench_paint_contended",
                     "≤ 1.0 (no goal in the issue)"))

    # --- cold start, headless ------------------------------------------------------------------
    def cold(env, headless):
        walls = []
        for _ in range(a.runs):
            cmd = [game, "--scene", "Start", "--seconds", "0.07"] + (["--headless"] if headless else ["--no-vsync"])
            t0 = time.monotonic()
            subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
            walls.append(time.monotonic() - t0)
        return median(walls)

    cold_headless = cold(None, True)

    # --- first road level load -----------------------------------------------------------------
    loads = []
    for _ in range(a.runs):
        seen = events_with_times([game, "--headless", "--scene", "Start", "--autoplay", "--seed", "3"],
                                 None, lambda e: e["name"] == "level_ready")
        switch = [w for w, e in seen if e["name"] == "scene_switch" and e.get("scene") not in
                  ("Menu", "CharacterSelection", "CarScene", "Garage")]
        ready = [w for w, e in seen if e["name"] == "level_ready"]
        if switch and ready:
            loads.append(ready[0] - switch[-1])

    # --- windows under Xvfb ----------------------------------------------------------------------
    with Xvfb() as x:
        if x:
            env = x.env()
            cold_window = cold(env, False)
            ours_fps, love_fps = [], []
            for _ in range(max(1, a.runs // 2)):
                out, _, _ = timed([game, "--scene", "PeerRoad", "--no-vsync"], env=env)
                j = json_line(out, '{"speedup"')
                ours_fps.append(j and j.get("fps"))
                if love_dir:
                    e2 = dict(env)
                    e2["PEER_DRAW"] = "1"
                    out, _, _ = timed(["love", love_dir], env=e2)
                    j = json_line(out, "{")
                    love_fps.append(j and j.get("fps"))
            of, lf = median(ours_fps), median(love_fps)
            rows.append(("PeerRoad drawn in a 1280×720 window, ours ÷ LÖVE fps", fmt(of and lf and of / lf),
                         f"ours {fmt(of, '{:.0f}')}, LÖVE {fmt(lf, '{:.0f}')} fps", "≥ 1.5"))
            win = []
            for i in range(max(1, a.runs // 2)):
                rp = os.path.join(tmp, f"win{i}.json")
                subprocess.run([game, "--scene", "Taxi", "--autoplay", "--seconds", "40", "--seed", "5", "--report", rp],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
                win.append(frame_figures(rp))
            rows.append(("taxi level in a window (Xvfb, GL on llvmpipe)",
                         f"{fmt(median([f[2] for f in win]), '{:.0f}')} fps, p99 {fmt(median([f[1] for f in win]), '{:.1f}')} ms, "
                         f"{fmt(median([f[3] for f in win]), '{:.0f}')} MB", "paced to 60 fps by the game", "≥ 60 fps, p99 ≤ 16.7 ms, ≤ 150 MB"))
        else:
            cold_window = None
            rows.append(("windows", "skipped", "Xvfb not installed", ""))
    rows.append(("cold start to the interactive menu, headless / window",
                 f"{fmt(cold_headless)} s / {fmt(cold_window)} s", "", "≤ 0.25 s / ≤ 0.3 s"))
    rows.append(("first road level: switch → level_ready, wall", fmt(median(loads)) + " s",
                 f"runs {', '.join(fmt(v) for v in loads)}", "≤ 0.15 s"))

    if a.long:
        rp = os.path.join(tmp, "long.json")
        subprocess.run([game, "--headless", "--scene", "Start", "--autoplay", "--seconds", "900", "--seed", "3",
                        "--report", rp], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(rp) as f:
            r = json.load(f)
        levels = sum(1 for e in r["events"] if e["name"] == "level_ready")
        rows.append(("a long run of play, drawn: peak memory", f"{r['peak_rss_kb'] / 1024:.0f} MB",
                     f"{levels} levels in {r['game_seconds']:.0f} s", "≤ 120 MB and flat"))
    if a.clean_build:
        bdir = tempfile.mkdtemp()
        t0 = time.monotonic()
        env = dict(os.environ)
        env["CCACHE_DISABLE"] = "1"
        subprocess.run(["cmake", "-S", ROOT, "-B", bdir, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"],
                       stdout=subprocess.DEVNULL, env=env, check=True)
        subprocess.run(["taskset", "-c", "0,1", "cmake", "--build", bdir, "-j", "2"], stdout=subprocess.DEVNULL,
                       env=env, check=True)
        rows.append(("clean build of the whole tree on 2 cores", f"{(time.monotonic() - t0) / 60:.1f} min", "", "≤ 4 min"))
        shutil.rmtree(bdir, ignore_errors=True)

    print("| figure | now | detail | goal |")
    print("| --- | --- | --- | --- |")
    for r in rows:
        print("| " + " | ".join(r) + " |")


if __name__ == "__main__":
    main()

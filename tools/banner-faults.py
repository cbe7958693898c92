#!/usr/bin/env python3
"""Frame costs of the menu with the video banner against a loopback server's faults.

Runs the game headless in the menu for SECONDS of game time per case (banner off, a good server,
and each fault) and prints the frame cost p50/p99/max of each, so a change that makes the main
thread wait for the network shows up. Build first (cmake --build --preset release).

  tools/banner-faults.py [--binary build/release/src/busyroad] [--seconds 20]
"""
import argparse, json, os, subprocess, sys, tempfile, time

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(here)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--binary", default=os.path.join(root, "build/release/src/busyroad"))
    p.add_argument("--clipgen", default=None)
    p.add_argument("--seconds", type=float, default=20)
    a = p.parse_args()
    clipgen = a.clipgen or os.path.join(os.path.dirname(os.path.dirname(a.binary)), "tools/clipgen/clipgen")
    with tempfile.TemporaryDirectory() as tmp:
        web = os.path.join(tmp, "web")
        os.makedirs(web)
        subprocess.run([clipgen, os.path.join(web, "promo.mp4"), "2"], check=True)
        port_file = os.path.join(tmp, "port")
        server = subprocess.Popen(["/usr/bin/python3", os.path.join(root, "tests/support/http_server.py"),
                                   "--root", web, "--port-file", port_file])
        try:
            for _ in range(200):
                if os.path.exists(port_file):
                    break
                time.sleep(0.05)
            base = "http://127.0.0.1:" + open(port_file).read().strip()

            def links(name, video):
                with open(os.path.join(web, name), "w") as f:
                    json.dump({"VersionID": "1", "PlayMarketLink": "https://store.example.org/g", "AppStoreLink": "",
                               "VideoURI": base + video}, f)
                return base + "/" + name

            cases = [
                ("banner off", None),
                ("good server", links("good.json", "/promo.mp4")),
                ("links 404", base + "/status/404"),
                ("links stall", base + "/stall"),
                ("video 404", links("v404.json", "/status/404")),
                ("video wrong type", links("vtype.json", "/redirect?to=" + base + "/status/200")),
                ("video truncated", links("vtrunc.json", "/truncate/promo.mp4")),
                ("video huge", links("vhuge.json", "/huge")),
                ("video stall", links("vstall.json", "/stall")),
                ("redirect to file://", links("vfile.json", "/redirect?to=file:///etc/passwd")),
                ("nobody listening", "http://127.0.0.1:1/links.json"),
            ]
            print("%-22s %9s %9s %9s %s" % ("case", "p50 us", "p99 us", "max us", "banner events"))
            for name, url in cases:
                data = os.path.join(tmp, "data-" + name.replace(" ", "_").replace("/", "").replace(":", ""))
                os.makedirs(data)
                env = dict(os.environ, BUSYROAD_DATA_DIR=data)
                env.pop("BUSYROAD_BANNER_LINKS_URL", None)
                if url:
                    env["BUSYROAD_BANNER_LINKS_URL"] = url
                report = os.path.join(tmp, "r.json")
                subprocess.run([a.binary, "--headless", "--scene", "Menu", "--seconds", str(a.seconds), "--report",
                                report], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
                r = json.load(open(report))
                t = r["frame_us"]["total"]
                ev = [e["name"].replace("banner_", "") + ("(" + e.get("source", "") + ")" if "source" in e else "")
                      for e in r["events"] if e["name"].startswith("banner")]
                print("%-22s %9.0f %9.0f %9.0f %s" % (name, t["p50"], t["p99"], t["max"], " ".join(ev)))
        finally:
            server.kill()
            server.wait()


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Drives the real installer under Wine on an X display with xdotool: starts the local product
services, walks the four pages at the controls' positions, saves a screenshot of each page and
reports what the installer left behind. Used by the end-to-end test and by scripts/run.

usage: wizard.py --setup EXE --component DLL --workdir DIR [--folder WINPATH]
                 [--options default|none] [--screens DIR] [--probe EXE] [--check]"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run")

# Control positions (client coordinates of the 548 by 428 window): centre of each control.
SETUP_BUTTON = (169 + 107, 367 + 24)
AGREE_BOX = (171 + 6, 336 + 7)
EDIT_PATH = (48 + 190, 89 + 10)
OPTION_LINK = (42 + 6, 156 + 7)
OPTION_FAST = (42 + 6, 180 + 7)
OPTION_AUTO = (42 + 6, 204 + 7)
NEXT_BUTTON = (432 + 43, 344 + 13)
PREVIOUS_BUTTON = (340 + 43, 344 + 13)
RUN_BUTTON = (154 + 108, 368 + 24)


class Failure(Exception):
    pass


def log(msg):
    print(f"[wizard] {msg}", flush=True)


def sh(*args, check=True, env=None, timeout=60):
    r = subprocess.run(list(args), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, text=True, env=env, timeout=timeout)
    if check and r.returncode != 0:
        raise Failure(f"{' '.join(args)} failed: {r.stderr.strip()}")
    return r.stdout


def wait_for(what, pred, timeout=60.0, step=0.25):
    end = time.time() + timeout
    while time.time() < end:
        v = pred()
        if v:
            return v
        time.sleep(step)
    raise Failure(f"timed out waiting for {what}")


class Display:
    """An X display: the caller's $DISPLAY, or a fresh Xvfb."""

    def __init__(self, force_virtual):
        self.proc = None
        if os.environ.get("DISPLAY") and not force_virtual:
            self.name = os.environ["DISPLAY"]
            return
        for n in range(91, 120):
            if not os.path.exists(f"/tmp/.X{n}-lock"):
                break
        self.name = f":{n}"
        self.proc = subprocess.Popen(["Xvfb", self.name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        wait_for("Xvfb", lambda: os.path.exists(f"/tmp/.X11-unix/X{n}"), 15)

    def close(self):
        if self.proc:
            self.proc.terminate()
            self.proc.wait(10)


class Services:
    """The download server and web service stand-in on 127.0.0.1."""

    def __init__(self, workdir, component):
        self.log = os.path.join(workdir, "requests.jsonl")
        port_file = os.path.join(workdir, "port")
        for f in (self.log, port_file):
            if os.path.exists(f):
                os.remove(f)
        self.proc = subprocess.Popen([sys.executable, os.path.join(ROOT, "tests", "servers", "product_server.py"),
                                      "--port-file", port_file, "--log", self.log, "--component", component],
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        wait_for("product server", lambda: os.path.exists(port_file), 15)
        self.url = "http://127.0.0.1:" + open(port_file).read().strip()

    def requests(self):
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def close(self):
        self.proc.terminate()
        self.proc.wait(10)


class Wizard:
    def __init__(self, display, setup, env):
        self.display = display
        self.env = env
        self.proc = subprocess.Popen([WINE_RUN, setup], stdin=subprocess.DEVNULL,
                                     stdout=open(os.path.join(env["XM_WORKDIR"], "setup.out"), "w"),
                                     stderr=subprocess.STDOUT, env=env)
        self.wid = wait_for("the wizard window", self.find_window, 60)
        log(f"window {self.wid}")

    def xdo(self, *args, check=True):
        return sh("xdotool", *args, check=check, env=self.env)

    def find_window(self):
        out = self.xdo("search", "--onlyvisible", "--class", "xingmu-setup.exe", check=False)
        for wid in out.split():
            geo = self.xdo("getwindowgeometry", wid, check=False)
            if "548x428" in geo:
                return wid
        return None

    def click(self, pos, what):
        log(f"click {what} at {pos}")
        self.xdo("mousemove", "--window", self.wid, str(pos[0]), str(pos[1]))
        time.sleep(0.2)
        self.xdo("click", "1")
        time.sleep(0.5)

    def set_path(self, text):
        self.click(EDIT_PATH, "install folder box")
        self.xdo("key", "End", "shift+Home", "BackSpace")
        self.xdo("type", "--delay", "20", text)
        time.sleep(0.3)

    def screenshot(self, path):
        if path:
            sh("import", "-window", "root", "-crop", self.geometry(), path, env=self.env)
            log(f"screenshot {path}")

    def geometry(self):
        out = self.xdo("getwindowgeometry", "--shell", self.wid)
        v = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return f"{v['WIDTH']}x{v['HEIGHT']}+{v['X']}+{v['Y']}"

    def running(self):
        return self.proc.poll() is None

    def close(self):
        if self.running():
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()


def unix_path(env, winpath):
    """C:\\a\\b -> the prefix's drive_c/a/b."""
    assert winpath[1] == ":"
    drive = os.path.join(env["WINEPREFIX"], "dosdevices", winpath[0].lower() + ":")
    return os.path.realpath(os.path.join(drive, *[p for p in winpath[3:].split("\\") if p]))


def walk(args):
    os.makedirs(args.workdir, exist_ok=True)
    display = Display(args.virtual)
    services = Services(args.workdir, args.component)
    env = dict(os.environ, DISPLAY=display.name, XM_WORKDIR=args.workdir,
               XINGMU_DOWNLOAD_SERVER=services.url, XINGMU_WEB_SERVICE=services.url)
    env.setdefault("WINEPREFIX", os.path.join(ROOT, "build", "windows", "wineprefix"))
    install_dir = unix_path(env, args.folder + "\\xingmu\\")
    result = {"install_dir": install_dir, "folder": args.folder, "options": args.options}
    wizard = None
    try:
        wizard = Wizard(display, args.setup, env)
        time.sleep(1.0)
        wizard.screenshot(args.screens and os.path.join(args.screens, "page1.png"))
        wizard.click(SETUP_BUTTON, "setup button")
        wizard.set_path(args.folder)
        if args.options == "none":
            wizard.click(OPTION_LINK, "desktop shortcut box")
            wizard.click(OPTION_FAST, "quick launch box")
        wizard.screenshot(args.screens and os.path.join(args.screens, "page2.png"))
        wizard.click(NEXT_BUTTON, "next")
        wait_for("the install to start", lambda: os.path.isdir(install_dir) and os.listdir(install_dir), 60)
        time.sleep(0.3)
        wizard.screenshot(args.screens and os.path.join(args.screens, "page3.png"))
        set_ini = os.path.join(install_dir, "Set.ini")
        wait_for("the component update", lambda: os.path.exists(set_ini) and
                 b"deploy.dll=" in open(set_ini, "rb").read(), 120)
        time.sleep(2.0)  # the post-install tasks, then page 4
        wizard.screenshot(args.screens and os.path.join(args.screens, "page4.png"))
        before = len(services.requests())
        wizard.click(RUN_BUTTON, "run button")
        wait_for("the wizard to close", lambda: not wizard.running(), 60)
        result["requests"] = services.requests()
        result["report_requests"] = [r["path"] for r in result["requests"][before:] if r["path"].startswith("/index.php")]
        started = os.path.join(install_dir, "started.log")
        result["product_started"] = bool(wait_for("the product to start", lambda: os.path.exists(started), 30))
        return result
    finally:
        if wizard:
            wizard.close()
        services.close()
        display.close()


def interactive(args):
    """Runs the installer on the caller's display, with the local services, until it ends."""
    os.makedirs(args.workdir, exist_ok=True)
    services = Services(args.workdir, args.component)
    env = dict(os.environ, XM_WORKDIR=args.workdir, XINGMU_DOWNLOAD_SERVER=services.url,
               XINGMU_WEB_SERVICE=services.url)
    try:
        log(f"local services at {services.url}; the installer is starting on {env['DISPLAY']}")
        subprocess.run([WINE_RUN, args.setup], stdin=subprocess.DEVNULL, env=env)
    finally:
        services.close()
    return 0


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--interactive", action="store_true", help="let the user walk the wizard on $DISPLAY")
    p.add_argument("--setup", required=True)
    p.add_argument("--component", required=True)
    p.add_argument("--workdir", required=True)
    p.add_argument("--folder", default="C:\\xm-e2e\\Games")
    p.add_argument("--options", choices=["default", "none"], default="default")
    p.add_argument("--screens")
    p.add_argument("--virtual", action="store_true", help="use a fresh Xvfb even when $DISPLAY is set")
    p.add_argument("--json", help="write what was seen to this file")
    args = p.parse_args()
    if args.interactive:
        return interactive(args)
    if args.screens:
        os.makedirs(args.screens, exist_ok=True)
    try:
        result = walk(args)
    except Failure as e:
        log(f"FAILED: {e}")
        return 1
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(result, f, ensure_ascii=False, indent=1)
    log(f"installed into {result['install_dir']}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

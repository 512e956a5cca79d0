#!/usr/bin/env python3
"""End-to-end test of the installer: walks the real wizard under Wine twice (default options,
then every option off, into the same folder) and checks what a user and the system see:
the installed files, Set.ini, the registry records, the shortcuts, the temporary folder, the
activation report and the product started. Each check is reported as a test case in a JUnit
file beside the GoogleTest reports, so the suite's summary counts them."""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import xml.sax.saxutils as su

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import wizard  # noqa: E402

FOLDER = "C:\\xm-e2e\\My Games"
NAME = "星幕"


class Checks:
    def __init__(self):
        self.cases = []

    def check(self, name, ok, detail=""):
        self.cases.append((name, bool(ok), detail))
        print(f"[{'PASS' if ok else 'FAIL'}] {name}" + ("" if ok else f": {detail}"), flush=True)

    def equal(self, name, got, want):
        self.check(name, got == want, f"got {got!r}, want {want!r}")

    def write(self):
        out = os.environ.get("GTEST_OUTPUT", "")
        if not out.startswith("xml:"):
            return
        path = out[4:]
        if re.match(r"^[A-Za-z]:\\", path):  # a Wine path: Z:\x\y\ -> /x/y/
            path = path[2:].replace("\\", "/")
        os.makedirs(path, exist_ok=True)
        with open(os.path.join(path, "InstallerEndToEnd.xml"), "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<testsuites>\n<testsuite name="InstallerEndToEnd">\n')
            for name, ok, detail in self.cases:
                f.write(f'  <testcase name={su.quoteattr(name)} classname="InstallerEndToEnd">')
                if not ok:
                    f.write(f"<failure message={su.quoteattr(detail)}/>")
                f.write("</testcase>\n")
            f.write("</testsuite>\n</testsuites>\n")


def probe(args, env):
    out = subprocess.run([wizard.WINE_RUN, args.probe], stdin=subprocess.DEVNULL, capture_output=True,
                         env=env, timeout=120)
    return json.loads(out.stdout.decode("utf-8"))


def wine_env():
    env = dict(os.environ)
    env.setdefault("WINEPREFIX", os.path.join(wizard.ROOT, "build", "windows", "wineprefix"))
    return env


def reset(args, env):
    """Removes what an earlier run left: the install folder, shortcuts and records."""
    shutil.rmtree(wizard.unix_path(env, "C:\\xm-e2e"), ignore_errors=True)
    pr = probe(args, env)
    shutil.rmtree(wizard.unix_path(env, pr["programs_path"]), ignore_errors=True)
    for key in ("desktop_path", "quicklaunch_path"):
        # The link's letter case on disk may differ from the name asked for.
        path = wizard.unix_path(env, pr[key])
        # A Windows user profile has its Quick Launch folder; a fresh Wine prefix does not.
        os.makedirs(os.path.dirname(path), exist_ok=True)
        folder, name = os.path.dirname(path), os.path.basename(path).lower()
        for entry in os.listdir(folder) if os.path.isdir(folder) else []:
            if entry.lower() == name:
                os.remove(os.path.join(folder, entry))
    cmds = [
        ["reg", "delete", f"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{NAME}", "/f", "/reg:32"],
        ["reg", "delete", "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "/v", NAME, "/f", "/reg:32"],
        ["reg", "delete", "HKCU\\Software\\MozillaPlugins", "/f"],
    ]
    for c in cmds:
        subprocess.run([wizard.WINE_RUN] + c, stdin=subprocess.DEVNULL, capture_output=True, env=env, timeout=60)


def run_wizard(args, options, tag):
    cmd = [sys.executable, os.path.join(HERE, "wizard.py"), "--setup", args.setup, "--component",
           args.component, "--workdir", os.path.join(args.workdir, tag), "--folder", FOLDER,
           "--options", options, "--virtual", "--json", os.path.join(args.workdir, tag + ".json")]
    if args.screens:
        cmd += ["--screens", os.path.join(args.screens)]
    r = subprocess.run(cmd, stdin=subprocess.DEVNULL, timeout=600)
    if r.returncode != 0:
        return None
    with open(os.path.join(args.workdir, tag + ".json"), encoding="utf-8") as f:
        return json.load(f)


def check_install(c, tag, seen, env, component):
    d = seen["install_dir"]
    for f in ["xingmu.exe", "xingmuuninstall.exe", "vanta.dll", "deploy.dll", "Set.ini", "Update.xml",
              os.path.join("img", "清理_2.png")]:
        c.check(f"{tag}: installed {f}", os.path.exists(os.path.join(d, f)), d)
    with open(os.path.join(d, "deploy.dll"), "rb") as f1, open(component, "rb") as f2:
        c.check(f"{tag}: deploy.dll is the downloaded component", f1.read() == f2.read())
    ini = open(os.path.join(d, "Set.ini"), "rb").read().decode("gbk")
    c.check(f"{tag}: Set.ini records the component version", "deploy.dll=1.0.0.2\r\n" in ini, ini)
    c.check(f"{tag}: Set.ini keeps the product's section", "[set]" in ini.lower(), ini)
    paths = [r["path"] for r in seen["requests"]]
    c.check(f"{tag}: manifest fetched with a token",
            any(re.fullmatch(r"/Lantide/release/Update\.xml\?key=[0-9A-Z]{12}", p) for p in paths), paths)
    reports = seen["report_requests"]
    c.check(f"{tag}: one activation report with the adapter address",
            len(reports) == 1 and re.search(r"mac=([0-9A-F]{2}-){5}[0-9A-F]{2}$", reports[0] or "") is not None,
            reports)
    c.check(f"{tag}: the product was started", seen["product_started"])


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--setup", required=True)
    p.add_argument("--probe", required=True)
    p.add_argument("--component", required=True)
    p.add_argument("--workdir", required=True)
    p.add_argument("--screens")
    args = p.parse_args()
    os.makedirs(args.workdir, exist_ok=True)
    env = wine_env()
    c = Checks()
    reset(args, env)
    exe = FOLDER + "\\xingmu\\xingmu.exe"
    # The server offers a newer component than the one the payload carries.
    component = os.path.join(args.workdir, "deploy-1.0.0.2.dll")
    with open(args.component, "rb") as f, open(component, "wb") as out:
        out.write(f.read() + b"\0component build 1.0.0.2\0")
    args.component = component
    # First from a clean machine with every option off, then again into the same folder with
    # the defaults: a repeated install.
    for tag, options in (("all options off", "none"), ("default options", "default")):
        seen = run_wizard(args, options, tag.replace(" ", "-"))
        c.check(f"{tag}: the wizard ran through its four pages", seen is not None)
        if seen is None:
            continue
        check_install(c, tag, seen, env, args.component)
        pr = probe(args, env)
        c.equal(f"{tag}: uninstall DisplayName", pr["uninstall_display_name"], NAME)
        c.equal(f"{tag}: uninstall UninstallString", pr["uninstall_string"], f'"{FOLDER}\\xingmu\\xingmuuninstall.exe" ')
        c.equal(f"{tag}: plug-in Path", pr["plugin_path"], FOLDER + "\\xingmu\\vanta.dll")
        c.equal(f"{tag}: plug-in ProductName and Version", (pr["plugin_product"], pr["plugin_version"]), (NAME, "1.0.0.0"))
        c.check(f"{tag}: plug-in MIME type key", pr["plugin_mime_key"])
        c.equal(f"{tag}: one Programs-menu shortcut", [n.lower() for n in pr["programs_folder"]], [f"{NAME}.lnk"])
        link = pr["programs_link"] or {}
        c.equal(f"{tag}: Programs-menu shortcut target", link.get("target"), exe)
        c.equal(f"{tag}: Programs-menu shortcut working folder", link.get("workdir"), FOLDER + "\\xingmu\\")
        c.equal(f"{tag}: Programs-menu shortcut icon", (link.get("icon"), link.get("icon_index")), (exe, 0))
        c.check(f"{tag}: Other.zip removed from the temporary folder",
                not os.path.exists(wizard.unix_path(env, pr["temp_folder"] + "Other.zip")))
        c.equal(f"{tag}: no autostart value", pr["run_value"], None)
        for key in ("desktop_link", "quicklaunch_link"):
            if options == "default":
                c.equal(f"{tag}: {key} target", (pr[key] or {}).get("target"), exe)
            else:
                c.equal(f"{tag}: no {key}", pr[key], None)
    c.write()
    failed = sum(1 for _, ok, _ in c.cases if not ok)
    print(f"{len(c.cases) - failed} checks passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

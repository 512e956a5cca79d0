#!/usr/bin/env bash
# Makes the ZIP fixtures with real tools: a sample tree packed by Info-ZIP zip (plain, streamed
# to stdout so it writes data descriptors, ZIP64 forced), 7-Zip, bsdtar, Python's zipfile, the
# JDK's jar and xingmu-pack, each read back by the tool that made it into ref/<name>/; and the
# product-like payload packed by xingmu-pack.
# Usage: make-fixtures.sh OUTDIR WINDOWS(0|1) PACK-COMMAND...
set -euo pipefail
OUT=$1; WIN=$2; shift 2; PACK=("$@")
export LC_ALL=C.UTF-8 TZ=${TZ:-UTC}
rm -rf "$OUT"; mkdir -p "$OUT/ref"; cd "$OUT"

# Paths as the packer sees them (Windows programs run under Wine see Z:\...).
hostpath() { if [ "$WIN" = 1 ]; then echo "Z:$1" | tr / '\\'; else echo "$1"; fi; }

python3 - <<'PY'
import os, random, time
rnd = random.Random(20150211)
stamp = time.mktime((2015, 2, 11, 10, 20, 30, 0, 0, -1))
def put(path, data):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f: f.write(data)
    os.utime(path, (stamp, stamp))
# A sample tree: text, binaries, an empty file, a 64 KiB file, Chinese names, nested folders.
put("tree/readme.txt", b"xingmu sample\r\n" * 200)
put("tree/README", b"no dot in this name\n")
put("tree/empty.dat", b"")
put("tree/exact64k.bin", bytes(rnd.getrandbits(8) for _ in range(65536)))
put("tree/bin/random.bin", bytes(rnd.getrandbits(8) for _ in range(150000)))
put("tree/bin/zeros.bin", bytes(300000))
put("tree/img/清理_2.png", b"\x89PNG\r\n\x1a\n" + bytes(rnd.getrandbits(8) for _ in range(5000)))
put("tree/locales/简体中文/语言.ini", "[界面]\n标题=星幕\n".encode("utf-8") * 30)
put("tree/deep/a/b/c/d.txt", b"deep\n")
os.makedirs("tree/emptydir", exist_ok=True)
# The product-like payload: folders log, img, locales and 31 files.
files = ["xingmu.exe", "xingmuuninstall.exe", "vanta.dll", "deploy.dll", "Set.ini", "log/20150211.LOG"]
files += ["img/清理_%d.png" % i for i in range(1, 6)] + ["img/bg_%02d.jpg" % i for i in range(1, 11)]
files += ["locales/zh-CN.pak", "locales/en-US.pak", "locales/说明.txt"]
files += ["lib%02d.dll" % i for i in range(1, 8)]
assert len(files) == 31, len(files)
for i, name in enumerate(files):
    size = [0, 1, 100, 4096, 65536, 200000][i % 6]
    text = name.endswith((".ini", ".txt", ".LOG"))
    data = (("line %d of %s\r\n" % (i, name)).encode("utf-8") * (size // 20 + 1))[:size] if text else \
        bytes(rnd.getrandbits(8) if i % 2 else (j * i) & 0xFF for j in range(size))
    put("payload/" + name, data)
for d in ["tree", "payload"]:
    for root, dirs, _ in os.walk(d):
        for x in dirs: os.utime(os.path.join(root, x), (stamp, stamp))
PY

# Info-ZIP zip: plain, streamed (data descriptors), ZIP64 forced.
(cd tree && zip -q -r -X ../infozip.zip . && zip -q -r -X - . > ../infozip-stream.zip && zip -q -r -X -fz ../infozip-zip64.zip .)
for n in infozip infozip-stream infozip-zip64; do unzip -q "$n.zip" -d "ref/$n"; done
# 7-Zip
(cd tree && 7zz a -tzip -bd -bso0 -bsp0 ../7zip.zip . >/dev/null)
7zz x -y -bd -bso0 -bsp0 -o"ref/7zip" 7zip.zip >/dev/null
# bsdtar
(cd tree && bsdtar --format zip -cf ../bsdtar.zip .)
mkdir -p ref/bsdtar && bsdtar -xf bsdtar.zip -C ref/bsdtar
# Python's zipfile: deflated files, stored folders, UTF-8 names.
python3 - <<'PY'
import os, zipfile
with zipfile.ZipFile("python.zip", "w", zipfile.ZIP_DEFLATED) as z:
    for root, dirs, files in sorted(os.walk("tree")):
        for d in sorted(dirs): z.write(os.path.join(root, d), os.path.relpath(os.path.join(root, d), "tree"))
        for f in sorted(files): z.write(os.path.join(root, f), os.path.relpath(os.path.join(root, f), "tree"))
zipfile.ZipFile("python.zip").extractall("ref/python")
PY
# The JDK's jar (adds META-INF/MANIFEST.MF).
jar cf jar.jar -C tree .
mkdir -p ref/jar && (cd ref/jar && jar xf ../../jar.jar)
# xingmu-pack: the sample tree and the payload; their reference is the packed folder itself.
"${PACK[@]}" "$(hostpath "$OUT/tree")" "$(hostpath "$OUT/pack.zip")" </dev/null >pack.log 2>&1
"${PACK[@]}" "$(hostpath "$OUT/payload")" "$(hostpath "$OUT/payload.zip")" </dev/null >>pack.log 2>&1
"${PACK[@]}" "$(hostpath "$OUT/payload")" "$(hostpath "$OUT/payload-again.zip")" </dev/null >>pack.log 2>&1
cp -a tree ref/pack
# A payload with one damaged byte inside an entry's data, for the tool's failure exit.
python3 -c "
b = bytearray(open('payload.zip', 'rb').read()); b[3000] ^= 0xFF; open('damaged.zip', 'wb').write(b)"
touch stamp

#!/usr/bin/python3
"""Draws the installer's artwork: the four page pictures (JPEG, 547 by 451), the image button
pictures in their four states (PNG with alpha), the bitmap buttons (24-bit BMP, olive as the
transparent colour) and the 64 by 64 24-bit program icon.

Needs python3-pil and fonts-wqy-microhei. Output is deterministic; run it from anywhere:
    /usr/bin/python3 resources/art/make_art.py [output folder]
"""
import math
import os
import random
import struct
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
FONT_FILE = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

W, H = 547, 451          # stored picture size
VISIBLE_H = 428          # rows the window shows (pictures are drawn from the top-left corner)
PANEL_TOP = 306          # light panel under the sky on pages 1, 3 and 4

# The product's colours.
NAVY_TOP = (9, 16, 44)
NAVY_BOTTOM = (27, 44, 104)
ACCENT = (46, 139, 255)
ACCENT_LIGHT = (31, 200, 255)
GOLD = (255, 200, 87)
PANEL = (244, 247, 252)
PANEL_LINE = (214, 223, 238)
TEXT_DARK = (40, 52, 78)
TEXT_MUTED = (122, 136, 165)
OLIVE = (128, 128, 0)


def font(size):
    return ImageFont.truetype(FONT_FILE, size)


def text(draw, xy, s, size, fill, bold=False, anchor="la"):
    draw.text(xy, s, font=font(size), fill=fill, anchor=anchor,
              stroke_width=1 if bold else 0, stroke_fill=fill)


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def vertical_gradient(size, top, bottom):
    w, h = size
    img = Image.new("RGB", size)
    d = ImageDraw.Draw(img)
    for y in range(h):
        d.line([(0, y), (w, y)], fill=lerp(top, bottom, y / max(h - 1, 1)))
    return img


def starfield(img, box, count, seed):
    """Scatters stars in box (left, top, right, bottom), a few with a soft glow."""
    rnd = random.Random(seed)
    glow = Image.new("RGBA", img.size, (0, 0, 0, 0))
    gd = ImageDraw.Draw(glow)
    d = ImageDraw.Draw(img)
    l, t, r, b = box
    for _ in range(count):
        x, y = rnd.uniform(l, r), rnd.uniform(t, b)
        level = rnd.random()
        c = int(150 + 105 * level)
        if level > 0.93:
            gd.ellipse([x - 4, y - 4, x + 4, y + 4], fill=(170, 200, 255, 120))
            d.ellipse([x - 1.2, y - 1.2, x + 1.2, y + 1.2], fill=(255, 255, 255))
        else:
            d.point((x, y), fill=(c, c, min(255, c + 20)))
    img.paste(glow.filter(ImageFilter.GaussianBlur(3)), (0, 0), glow.filter(ImageFilter.GaussianBlur(3)))


def curtain(img, box, seed):
    """The soft light curtain of the product's name: blurred bands of blue and violet."""
    rnd = random.Random(seed)
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    l, t, r, b = box
    for i in range(7):
        cx = l + (r - l) * (i + 0.5) / 7 + rnd.uniform(-20, 20)
        width = rnd.uniform(30, 60)
        colour = (60, 140, 255, 70) if i % 2 == 0 else (130, 100, 255, 55)
        d.polygon([(cx - width, t), (cx + width, t), (cx + width * 0.4 + 30, b), (cx - width * 0.4 + 30, b)], fill=colour)
    layer = layer.filter(ImageFilter.GaussianBlur(18))
    img.paste(layer, (0, 0), layer)


def logo(size, with_box=True):
    """The product mark: a gold four-pointed star on a blue rounded square (RGBA)."""
    s = size * 4
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    if with_box:
        box = vertical_gradient((s, s), (62, 160, 255), (38, 70, 190)).convert("RGBA")
        mask = Image.new("L", (s, s), 0)
        ImageDraw.Draw(mask).rounded_rectangle([0, 0, s - 1, s - 1], radius=s // 5, fill=255)
        img.paste(box, (0, 0), mask)
    c = s / 2
    outer, inner = s * 0.36, s * 0.11
    pts = []
    for k in range(8):
        ang = -math.pi / 2 + k * math.pi / 4
        rad = outer if k % 2 == 0 else inner
        pts.append((c + rad * math.cos(ang), c + rad * math.sin(ang)))
    d.polygon(pts, fill=GOLD + (255,))
    small = s * 0.1
    d.ellipse([s * 0.7 - small / 2, s * 0.25 - small / 2, s * 0.7 + small / 2, s * 0.25 + small / 2], fill=(255, 255, 255, 230))
    return img.resize((size, size), Image.LANCZOS)


def sky_page(seed, sky_bottom):
    img = vertical_gradient((W, H), NAVY_TOP, NAVY_BOTTOM)
    curtain(img, (0, 0, W, sky_bottom), seed)
    starfield(img, (0, 0, W, sky_bottom), 260, seed + 1)
    return img


def title_bar(img):
    d = ImageDraw.Draw(img)
    img.paste(logo(18), (14, 8), logo(18))
    text(d, (38, 9), "星幕 安装向导", 12, (220, 230, 250))


def light_panel(img, top=PANEL_TOP):
    d = ImageDraw.Draw(img)
    d.rectangle([0, top, W, H], fill=PANEL)
    d.line([(0, top), (W, top)], fill=PANEL_LINE)
    # a thin accent line where the sky meets the panel
    for x in range(W):
        t = abs(x - W / 2) / (W / 2)
        d.point((x, top - 1), fill=lerp(ACCENT_LIGHT, NAVY_BOTTOM, t))


def page1():
    img = sky_page(11, PANEL_TOP)
    title_bar(img)
    d = ImageDraw.Draw(img)
    mark = logo(84)
    img.paste(mark, (W // 2 - 42 - 80, 96), mark)
    text(d, (W // 2 + 10, 100), "星幕", 56, (255, 255, 255), bold=True, anchor="la")
    text(d, (W // 2 + 14, 168), "XINGMU", 14, (150, 185, 245))
    text(d, (W // 2, 228), "点亮你的桌面星空", 20, (225, 235, 255), anchor="ma")
    text(d, (W // 2, 262), "简洁  ·  流畅  ·  安心", 13, (150, 175, 225), anchor="ma")
    light_panel(img)
    text(d, (W // 2, 314), "欢迎使用星幕安装向导，只需几步即可完成安装", 12, TEXT_MUTED, anchor="ma")
    return img


def page2():
    # Drawn at the window's 428 rows and stretched to the stored 451: the window stretches
    # this picture back to the page, so the page shows it in its true proportions.
    h = VISIBLE_H
    img = vertical_gradient((W, h), (14, 24, 60), (24, 40, 96))
    curtain(img, (260, 0, W, 330), 21)
    starfield(img, (0, 0, W, 330), 160, 22)
    title_bar(img)
    d = ImageDraw.Draw(img)
    # panel behind the folder and options
    panel = Image.new("RGBA", (W, h), (0, 0, 0, 0))
    pd = ImageDraw.Draw(panel)
    pd.rounded_rectangle([28, 50, 528, 262], radius=10, fill=(255, 255, 255, 18), outline=(120, 160, 230, 70))
    img.paste(panel, (0, 0), panel)
    d.line([(42, 122), (514, 122)], fill=(70, 95, 160))
    text(d, (42, 236), "提示：建议不要安装在系统盘，以免占用系统空间。", 12, (140, 160, 205))
    # constellation on the right of the options
    stars = [(330, 150), (372, 172), (410, 158), (446, 188), (486, 170), (420, 212)]
    for a, b in [(0, 1), (1, 2), (2, 3), (3, 4), (3, 5)]:
        d.line([stars[a], stars[b]], fill=(110, 150, 230), width=1)
    for (x, y) in stars:
        d.ellipse([x - 3, y - 3, x + 3, y + 3], fill=(230, 240, 255))
    # bottom bar under the two buttons
    d.rectangle([0, 330, W, h], fill=(12, 20, 50))
    d.line([(0, 330), (W, 330)], fill=(60, 90, 160))
    text(d, (30, 349), "星幕 1.0", 12, (110, 130, 175))
    return img.resize((W, H), Image.LANCZOS)


def feature(img, x, y, glyph, title, note):
    d = ImageDraw.Draw(img)
    d.ellipse([x - 26, y - 26, x + 26, y + 26], fill=(40, 70, 150), outline=(90, 150, 255), width=2)
    text(d, (x, y), glyph, 22, (255, 255, 255), bold=True, anchor="mm")
    text(d, (x, y + 40), title, 15, (235, 242, 255), anchor="ma")
    text(d, (x, y + 62), note, 11, (150, 175, 225), anchor="ma")


def page3():
    img = sky_page(31, PANEL_TOP)
    title_bar(img)
    d = ImageDraw.Draw(img)
    text(d, (W // 2, 58), "正在安装星幕", 26, (255, 255, 255), bold=True, anchor="ma")
    text(d, (W // 2, 98), "安装过程需要一点时间，请不要关闭本窗口", 12, (160, 185, 235), anchor="ma")
    feature(img, 130, 178, "速", "极速启动", "轻量内核，开机即用")
    feature(img, W // 2, 178, "安", "安全可靠", "官方正版，放心使用")
    feature(img, W - 130, 178, "心", "贴心服务", "在线更新，持续改进")
    light_panel(img)
    mark = logo(72)
    img.paste(mark, (42, 320), mark)
    d.rectangle([145, 355, 523, 381], outline=PANEL_LINE)
    text(d, (146, 392), "安装完成后将自动进入下一步", 11, TEXT_MUTED)
    return img


def page4():
    img = sky_page(41, PANEL_TOP)
    title_bar(img)
    d = ImageDraw.Draw(img)
    cx, cy = W // 2, 128
    ring = Image.new("RGBA", img.size, (0, 0, 0, 0))
    rd = ImageDraw.Draw(ring)
    rd.ellipse([cx - 56, cy - 56, cx + 56, cy + 56], fill=(60, 200, 140, 60))
    ring = ring.filter(ImageFilter.GaussianBlur(10))
    img.paste(ring, (0, 0), ring)
    d.ellipse([cx - 40, cy - 40, cx + 40, cy + 40], fill=(46, 190, 120))
    d.line([(cx - 18, cy + 1), (cx - 5, cy + 15), (cx + 20, cy - 13)], fill=(255, 255, 255), width=7, joint="curve")
    text(d, (cx, 190), "安装完成", 30, (255, 255, 255), bold=True, anchor="ma")
    text(d, (cx, 238), "星幕已成功安装到您的电脑", 14, (200, 215, 245), anchor="ma")
    light_panel(img)
    text(d, (cx, 330), "点击下方按钮，立即开启星幕之旅", 13, TEXT_DARK, anchor="ma")
    return img


# ---- image buttons (PNG with alpha) ----

def pill(size, top, bottom, label, label_fill, shift=0, border=None, glow=False):
    w, h = size
    s = 4
    big = Image.new("RGBA", (w * s, h * s), (0, 0, 0, 0))
    body = vertical_gradient((w * s, h * s), top, bottom).convert("RGBA")
    mask = Image.new("L", (w * s, h * s), 0)
    md = ImageDraw.Draw(mask)
    md.rounded_rectangle([2 * s, 2 * s, (w - 2) * s - 1, (h - 2) * s - 1], radius=(h - 4) * s // 2, fill=255)
    big.paste(body, (0, 0), mask)
    d = ImageDraw.Draw(big)
    if border:
        d.rounded_rectangle([2 * s, 2 * s, (w - 2) * s - 1, (h - 2) * s - 1], radius=(h - 4) * s // 2,
                            outline=border, width=s)
    # glossy upper half
    gloss = Image.new("RGBA", big.size, (0, 0, 0, 0))
    ImageDraw.Draw(gloss).rounded_rectangle([6 * s, 4 * s, (w - 6) * s, (h // 2) * s], radius=(h // 2) * s // 2,
                                            fill=(255, 255, 255, 45 if glow else 30))
    big = Image.alpha_composite(big, Image.composite(gloss, Image.new("RGBA", big.size, (0, 0, 0, 0)), mask))
    img = big.resize((w, h), Image.LANCZOS)
    d = ImageDraw.Draw(img)
    text(d, (w // 2 + shift, h // 2 + shift), label, 18, label_fill, bold=True, anchor="mm")
    return img


def big_button(prefix, label):
    states = {
        "normal": pill((215, 46), (58, 160, 255), (28, 108, 235), label, (255, 255, 255)),
        "over": pill((215, 46), (92, 185, 255), (46, 135, 250), label, (255, 255, 255), glow=True),
        "down": pill((215, 46), (24, 96, 210), (40, 130, 240), label, (230, 240, 255), shift=1),
        "disabled": pill((215, 46), (214, 219, 228), (192, 199, 212), label, (132, 140, 158)),
    }
    for state, img in states.items():
        img.save(os.path.join(OUT, f"{prefix}_{state}.png"))


def cross(size, glyph_box, colour, back=None, radius=3):
    s = 8
    w, h = size
    big = Image.new("RGBA", (w * s, h * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    if back:
        d.rounded_rectangle([0, 0, w * s - 1, h * s - 1], radius=radius * s, fill=back)
    l, t, r, b = [v * s for v in glyph_box]
    d.line([(l, t), (r, b)], fill=colour, width=int(1.6 * s))
    d.line([(l, b), (r, t)], fill=colour, width=int(1.6 * s))
    return big.resize((w, h), Image.LANCZOS)


def close_buttons():
    small = {
        "normal": cross((12, 12), (2, 2, 10, 10), (220, 230, 250, 230)),
        "over": cross((12, 12), (2, 2, 10, 10), (255, 120, 110, 255)),
        "down": cross((12, 12), (2.5, 2.5, 10.5, 10.5), (220, 70, 60, 255)),
        "disabled": cross((12, 12), (2, 2, 10, 10), (150, 160, 180, 140)),
    }
    big = {
        "normal": cross((26, 22), (8, 6, 18, 16), (220, 230, 250, 235)),
        "over": cross((26, 22), (8, 6, 18, 16), (255, 255, 255, 255), back=(232, 17, 35, 230)),
        "down": cross((26, 22), (8.5, 6.5, 18.5, 16.5), (255, 235, 235, 255), back=(180, 10, 25, 240)),
        "disabled": cross((26, 22), (8, 6, 18, 16), (150, 160, 180, 140)),
    }
    for state, img in small.items():
        img.save(os.path.join(OUT, f"close12_{state}.png"))
    for state, img in big.items():
        img.save(os.path.join(OUT, f"close26_{state}.png"))


# ---- bitmap buttons (24-bit BMP, olive where nothing is painted) ----

def keyed_button(size, top, bottom, border, back, label=None):
    """A rounded button on olive; edge pixels are blended with the page colour behind them
    (back), so keying out olive leaves no olive fringe."""
    w, h = size
    s = 4
    body = vertical_gradient((w * s, h * s), top, bottom)
    mask = Image.new("L", (w * s, h * s), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, w * s - 1, h * s - 1], radius=5 * s, fill=255)
    ImageDraw.Draw(body).rounded_rectangle([0, 0, w * s - 1, h * s - 1], radius=5 * s, outline=border, width=s)
    body = body.resize((w, h), Image.LANCZOS)
    mask = mask.resize((w, h), Image.LANCZOS)
    out = Image.new("RGB", (w, h), OLIVE)
    blended = Image.composite(body, Image.new("RGB", (w, h), back), mask)
    hard = mask.point(lambda a: 255 if a > 8 else 0)
    out.paste(blended, (0, 0), hard)
    if label:
        text(ImageDraw.Draw(out), (w // 2, h // 2), label, 13, (255, 255, 255), anchor="mm")
    return out


def bitmap_buttons():
    back = (24, 40, 96)  # page 2 behind the browse button
    bar = (12, 20, 50)   # page 2's bottom bar behind "上一步" and "下一步"
    sets = {
        "browse": ((75, 27), back, "浏览...", [
            ((70, 130, 230), (48, 98, 200), (110, 165, 255)),
            ((96, 155, 245), (64, 118, 222), (150, 195, 255)),
            ((40, 86, 180), (60, 116, 215), (90, 140, 230))]),
        "prev": ((86, 26), bar, None, [
            ((70, 86, 128), (52, 66, 104), (100, 120, 170)),
            ((88, 106, 150), (66, 82, 124), (130, 150, 200)),
            ((46, 60, 96), (62, 78, 118), (90, 108, 150))]),
        "next": ((86, 26), bar, None, [
            ((58, 160, 255), (28, 108, 235), (120, 190, 255)),
            ((92, 185, 255), (46, 135, 250), (160, 210, 255)),
            ((24, 96, 210), (40, 130, 240), (80, 150, 240))]),
    }
    for name, (size, behind, label, looks) in sets.items():
        for state, (top, bottom, border) in zip(("normal", "hot", "pressed"), looks):
            keyed_button(size, top, bottom, border, behind, label).save(os.path.join(OUT, f"{name}_{state}.bmp"))


# ---- icon: one 64 by 64 image, 24 bits per pixel, corners masked ----

def write_icon(path):
    size = 64
    mark = logo(size)
    rgb = Image.new("RGB", (size, size), (0, 0, 0))
    rgb.paste(mark, (0, 0), mark)
    alpha = mark.getchannel("A")
    xor = bytearray()
    for y in range(size - 1, -1, -1):          # rows bottom up
        for x in range(size):
            r, g, b = rgb.getpixel((x, y))
            xor += bytes((b, g, r))
    and_mask = bytearray()
    for y in range(size - 1, -1, -1):
        row = 0
        for x in range(size):
            row = (row << 1) | (1 if alpha.getpixel((x, y)) < 128 else 0)
        and_mask += row.to_bytes(8, "big")     # 64 bits, already a multiple of 4 bytes
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 24, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(and_mask)
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1))
        f.write(struct.pack("<BBBBHHII", size, size, 0, 0, 1, 24, len(image), 6 + 16))
        f.write(image)


def main():
    os.makedirs(OUT, exist_ok=True)
    for n, make in enumerate((page1, page2, page3, page4), start=1):
        make().convert("RGB").save(os.path.join(OUT, f"page{n}.jpg"), quality=92, optimize=True)
    big_button("setup", "立即安装")
    big_button("run", "立即体验")
    close_buttons()
    bitmap_buttons()
    write_icon(os.path.join(OUT, "xingmu.ico"))


if __name__ == "__main__":
    main()

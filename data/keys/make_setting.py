#!/usr/bin/env python3
"""Writes the virtual-key data definition file Setting.dat and the printable key maps.

Setting.dat is product data and is committed; this script is how it is made, so that the file,
the pictures in docs/virtual-keys/ and docs/virtual-keys.md tell the same story. Run it from
anywhere after changing a layout:

    python3 data/keys/make_setting.py

Coordinates are writing-area units: 0..1024 on each axis, y downwards. The calibrated area covers
the whole printed surface; keys sit in strips along its edges and the middle stays free for writing.
"""

import pathlib

HERE = pathlib.Path(__file__).resolve().parent
DOCS = HERE.parent.parent / "docs" / "virtual-keys"

# The printed keys: label and command code.
FUNCTION = [("笔/鼠标", 450), ("签名", 474), ("网页", 476), ("邮件", 477),
            ("后退", 478), ("前进", 479), ("设置", 113), ("关于", 112)]
PUNCTUATION = [("，", 455), ("、", 456), ("。", 457), ("：", 458), ("；", 459), ("？", 460), ("！", 461)]
EDIT = [("空格", 451), ("退格", 452), ("回车", 453), ("删除", 454)]
CURSOR = [("←", 470), ("↑", 472), ("↓", 473), ("→", 471)]

# In signature mode three printed keys change meaning: send the signature, clear it, leave.
SIGNATURE = {474: 100, 454: 101, 450: 102}

GAP = 8  # between neighbouring keys


def row(keys, left, right, top, bottom):
    """Keys side by side, evenly spread over left..right."""
    width = (right - left + GAP) // len(keys)
    return [(label, code, (left + i * width, top, left + i * width + width - GAP - 1, bottom))
            for i, (label, code) in enumerate(keys)]


def column(keys, left, right, top, bottom):
    """Keys one above the other, evenly spread over top..bottom."""
    height = (bottom - top + GAP) // len(keys)
    return [(label, code, (left, top + i * height, right, top + i * height + height - GAP - 1))
            for i, (label, code) in enumerate(keys)]


# Each layout: its letter, a name, the two positioning dots (lower-left, upper-right; the upper
# dot sits on the top edge), the free writing field (drawn in the pictures) and the keys.
LAYOUTS = [
    {
        "letter": "M", "name": "strips above and below",
        "dots": ((16, 1008), (1008, 0)),
        "field": (0, 100, 1024, 848),
        "keys": row(FUNCTION, 32, 992, 8, 88)
        + row(PUNCTUATION, 32, 992, 856, 936)
        + row(EDIT + CURSOR, 32, 992, 944, 1016),
    },
    {
        "letter": "N", "name": "columns left and right",
        "dots": ((8, 1008), (1016, 0)),
        "field": (100, 0, 928, 1024),
        "keys": column(FUNCTION + EDIT, 8, 88, 32, 992)
        + column(PUNCTUATION + CURSOR, 936, 1016, 32, 992),
    },
    {
        "letter": "Q", "name": "frame above, below and right",
        "dots": ((16, 1008), (1008, 0)),
        "field": (0, 92, 896, 936),
        "keys": row(FUNCTION, 32, 880, 8, 80)
        + row(PUNCTUATION, 32, 880, 944, 1016)
        + column(EDIT + CURSOR, 904, 1016, 96, 928),
    },
    {
        "letter": " ", "name": "tablets that map their own area",
        "dots": None,
        "field": (0, 0, 1024, 856),
        "keys": row(PUNCTUATION + FUNCTION[:4], 16, 1008, 864, 936)
        + row(EDIT + CURSOR + FUNCTION[4:], 16, 1008, 944, 1016),
    },
]

# Sections stored with a key character (the numbers are not meant to be edited by hand). Within
# one receiver letter every layout has one or none: a header without a key character keeps the
# key character of the section loaded before it, and the same receiver loads every layout in turn.
KEY_CHARS = {
    "R": {"M": "", "N": "", "Q": "", " ": ""},
    "M": {"M": "p", "N": "q", "Q": "r", " ": "s"},
    "S": {"M": "P", "N": "Q", "Q": "R", " ": "S"},
}


def scramble(number, key):
    text = str(number)
    if not key:
        return text
    out = "".join(chr(ord(c) ^ ord(key)) for c in text)
    # A scrambled character must not read as a separator, a note or the start of a header.
    assert all(0x21 <= ord(c) < 0x7F and c not in "#~" for c in out), (number, key, out)
    return out


def region_lines(keys, key, labelled):
    lines = []
    for label, code, (left, top, right, bottom) in keys:
        numbers = " ".join(scramble(n, key) for n in (left, top, right, bottom, code))
        # A word after the five numbers is read past, so plain sections name their keys.
        lines.append(numbers + (" " + label if labelled else ""))
    return lines


def signature_keys(keys):
    return [(label, SIGNATURE[code], rect) for label, code, rect in keys if code in SIGNATURE]


def check(layout):
    keys = layout["keys"]
    fl, ft, fr, fb = layout["field"]
    for i, (label, _, (l, t, r, b)) in enumerate(keys):
        assert 0 <= l <= r <= 1024 and 0 <= t <= b <= 1024, label
        assert r < fl or l > fr or b < ft or t > fb, f"{label} lies in the writing field"
        for label2, _, (l2, t2, r2, b2) in keys[i + 1:]:
            assert r < l2 or r2 < l or b < t2 or b2 < t, f"{label} overlaps {label2}"


def setting_dat():
    lines = [
        "# Scribo virtual keys: the data definition file.",
        "# Generated by data/keys/make_setting.py; see docs/virtual-keys.md.",
        "#",
        "# ^<layout><RefX1><RefY1><RefX2><RefY2>: the lower-left and upper-right positioning dots.",
        "# ~<layout><receiver>[key character]: a section; R handwriting, M mouse, S signature.",
        "# Region lines: Left Top Right Bottom Code, in writing-area units (0..1024).",
        "",
    ]
    for layout in LAYOUTS:
        if layout["dots"]:
            (x1, y1), (x2, y2) = layout["dots"]
            lines.append(f"^{layout['letter']}{x1:04d}{y1:04d}{x2:04d}{y2:04d}")
    for receiver in ("R", "M", "S"):
        for layout in LAYOUTS:
            letter = layout["letter"]
            key = KEY_CHARS[receiver][letter]
            keys = signature_keys(layout["keys"]) if receiver == "S" else layout["keys"]
            lines.append("")
            lines.append(f"~{letter}{receiver}{key}")
            lines.extend(region_lines(keys, key, labelled=not key))
    return "\r\n".join(lines) + "\r\n"


def svg(layout):
    scale = 0.6
    size = int(1024 * scale)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{size + 40}" height="{size + 70}" '
           f'viewBox="-20 -50 {size + 40} {size + 70}" font-family="sans-serif">',
           f'<text x="0" y="-28" font-size="16">Scribo virtual keys, layout '
           f'"{layout["letter"].strip() or "blank"}": {layout["name"]}</text>',
           f'<rect x="0" y="0" width="{size}" height="{size}" fill="white" stroke="black" stroke-width="2"/>']
    fl, ft, fr, fb = (v * scale for v in layout["field"])
    out.append(f'<rect x="{fl:.1f}" y="{ft:.1f}" width="{fr - fl:.1f}" height="{fb - ft:.1f}" fill="#eef4ff" '
               f'stroke="#99aacc" stroke-dasharray="6 4"/>')
    out.append(f'<text x="{(fl + fr) / 2:.1f}" y="{(ft + fb) / 2:.1f}" font-size="22" fill="#8899bb" '
               f'text-anchor="middle">书写区</text>')
    for label, code, (l, t, r, b) in layout["keys"]:
        x, y, w, h = l * scale, t * scale, (r - l) * scale, (b - t) * scale
        out.append(f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" rx="4" '
                   f'fill="#f4f4f4" stroke="#333"/>')
        font = 13 if len(label) > 2 else 16
        out.append(f'<text x="{x + w / 2:.1f}" y="{y + h / 2 + font / 3:.1f}" font-size="{font}" '
                   f'text-anchor="middle">{label}</text>')
    if layout["dots"]:
        for (dx, dy) in layout["dots"]:
            out.append(f'<circle cx="{dx * scale:.1f}" cy="{dy * scale:.1f}" r="5" fill="red"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    for layout in LAYOUTS:
        check(layout)
    (HERE / "Setting.dat").write_bytes(setting_dat().encode("gbk"))
    DOCS.mkdir(parents=True, exist_ok=True)
    for layout in LAYOUTS:
        name = layout["letter"].strip() or "blank"
        (DOCS / f"layout-{name}.svg").write_text(svg(layout), encoding="utf-8")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the generated levels' SVG art into assets/art/levels/<theme>/: the four tiles of each theme's
tileset (grass top, dirt, wall, one-way platform; 100 x 100, one tile per world unit), the sky and the
two scrolling background layers, and the Tiled tileset that names the tiles (tiles.tsj, an image
collection). Run it again after changing a colour or a shape here:
    tools/make-level-art.py [ASSETS_FOLDER]"""

import json
import os
import sys

# An option such as --help is no output folder: the usage is all it gets.
if len(sys.argv) > 1 and sys.argv[1].startswith("-"):
    sys.exit(__doc__)
ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
OUT = os.path.join(ASSETS, "art", "levels")

# Theme: top (surface, its shade), dirt (fill, dots), wall (block, joints), platform (plank, shade),
# sky (top, bottom), far layer (colour, highlight), near layer (main, shade, accent).
THEMES = {
    "pradera": dict(top=("#7CB342", "#558B2F"), dirt=("#8D6E63", "#A1887F"), wall=("#A1887F", "#6D4C41"),
                    plank=("#FFB74D", "#E65100"), sky=("#4FC3F7", "#B3E5FC"), far=("#9CCC65", "#C5E1A5"),
                    near=("#558B2F", "#33691E", "#6D4C41")),
    "desierto": dict(top=("#FFD54F", "#FFB300"), dirt=("#E08E45", "#F4B27A"), wall=("#D7A25F", "#A0672F"),
                     plank=("#8D6E63", "#5D4037"), sky=("#FF8A3D", "#FFE082"), far=("#FFE0B2", "#FFF3E0"),
                     near=("#7CB342", "#558B2F", "#FF6F91")),
    "nieve": dict(top=("#FFFFFF", "#B3E5FC"), dirt=("#90A4AE", "#B0BEC5"), wall=("#81D4FA", "#4FC3F7"),
                  plank=("#B3E5FC", "#4FC3F7"), sky=("#7E57C2", "#B39DDB"), far=("#ECEFF1", "#FFFFFF"),
                  near=("#2E7D32", "#1B5E20", "#FFFFFF")),
}
TILES = ["grass", "dirt", "wall", "platform"]


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f"{defs}{body}</svg>\n")


def write(rel, text):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def grass(t):
    top, shade = t["top"]
    dirt, dots = t["dirt"]
    b = f'  <rect x="0" y="0" width="100" height="100" fill="{dirt}"/>\n'
    b += f'  <rect x="0" y="0" width="100" height="30" fill="{top}"/>\n'
    b += f'  <path d="M0 30 C12 42 25 42 37 30 C50 42 62 42 75 30 C87 42 100 42 100 30 L100 24 L0 24 Z" fill="{shade}"/>\n'
    b += f'  <path d="M0 26 C12 38 25 38 37 26 C50 38 62 38 75 26 C87 38 100 38 100 26 L100 0 L0 0 Z" fill="{top}"/>\n'
    b += f'  <circle cx="30" cy="70" r="7" fill="{dots}"/>\n  <circle cx="75" cy="85" r="5" fill="{dots}"/>\n'
    return svg(100, 100, b)


def dirt(t):
    fill, dots = t["dirt"]
    b = f'  <rect x="0" y="0" width="100" height="100" fill="{fill}"/>\n'
    b += f'  <circle cx="25" cy="30" r="8" fill="{dots}"/>\n  <circle cx="70" cy="65" r="10" fill="{dots}"/>\n'
    b += f'  <circle cx="80" cy="20" r="4" fill="{dots}"/>\n'
    return svg(100, 100, b)


def wall(t):
    block, joint = t["wall"]
    b = f'  <rect x="0" y="0" width="100" height="100" fill="{joint}"/>\n'
    b += f'  <rect x="4" y="4" width="92" height="42" rx="8" fill="{block}"/>\n'
    b += f'  <rect x="-46" y="54" width="92" height="42" rx="8" fill="{block}"/>\n'
    b += f'  <rect x="54" y="54" width="92" height="42" rx="8" fill="{block}"/>\n'
    return svg(100, 100, b)


def platform(t):
    plank, shade = t["plank"]
    b = f'  <rect x="0" y="4" width="100" height="46" rx="10" fill="{shade}"/>\n'
    b += f'  <rect x="0" y="0" width="100" height="38" rx="10" fill="{plank}"/>\n'
    b += f'  <rect x="12" y="14" width="30" height="8" rx="4" fill="{shade}" opacity="0.5"/>\n'
    b += f'  <rect x="58" y="14" width="30" height="8" rx="4" fill="{shade}" opacity="0.5"/>\n'
    return svg(100, 100, b)


def sky(t):
    top, bottom = t["sky"]
    defs = ('  <defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>\n')
    b = '  <rect x="0" y="0" width="512" height="512" fill="url(#g)"/>\n'
    return svg(512, 512, b, defs)


# The far layer: 24 units wide and 8 high (2400 x 800), its two ends at the same height so tiles join.
def far(name, t):
    colour, light = t["far"]
    if name == "nieve":
        b = (f'  <path d="M0 800 L0 420 L300 160 L520 380 L800 90 L1120 420 L1400 220 L1700 470 L2000 150 '
             f'L2400 420 L2400 800 Z" fill="{colour}"/>\n')
        b += (f'  <path d="M300 160 L380 230 L330 250 L260 200 Z M800 90 L900 190 L820 210 L740 150 Z '
              f'M2000 150 L2090 240 L2010 255 L1930 210 Z" fill="{light}"/>\n')
    elif name == "desierto":
        b = (f'  <path d="M0 800 L0 460 C300 300 600 300 900 460 C1200 600 1500 260 1900 340 C2150 390 2300 430 '
             f'2400 460 L2400 800 Z" fill="{colour}"/>\n')
        b += f'  <path d="M400 380 C550 340 700 350 820 420" fill="none" stroke="{light}" stroke-width="18" stroke-linecap="round"/>\n'
        b += f'  <circle cx="1800" cy="160" r="90" fill="#FFF8E7"/>\n'
    else:
        b = (f'  <path d="M0 800 L0 480 C250 260 550 260 800 420 C1050 580 1300 240 1650 300 C1950 350 2200 420 '
             f'2400 480 L2400 800 Z" fill="{colour}"/>\n')
        b += f'  <path d="M300 360 C420 300 560 300 660 350" fill="none" stroke="{light}" stroke-width="18" stroke-linecap="round"/>\n'
        b += f'  <circle cx="1900" cy="150" r="80" fill="#FFD54F"/>\n'
    return svg(2400, 800, b)


# The near layer: 16 units wide and 5 high (1600 x 500), standing on its bottom edge; nothing runs
# along that edge, so a gap in the ground shows the sky under it and reads as a hole.
def near(name, t):
    main, shade, accent = t["near"]
    b = ""
    if name == "desierto":
        for x, h in ((200, 300), (900, 380), (1350, 260)):
            b += f'  <rect x="{x - 30}" y="{500 - h}" width="60" height="{h}" rx="30" fill="{main}"/>\n'
            b += f'  <path d="M{x - 30} {560 - h * 0.6:.0f} L{x - 80} {560 - h * 0.6:.0f} L{x - 80} {500 - h * 0.8:.0f}" fill="none" stroke="{main}" stroke-width="36" stroke-linecap="round" stroke-linejoin="round"/>\n'
            b += f'  <circle cx="{x}" cy="{512 - h}" r="14" fill="{accent}"/>\n'
    elif name == "nieve":
        for x, h in ((150, 360), (520, 280), (1000, 400), (1400, 300)):
            b += f'  <rect x="{x - 18}" y="{500 - h * 0.25:.0f}" width="36" height="{h * 0.25:.0f}" fill="#6D4C41"/>\n'
            b += f'  <path d="M{x} {500 - h} L{x + h * 0.35:.0f} {500 - h * 0.25:.0f} L{x - h * 0.35:.0f} {500 - h * 0.25:.0f} Z" fill="{main}"/>\n'
            b += f'  <path d="M{x} {500 - h} L{x + h * 0.12:.0f} {500 - h * 0.75:.0f} L{x - h * 0.12:.0f} {500 - h * 0.75:.0f} Z" fill="{accent}"/>\n'
    else:
        for x, h in ((180, 340), (700, 260), (1200, 380)):
            b += f'  <rect x="{x - 20}" y="{500 - h * 0.45:.0f}" width="40" height="{h * 0.45:.0f}" fill="{accent}"/>\n'
            b += f'  <circle cx="{x}" cy="{500 - h * 0.7:.0f}" r="{h * 0.3:.0f}" fill="{main}"/>\n'
            b += f'  <circle cx="{x - h * 0.12:.0f}" cy="{500 - h * 0.78:.0f}" r="{h * 0.1:.0f}" fill="{shade}" opacity="0.4"/>\n'
    return svg(1600, 500, b)


def tileset(name):
    # An image collection: Tiled shows each tile's own picture; the tile ids are the game's (0 grass,
    # 1 dirt, 2 wall, 3 one-way platform).
    tiles = [{"id": i, "image": f"../art/levels/{name}/{tile}.svg", "imagewidth": 100, "imageheight": 100}
             for i, tile in enumerate(TILES)]
    return {"type": "tileset", "version": "1.8", "name": name, "tilewidth": 100, "tileheight": 100,
            "tilecount": len(TILES), "columns": 0, "margin": 0, "spacing": 0,
            "grid": {"orientation": "orthogonal", "width": 1, "height": 1}, "tiles": tiles}


for theme, t in THEMES.items():
    write(f"{theme}/grass.svg", grass(t))
    write(f"{theme}/dirt.svg", dirt(t))
    write(f"{theme}/wall.svg", wall(t))
    write(f"{theme}/platform.svg", platform(t))
    write(f"{theme}/sky.svg", sky(t))
    write(f"{theme}/far.svg", far(theme, t))
    write(f"{theme}/near.svg", near(theme, t))
    path = os.path.join(ASSETS, "levels", f"{theme}.tsj")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(tileset(theme), f, indent=1)
        f.write("\n")

#!/usr/bin/env python3
"""Writes the world map's SVG art into assets/art/worldmap/: the three map pictures, the road's
stepping stones, the capsules in their four looks with the marks of their states, the three bosses' heads, the speech bubble, its
pressed buttons and the twinkling star. Run it again after changing a colour or a shape here:
    tools/make-worldmap-art.py [OUTPUT_FOLDER]
Map pictures are 1920 x 1080 (100 pixels a world unit); the roads and capsules are drawn on top by
the scene, from assets/worldmap/maps.json."""

import os
import random
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "art", "worldmap")
INK = "#2B2D42"


def svg(w, h, body, defs=""):
    head = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
    if defs:
        head += f"  <defs>\n{defs}  </defs>\n"
    return head + body + "</svg>\n"


def write(name, text):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        f.write(text)


def gradient(top, bottom):
    return (f'    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">\n'
            f'      <stop offset="0" stop-color="{top}"/>\n      <stop offset="1" stop-color="{bottom}"/>\n'
            f'    </linearGradient>\n')


def cloud(x, y, s):
    return (f'  <g fill="#FFFFFF" opacity="0.9"><ellipse cx="{x}" cy="{y}" rx="{90*s:.0f}" ry="{34*s:.0f}"/>'
            f'<ellipse cx="{x+60*s:.0f}" cy="{y-22*s:.0f}" rx="{60*s:.0f}" ry="{40*s:.0f}"/></g>\n')


def tree(x, y, s, crown="#43A047", light="#66BB6A"):
    return (f'  <rect x="{x-10*s:.0f}" y="{y-40*s:.0f}" width="{20*s:.0f}" height="{44*s:.0f}" rx="6" fill="#795548"/>\n'
            f'  <circle cx="{x}" cy="{y-70*s:.0f}" r="{48*s:.0f}" fill="{crown}"/>\n'
            f'  <circle cx="{x-14*s:.0f}" cy="{y-84*s:.0f}" r="{20*s:.0f}" fill="{light}"/>\n')


def pine(x, y, s, snow=True):
    b = f'  <rect x="{x-9*s:.0f}" y="{y-24*s:.0f}" width="{18*s:.0f}" height="{26*s:.0f}" fill="#6D4C41"/>\n'
    for i, (w, top) in enumerate([(62, 110), (50, 150), (36, 185)]):
        yb = y - 20 * s - i * 38 * s
        b += (f'  <path d="M{x-w*s:.0f} {yb:.0f} L{x} {y-top*s-10*s:.0f} L{x+w*s:.0f} {yb:.0f} Z" fill="#2E7D32"/>\n')
        if snow:
            b += (f'  <path d="M{x-w*0.45*s:.0f} {yb-(top-10-i*0)*s*0.35:.0f} L{x} {y-top*s-10*s:.0f} '
                  f'L{x+w*0.45*s:.0f} {yb-(top-10)*s*0.35:.0f} Z" fill="#FFFFFF"/>\n')
    return b


def flower(x, y, colour):
    return (f'  <circle cx="{x}" cy="{y}" r="9" fill="{colour}"/><circle cx="{x}" cy="{y}" r="4" fill="#FFE082"/>\n')


def cactus(x, y, s):
    g = "#43A047"
    return (f'  <rect x="{x-16*s:.0f}" y="{y-120*s:.0f}" width="{32*s:.0f}" height="{120*s:.0f}" rx="{16*s:.0f}" fill="{g}"/>\n'
            f'  <rect x="{x-50*s:.0f}" y="{y-90*s:.0f}" width="{22*s:.0f}" height="{50*s:.0f}" rx="{11*s:.0f}" fill="{g}"/>\n'
            f'  <rect x="{x-50*s:.0f}" y="{y-52*s:.0f}" width="{40*s:.0f}" height="{18*s:.0f}" rx="{9*s:.0f}" fill="{g}"/>\n'
            f'  <rect x="{x+28*s:.0f}" y="{y-100*s:.0f}" width="{22*s:.0f}" height="{45*s:.0f}" rx="{11*s:.0f}" fill="{g}"/>\n'
            f'  <rect x="{x+10*s:.0f}" y="{y-66*s:.0f}" width="{40*s:.0f}" height="{18*s:.0f}" rx="{9*s:.0f}" fill="{g}"/>\n')


def map_meadow():
    rnd = random.Random(1)
    b = '  <rect width="1920" height="1080" fill="url(#sky)"/>\n'
    b += cloud(300, 110, 1.0) + cloud(1500, 90, 1.2) + cloud(980, 150, 0.8)
    b += '  <path d="M0 300 C 300 200 600 220 900 290 C 1200 360 1500 220 1920 260 L 1920 1080 L 0 1080 Z" fill="#9CCC65"/>\n'
    b += '  <path d="M0 420 C 420 350 860 380 1280 430 C 1560 460 1760 400 1920 390 L 1920 1080 L 0 1080 Z" fill="#8BC34A"/>\n'
    b += '  <path d="M0 640 C 500 580 1000 600 1500 660 C 1700 690 1820 660 1920 650 L 1920 1080 L 0 1080 Z" fill="#7CB342"/>\n'
    b += '  <ellipse cx="1560" cy="820" rx="170" ry="70" fill="#4FC3F7"/><ellipse cx="1530" cy="805" rx="90" ry="26" fill="#B3E5FC"/>\n'
    for x, y, s in [(120, 360, 0.9), (1820, 330, 1.0), (240, 980, 1.1), (1760, 1020, 1.2), (980, 320, 0.7), (60, 700, 1.0), (1880, 640, 0.9)]:
        b += tree(x, y, s)
    for _ in range(26):
        b += flower(rnd.randint(40, 1880), rnd.randint(460, 1060), rnd.choice(["#FF6F91", "#FFFFFF", "#FFD54F"]))
    return svg(1920, 1080, b, gradient("#4FC3F7", "#B3E5FC"))


def map_desert():
    rnd = random.Random(2)
    b = '  <rect width="1920" height="1080" fill="url(#sky)"/>\n'
    b += '  <circle cx="1660" cy="120" r="80" fill="#FFE082"/><circle cx="1660" cy="120" r="60" fill="#FFD54F"/>\n'
    b += '  <path d="M0 300 C 260 220 520 220 780 300 C 1040 380 1300 230 1920 280 L 1920 1080 L 0 1080 Z" fill="#FFE0A3"/>\n'
    b += '  <path d="M0 450 C 380 380 760 400 1140 460 C 1480 510 1720 430 1920 430 L 1920 1080 L 0 1080 Z" fill="#FFCC80"/>\n'
    b += '  <path d="M0 700 C 460 630 920 650 1380 720 C 1620 750 1800 700 1920 690 L 1920 1080 L 0 1080 Z" fill="#FFB74D"/>\n'
    b += '  <path d="M820 260 L 900 150 L 980 260 Z" fill="#FFB74D"/><path d="M940 260 L 1040 120 L 1140 260 Z" fill="#FFA726"/>\n'
    b += '  <ellipse cx="1640" cy="860" rx="150" ry="60" fill="#4DD0E1"/><ellipse cx="1620" cy="848" rx="80" ry="20" fill="#B2EBF2"/>\n'
    for x, y, s in [(150, 420, 0.8), (1800, 400, 0.9), (300, 1020, 1.0), (1840, 1040, 1.1), (60, 760, 0.8)]:
        b += cactus(x, y, s)
    for _ in range(14):
        x, y = rnd.randint(40, 1880), rnd.randint(480, 1060)
        b += f'  <ellipse cx="{x}" cy="{y}" rx="{rnd.randint(14, 26)}" ry="{rnd.randint(9, 14)}" fill="#D7A86E"/>\n'
    return svg(1920, 1080, b, gradient("#FFB74D", "#FFE0B2"))


def map_snow():
    rnd = random.Random(3)
    b = '  <rect width="1920" height="1080" fill="url(#sky)"/>\n'
    b += '  <path d="M0 300 L 220 140 L 420 290 L 640 110 L 900 300 L 1140 150 L 1380 300 L 1620 120 L 1920 300 L 1920 1080 L 0 1080 Z" fill="#B39DDB"/>\n'
    for x in (220, 640, 1140, 1620):
        b += f'  <path d="M{x-70} {190 if x != 640 else 170} L {x} {150 if x != 640 else 110} L {x+70} {190 if x != 640 else 170} Z" fill="#FFFFFF"/>\n'
    b += '  <path d="M0 380 C 420 320 860 350 1280 400 C 1560 430 1760 380 1920 370 L 1920 1080 L 0 1080 Z" fill="#E3F2FD"/>\n'
    b += '  <path d="M0 650 C 500 590 1000 610 1500 670 C 1700 700 1820 670 1920 660 L 1920 1080 L 0 1080 Z" fill="#FFFFFF"/>\n'
    b += '  <ellipse cx="1580" cy="840" rx="170" ry="66" fill="#81D4FA"/><ellipse cx="1550" cy="826" rx="100" ry="22" fill="#E1F5FE"/>\n'
    for x, y, s in [(110, 420, 0.9), (1830, 400, 1.0), (230, 1030, 1.1), (1780, 1050, 1.2), (60, 740, 1.0), (1890, 700, 0.9)]:
        b += pine(x, y, s)
    for _ in range(20):
        x, y = rnd.randint(40, 1880), rnd.randint(420, 1060)
        b += f'  <circle cx="{x}" cy="{y}" r="{rnd.randint(4, 8)}" fill="#BBDEFB"/>\n'
    return svg(1920, 1080, b, gradient("#7E57C2", "#B3E5FC"))


def road_dot():
    return svg(44, 30, '  <ellipse cx="22" cy="17" rx="20" ry="12" fill="#A1887F"/>\n'
                       '  <ellipse cx="22" cy="13" rx="20" ry="12" fill="#FFF3D6"/>\n')


# Capsules: 160 x 180, a round pod on a small base; the pod's centre is at (80, 80).
def pod(main, shade, inner, extra=""):
    return svg(160, 180,
               '  <ellipse cx="80" cy="166" rx="58" ry="12" fill="#000000" opacity="0.18"/>\n'
               f'  <rect x="44" y="128" width="72" height="36" rx="14" fill="{shade}"/>\n'
               f'  <circle cx="80" cy="84" r="72" fill="{shade}"/>\n'
               f'  <circle cx="80" cy="78" r="72" fill="{main}"/>\n'
               f'  <circle cx="80" cy="78" r="52" fill="{inner}"/>\n'
               f'  <ellipse cx="52" cy="34" rx="22" ry="12" fill="#FFFFFF" opacity="0.45"/>\n' + extra)


def capsule_current():
    return pod("#FF8A3D", "#C43E00", "#FFF8E7",
               '  <circle cx="80" cy="78" r="52" fill="none" stroke="#FFD54F" stroke-width="8"/>\n')


def capsule_completed():
    return pod("#66BB6A", "#2E7D32", "#81C784")


def capsule_locked():
    return pod("#BDBDBD", "#616161", "#9E9E9E")


# The marks of a capsule's state, drawn over its pod by the scene. They share the pod's 160 x 180
# canvas, so they sit where the pod is whatever its tilt and size; the colours alone never tell the
# states apart.
def icon_check():
    star = "M80 14 L91 38 L117 40 L97 57 L103 82 L80 69 L57 82 L63 57 L43 40 L69 38 Z"
    return svg(160, 180,
               '  <path d="M52 84 L72 104 L110 60" fill="none" stroke="#FFFFFF" stroke-width="16" '
               'stroke-linecap="round" stroke-linejoin="round"/>\n'
               f'  <path d="{star}" fill="#FFD54F" transform="translate(44 -10) scale(0.45)"/>\n')


def icon_lock():
    return svg(160, 180,
               '  <path d="M60 74 L60 60 C 60 34 100 34 100 60 L100 74" fill="none" stroke="#FFFFFF" stroke-width="12"/>\n'
               '  <rect x="48" y="70" width="64" height="48" rx="12" fill="#FFFFFF"/>\n'
               '  <circle cx="80" cy="90" r="8" fill="#616161"/><rect x="76" y="92" width="8" height="16" rx="3" fill="#616161"/>\n')


def icon_lock_badge():
    # The boss's pod keeps its face; a grey padlock badge on its lower right says it is still ahead.
    return svg(160, 180,
               '  <circle cx="126" cy="126" r="32" fill="#616161"/>\n'
               '  <circle cx="126" cy="122" r="32" fill="#9E9E9E" stroke="#FFFFFF" stroke-width="5"/>\n'
               '  <path d="M114 118 L114 110 C 114 96 138 96 138 110 L138 118" fill="none" stroke="#FFFFFF" stroke-width="7"/>\n'
               '  <rect x="107" y="115" width="38" height="28" rx="7" fill="#FFFFFF"/>\n'
               '  <circle cx="126" cy="127" r="5" fill="#616161"/><rect x="124" y="128" width="4" height="9" rx="2" fill="#616161"/>\n')


def current_arrow():
    # Bounces over the capsule to play: "here", for a child who does not read the number yet.
    arrow = "M28 6 L68 6 C 72 6 74 8 74 12 L74 40 L90 40 C 96 40 98 46 94 50 L54 92 C 50 96 46 96 42 92 L2 50 C -2 46 0 40 6 40 L22 40 L22 12 C 22 8 24 6 28 6 Z"
    return svg(96, 104,
               f'  <path d="{arrow}" fill="#C43E00" transform="translate(0 8)"/>\n'
               f'  <path d="{arrow}" fill="#FFD54F" stroke="#FFFFFF" stroke-width="5"/>\n')


# The bosses: friendly monster faces on a 200 x 200 canvas, centre (100, 104).
BOSSES = {
    "vivired": ("#7E57C2", "#4527A0", "#B39DDB"),
    "rodiri": ("#E53935", "#B71C1C", "#FF8A80"),
    "zorariz": ("#26A69A", "#00695C", "#80CBC4"),
}


def boss_face(name):
    main, shade, light = BOSSES[name]
    b = ""
    if name == "vivired":  # little horns and a wide grin
        b += f'  <path d="M48 56 L36 8 L78 40 Z" fill="{shade}"/><path d="M152 56 L164 8 L122 40 Z" fill="{shade}"/>\n'
    elif name == "rodiri":  # spikes on top
        b += "".join(f'  <path d="M{x-18} 44 L{x} 4 L{x+18} 44 Z" fill="{shade}"/>\n' for x in (60, 100, 140))
    else:  # pointed fox ears
        b += (f'  <path d="M34 70 L40 4 L92 40 Z" fill="{shade}"/><path d="M166 70 L160 4 L108 40 Z" fill="{shade}"/>\n'
              f'  <path d="M46 56 L48 24 L76 42 Z" fill="{light}"/><path d="M154 56 L152 24 L124 42 Z" fill="{light}"/>\n')
    b += f'  <circle cx="100" cy="110" r="84" fill="{shade}"/>\n  <circle cx="100" cy="104" r="84" fill="{main}"/>\n'
    b += f'  <ellipse cx="100" cy="150" rx="50" ry="26" fill="{light}"/>\n'
    if name == "rodiri":  # one big eye
        b += '  <circle cx="100" cy="90" r="34" fill="#FFFFFF"/><circle cx="106" cy="94" r="16" fill="#2B2D42"/>\n'
        b += '  <circle cx="112" cy="86" r="6" fill="#FFFFFF"/>\n'
    else:
        for x in (68, 132):
            b += f'  <circle cx="{x}" cy="92" r="24" fill="#FFFFFF"/><circle cx="{x+4}" cy="96" r="11" fill="#2B2D42"/>\n'
            b += f'  <circle cx="{x+8}" cy="90" r="4" fill="#FFFFFF"/>\n'
        b += f'  <path d="M44 66 L88 78" stroke="{shade}" stroke-width="10" stroke-linecap="round"/>\n'
        b += f'  <path d="M156 66 L112 78" stroke="{shade}" stroke-width="10" stroke-linecap="round"/>\n'
    b += '  <path d="M66 140 C 80 164 120 164 134 140 Z" fill="#2B2D42"/>\n'
    b += '  <path d="M78 142 L84 154 L90 143 Z" fill="#FFFFFF"/><path d="M110 143 L116 154 L122 142 Z" fill="#FFFFFF"/>\n'
    return b


def head(name):
    return svg(200, 200, boss_face(name))


def capsule_boss(name):
    main, shade, _ = BOSSES[name]
    face = boss_face(name)
    return svg(160, 180,
               '  <ellipse cx="80" cy="166" rx="58" ry="12" fill="#000000" opacity="0.18"/>\n'
               f'  <rect x="44" y="128" width="72" height="36" rx="14" fill="{shade}"/>\n'
               f'  <circle cx="80" cy="84" r="72" fill="#FFD54F"/>\n  <circle cx="80" cy="78" r="72" fill="#FFE082"/>\n'
               f'  <g transform="translate(14 10) scale(0.66)">\n{face}  </g>\n')


def globe():
    # A speech bubble: orange frame with a top band for the title, cream inside, a tail at the bottom.
    return svg(1100, 660,
               '  <path d="M180 600 L150 655 L260 600 Z" fill="#C43E00"/>\n'
               '  <rect x="10" y="26" width="1080" height="580" rx="80" fill="#C43E00"/>\n'
               '  <path d="M170 590 L140 645 L250 590 Z" fill="#FF8A3D"/>\n'
               '  <rect x="10" y="10" width="1080" height="580" rx="80" fill="#FF8A3D"/>\n'
               '  <rect x="40" y="120" width="1020" height="440" rx="56" fill="#FFF8E7"/>\n')


def pressed(main, light):
    # The wide button sunk onto its lip: what the finger holds down.
    return svg(480, 150,
               f'  <rect x="6" y="18" width="468" height="126" rx="60" fill="{main}"/>\n'
               f'  <rect x="26" y="30" width="428" height="46" rx="23" fill="{light}"/>\n')


def star():
    return svg(64, 64, '  <path d="M32 2 C 35 24 40 29 62 32 C 40 35 35 40 32 62 C 29 40 24 35 2 32 C 24 29 29 24 32 2 Z" '
                       'fill="#FFF59D"/>\n  <circle cx="32" cy="32" r="7" fill="#FFFFFF"/>\n')


def star_area():
    # An empty band that only gives the star field its size: 16 x 1.1 units at 100 pixels a unit.
    return svg(1600, 110, '  <rect width="1600" height="110" fill="#FFFFFF" opacity="0"/>\n')


def main():
    write("map_0.svg", map_meadow())
    write("map_1.svg", map_desert())
    write("map_2.svg", map_snow())
    write("road_dot.svg", road_dot())
    write("capsule_current.svg", capsule_current())
    write("capsule_completed.svg", capsule_completed())
    write("capsule_locked.svg", capsule_locked())
    write("icon_check.svg", icon_check())
    write("icon_lock.svg", icon_lock())
    write("icon_lock_badge.svg", icon_lock_badge())
    write("current_arrow.svg", current_arrow())
    for name in BOSSES:
        write(f"capsule_boss_{name}.svg", capsule_boss(name))
        write(f"head_{name}.svg", head(name))
    write("globe.svg", globe())
    write("button_yes_pressed.svg", pressed("#4CAF50", "#66BB6A"))
    write("button_no_pressed.svg", pressed("#F06292", "#FF6F91"))
    write("star.svg", star())
    write("star_area.svg", star_area())


if __name__ == "__main__":
    main()

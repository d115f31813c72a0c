#!/usr/bin/env python3
"""Writes the platformer's SVG art into assets/art/play/ (the avatar's parts, the level's props,
the controls and the power bar). Run it again after changing a colour or a shape here:
    tools/make-play-art.py [OUTPUT_FOLDER]
The ids of hair styles and armour skins are the shop's item ids (docs/art.md)."""

import os
import sys

# An option such as --help is no output folder: the usage is all it gets.
if len(sys.argv) > 1 and sys.argv[1].startswith("-"):
    sys.exit(__doc__)
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "art", "play")
INK = "#2B2D42"

# Skin tones: id -> (skin, shade).
TONES = [("#FFE0BD", "#F2C49B"), ("#F1C27D", "#DDA85F"), ("#C68642", "#A86B2D"), ("#8D5524", "#6E3F18")]
# Hair styles: id -> (name, colour, shade).
HAIRS = [
    ("Corto", "#6D4C41", "#4E342E"),
    ("Puntas", "#FFCA28", "#F9A825"),
    ("Coleta", "#212121", "#000000"),
    ("Rizos", "#D84315", "#A93200"),
    ("Trenzas", "#8D6E63", "#5D4037"),
    ("Cresta", "#AB47BC", "#7B1FA2"),
]
# Armour skins: id -> (name, main, shade, trim, boots).
SKINS = [
    ("Aventurero", "#66BB6A", "#2E7D32", "#FFD54F", "#6D4C41"),
    ("Caballero", "#B0BEC5", "#607D8B", "#FFD54F", "#546E7A"),
    ("Ninja", "#5E35B1", "#311B92", "#FF6F91", "#212121"),
    ("Astronauta", "#ECEFF1", "#90A4AE", "#4FC3F7", "#78909C"),
    ("Pirata", "#E53935", "#B71C1C", "#FFF8E7", "#3E2723"),
    ("Dragón", "#FF8A3D", "#E65100", "#FFE082", "#C43E00"),
]
GENDERS = ["m", "f"]


def svg(w, h, body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}</svg>\n'


def write(rel, text):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


# The head, its face and its hair share one 140 x 140 canvas; the neck is at (70, 122).
def head(tone, g):
    skin, shade = TONES[tone]
    body = f'  <rect x="60" y="100" width="20" height="24" rx="8" fill="{shade}"/>\n'
    body += f'  <circle cx="68" cy="70" r="50" fill="{skin}"/>\n'
    body += f'  <circle cx="48" cy="74" r="11" fill="{shade}"/>\n'
    body += f'  <circle cx="48" cy="74" r="6" fill="{skin}"/>\n'
    return svg(140, 140, body)


# Faces: 0 happy, 1 tired, 2 hurt, 3 eyes shut (faint, death), 4 cheering.
def face(g, i):
    b = ""
    lash = g == 1
    if i in (0, 4):
        for x in (84, 104):
            b += f'  <ellipse cx="{x}" cy="66" rx="6" ry="8" fill="{INK}"/>\n'
            b += f'  <circle cx="{x + 2}" cy="63" r="2.5" fill="#FFFFFF"/>\n'
    elif i == 1:
        for x in (84, 104):
            b += f'  <path d="M{x - 7} 66 Q{x} 61 {x + 7} 66" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>\n'
    elif i == 2:
        for x in (84, 104):
            b += f'  <path d="M{x - 6} 60 L{x + 6} 72 M{x + 6} 60 L{x - 6} 72" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>\n'
    else:
        for x in (84, 104):
            b += f'  <path d="M{x - 7} 66 Q{x} 72 {x + 7} 66" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>\n'
    if lash and i in (0, 4):
        for x in (84, 104):
            b += f'  <path d="M{x + 4} 58 L{x + 9} 53" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>\n'
    b += '  <circle cx="106" cy="84" r="7" fill="#FF8A80" opacity="0.6"/>\n'
    if i == 0:
        b += f'  <path d="M88 88 Q96 97 106 88" fill="none" stroke="#AD1457" stroke-width="4" stroke-linecap="round"/>\n'
    elif i == 1:
        b += f'  <ellipse cx="97" cy="92" rx="6" ry="4" fill="#AD1457"/>\n'
    elif i == 2:
        b += f'  <path d="M88 94 Q97 86 106 94" fill="none" stroke="#AD1457" stroke-width="4" stroke-linecap="round"/>\n'
    elif i == 3:
        b += f'  <path d="M90 92 L104 92" stroke="#AD1457" stroke-width="4" stroke-linecap="round"/>\n'
    else:
        b += f'  <path d="M86 86 Q96 104 108 86 Z" fill="#AD1457"/>\n'
    return svg(140, 140, b)


def hair(h, g):
    _, c, s = HAIRS[h]
    b = ""
    # A cap over the top and back of the head shared by every style.
    cap = f'  <path d="M18 72 C16 30 44 14 70 14 C98 14 118 28 118 52 C100 44 82 42 64 44 C50 46 40 56 36 76 C30 80 22 80 18 72 Z" fill="{c}"/>\n'
    if h == 0:
        b += cap
        b += f'  <path d="M96 26 C108 30 116 40 118 52 C108 46 100 44 92 44 Z" fill="{s}"/>\n'
    elif h == 1:
        b += cap
        for x, y in ((30, 10), (52, 0), (76, 2), (98, 12)):
            b += f'  <path d="M{x - 12} 34 L{x} {y} L{x + 14} 32 Z" fill="{c}"/>\n'
    elif h == 2:
        b += cap
        b += f'  <path d="M26 40 C4 44 0 70 8 96 C14 80 20 64 34 56 Z" fill="{c}"/>\n'
        b += f'  <circle cx="26" cy="42" r="7" fill="#FF6F91"/>\n'
    elif h == 3:
        for x, y, r in ((30, 44, 16), (44, 26, 18), (66, 18, 18), (88, 20, 17), (108, 34, 14), (24, 66, 14), (36, 80, 10)):
            b += f'  <circle cx="{x}" cy="{y}" r="{r}" fill="{c}"/>\n'
        b += f'  <circle cx="56" cy="22" r="6" fill="{s}"/>\n'
    elif h == 4:
        b += cap
        b += f'  <path d="M22 64 C18 84 22 104 28 120 C34 104 36 86 34 66 Z" fill="{c}"/>\n'
        for y in (80, 96, 110):
            b += f'  <circle cx="28" cy="{y}" r="6" fill="{s}"/>\n'
    else:
        b += f'  <path d="M20 72 C18 50 30 40 44 38 C60 36 90 38 110 46 C96 52 80 50 64 52 C50 54 40 62 36 78 C30 82 22 80 20 72 Z" fill="{s}"/>\n'
        b += f'  <path d="M30 40 C34 16 54 0 80 2 C96 4 108 16 112 34 C90 28 60 30 30 40 Z" fill="{c}"/>\n'
    if g == 1 and h not in (2, 4):
        # Longer hair down the back for the girl's version of every loose style.
        b += f'  <path d="M20 64 C12 86 14 108 24 122 C34 116 40 100 38 78 Z" fill="{c}"/>\n'
    if g == 1:
        b += f'  <path d="M92 10 C98 2 110 4 110 12 C104 16 98 16 92 10 Z" fill="#FF6F91"/>\n'
    return svg(140, 140, b)


# The torso: 90 x 80, the neck at (45, 4), the hips at (45, 72).
def torso(s, g):
    _, main, shade, trim, _ = SKINS[s]
    b = f'  <rect x="17" y="6" width="56" height="66" rx="22" fill="{shade}"/>\n'
    b += f'  <rect x="19" y="4" width="52" height="62" rx="20" fill="{main}"/>\n'
    if g == 1:
        b += f'  <path d="M14 74 C18 54 30 50 45 50 C60 50 72 54 76 74 Z" fill="{main}"/>\n'
        b += f'  <path d="M14 74 L76 74 L74 68 L16 68 Z" fill="{trim}"/>\n'
    b += f'  <rect x="19" y="44" width="52" height="9" fill="{trim}"/>\n'
    if s == 1:
        b += f'  <path d="M45 10 L58 22 L45 40 L32 22 Z" fill="{trim}"/>\n'
    elif s == 2:
        b += f'  <path d="M22 12 L68 40" stroke="{trim}" stroke-width="6" stroke-linecap="round"/>\n'
    elif s == 3:
        b += f'  <circle cx="45" cy="26" r="10" fill="{trim}"/>\n'
    elif s == 4:
        for y in (14, 26, 38):
            b += f'  <rect x="21" y="{y}" width="48" height="5" fill="{trim}"/>\n'
    elif s == 5:
        for x, y in ((34, 20), (52, 20), (43, 32)):
            b += f'  <circle cx="{x}" cy="{y}" r="6" fill="{trim}"/>\n'
        b += f'  <path d="M20 14 L6 2 L14 22 Z" fill="{shade}"/>\n'
    else:
        b += f'  <circle cx="45" cy="24" r="7" fill="{trim}"/>\n'
    return svg(90, 80, b)


# A leg: 34 x 56, the hip at (17, 4), the boot's sole at the bottom.
def leg(s):
    _, main, shade, _, boots = SKINS[s]
    b = f'  <rect x="8" y="2" width="18" height="40" rx="9" fill="{shade}"/>\n'
    b += f'  <path d="M6 38 L26 38 C32 38 34 44 34 52 L34 54 L6 54 Z" fill="{boots}"/>\n'
    return svg(34, 56, b)


# An arm: 26 x 52, the shoulder at (13, 5), a round hand at the end.
def arm(tone):
    skin, shade = TONES[tone]
    b = f'  <rect x="6" y="2" width="14" height="40" rx="7" fill="{shade}"/>\n'
    b += f'  <circle cx="13" cy="42" r="9" fill="{skin}"/>\n'
    return svg(26, 52, b)


# The special-attack projectile of each armour skin: 120 x 80, flying right.
def projectile(s):
    _, main, shade, trim, _ = SKINS[s]
    b = f'  <path d="M4 40 C24 22 52 20 70 26 L70 54 C52 60 24 58 4 40 Z" fill="{trim}" opacity="0.7"/>\n'
    b += f'  <circle cx="82" cy="40" r="30" fill="{shade}"/>\n'
    b += f'  <circle cx="82" cy="40" r="24" fill="{main}"/>\n'
    b += f'  <path d="M82 22 L87 35 L100 36 L90 44 L94 58 L82 50 L70 58 L74 44 L64 36 L77 35 Z" fill="{trim}"/>\n'
    return svg(120, 80, b)


def props():
    write("coin.svg", svg(100, 100,
        '  <circle cx="50" cy="54" r="42" fill="#E6A100"/>\n  <circle cx="50" cy="48" r="42" fill="#FFD54F"/>\n'
        '  <circle cx="50" cy="48" r="30" fill="#FFE082"/>\n  <rect x="44" y="30" width="12" height="36" rx="6" fill="#FFB300"/>\n'))
    chest = ('  <rect x="10" y="60" width="180" height="100" rx="16" fill="#8D4E24"/>\n'
             '  <rect x="10" y="60" width="180" height="16" fill="#6D3A19"/>\n'
             '  <rect x="86" y="60" width="28" height="100" fill="#FFD54F"/>\n')
    write("chest_closed.svg", svg(200, 170, chest +
        '  <path d="M10 66 C10 20 50 10 100 10 C150 10 190 20 190 66 Z" fill="#A0522D"/>\n'
        '  <rect x="86" y="12" width="28" height="54" fill="#FFD54F"/>\n  <circle cx="100" cy="70" r="14" fill="#E65100"/>\n'))
    write("chest_open.svg", svg(200, 170,
        '  <path d="M20 58 C20 20 50 0 100 0 C150 0 180 20 180 58 Z" fill="#6D3A19"/>\n'
        '  <circle cx="70" cy="54" r="20" fill="#FFD54F"/>\n  <circle cx="104" cy="46" r="22" fill="#FFE082"/>\n'
        '  <circle cx="136" cy="56" r="18" fill="#FFD54F"/>\n  <path d="M100 26 L106 40 L120 40 L108 48 L112 62 L100 54 L88 62 L92 48 L80 40 L94 40 Z" fill="#7E57C2"/>\n'
        + chest))
    write("puddle.svg", svg(300, 60,
        '  <ellipse cx="150" cy="34" rx="146" ry="24" fill="#6D4C41"/>\n  <ellipse cx="150" cy="30" rx="134" ry="18" fill="#8D6E63"/>\n'
        '  <ellipse cx="110" cy="26" rx="30" ry="6" fill="#A1887F"/>\n  <circle cx="200" cy="28" r="6" fill="#A1887F"/>\n'))
    bush_colors = [("#7CB342", "#558B2F", "#FF6F91"), ("#26A69A", "#00796B", "#FFD54F"), ("#9CCC65", "#689F38", "#7E57C2")]
    for i, (c, s, f) in enumerate(bush_colors):
        write(f"bush_{i}.svg", svg(240, 140,
            f'  <circle cx="60" cy="90" r="50" fill="{s}"/>\n  <circle cx="180" cy="90" r="50" fill="{s}"/>\n'
            f'  <circle cx="120" cy="70" r="64" fill="{c}"/>\n  <rect x="10" y="90" width="220" height="50" rx="24" fill="{c}"/>\n'
            f'  <circle cx="90" cy="60" r="8" fill="{f}"/>\n  <circle cx="160" cy="96" r="8" fill="{f}"/>\n  <circle cx="50" cy="110" r="7" fill="{f}"/>\n'))
    write("ground.svg", svg(200, 200,
        '  <rect x="0" y="0" width="200" height="200" fill="#8D6E63"/>\n  <rect x="0" y="0" width="200" height="40" fill="#7CB342"/>\n'
        '  <rect x="0" y="32" width="200" height="10" fill="#558B2F"/>\n  <circle cx="50" cy="110" r="12" fill="#A1887F"/>\n'
        '  <circle cx="140" cy="150" r="16" fill="#A1887F"/>\n  <circle cx="160" cy="80" r="8" fill="#6D4C41"/>\n'))
    write("dirt.svg", svg(100, 100, '  <rect x="0" y="0" width="100" height="100" fill="#8D6E63"/>\n'
                                 '  <circle cx="30" cy="40" r="7" fill="#A1887F"/>\n  <circle cx="74" cy="70" r="9" fill="#A1887F"/>\n'))
    write("hill.svg", svg(400, 200, '  <path d="M0 200 C60 40 140 0 200 0 C260 0 340 40 400 200 Z" fill="#9CCC65"/>\n'
                                    '  <path d="M60 120 C90 80 120 70 150 80" fill="none" stroke="#C5E1A5" stroke-width="10" stroke-linecap="round"/>\n'))
    write("cloud.svg", svg(300, 150, '  <circle cx="90" cy="90" r="50" fill="#FFFFFF"/>\n  <circle cx="160" cy="66" r="62" fill="#FFFFFF"/>\n'
                                     '  <circle cx="222" cy="96" r="44" fill="#FFFFFF"/>\n  <rect x="60" y="96" width="200" height="44" rx="22" fill="#FFFFFF"/>\n'))
    write("wall.svg", svg(200, 200,
        '  <rect x="0" y="0" width="200" height="200" fill="#90A4AE"/>\n  <rect x="6" y="6" width="88" height="56" rx="10" fill="#B0BEC5"/>\n'
        '  <rect x="106" y="6" width="88" height="56" rx="10" fill="#B0BEC5"/>\n  <rect x="-40" y="72" width="88" height="56" rx="10" fill="#B0BEC5"/>\n'
        '  <rect x="56" y="72" width="88" height="56" rx="10" fill="#B0BEC5"/>\n  <rect x="152" y="72" width="88" height="56" rx="10" fill="#B0BEC5"/>\n'
        '  <rect x="6" y="138" width="88" height="56" rx="10" fill="#B0BEC5"/>\n  <rect x="106" y="138" width="88" height="56" rx="10" fill="#B0BEC5"/>\n'))
    write("float_platform.svg", svg(300, 60,
        '  <rect x="0" y="10" width="300" height="44" rx="22" fill="#8D6E63"/>\n  <rect x="0" y="4" width="300" height="24" rx="12" fill="#9CCC65"/>\n'
        '  <circle cx="60" cy="40" r="6" fill="#6D4C41"/>\n  <circle cx="220" cy="42" r="7" fill="#6D4C41"/>\n'))
    write("sign.svg", svg(160, 200,
        '  <rect x="70" y="80" width="20" height="120" rx="6" fill="#6D4C41"/>\n  <rect x="8" y="10" width="144" height="96" rx="20" fill="#A0522D"/>\n'
        '  <rect x="18" y="20" width="124" height="76" rx="14" fill="#FFE0B2"/>\n  <circle cx="80" cy="48" r="10" fill="#FF8A3D"/>\n'
        '  <rect x="72" y="62" width="16" height="24" rx="8" fill="#FF8A3D"/>\n'))
    write("moving_block.svg", svg(100, 100,
        '  <rect x="4" y="8" width="92" height="88" rx="20" fill="#C43E00"/>\n  <rect x="4" y="4" width="92" height="84" rx="20" fill="#FF8A3D"/>\n'
        '  <circle cx="34" cy="40" r="9" fill="#FFF8E7"/>\n  <circle cx="66" cy="40" r="9" fill="#FFF8E7"/>\n'))


def particles():
    write("dust.svg", svg(60, 60, '  <circle cx="30" cy="30" r="26" fill="#D7CCC8"/>\n  <circle cx="22" cy="22" r="9" fill="#EFEBE9"/>\n'))
    write("sweat.svg", svg(40, 60, '  <path d="M20 4 C30 22 36 32 36 40 C36 50 28 56 20 56 C12 56 4 50 4 40 C4 32 10 22 20 4 Z" fill="#4FC3F7"/>\n'
                                    '  <circle cx="14" cy="40" r="5" fill="#E1F5FE"/>\n'))
    write("hit_star.svg", svg(100, 100, '  <path d="M50 2 L62 36 L98 38 L70 60 L80 96 L50 74 L20 96 L30 60 L2 38 L38 36 Z" fill="#FFD54F"/>\n'
                                         '  <path d="M50 26 L56 42 L72 44 L60 54 L64 70 L50 62 L36 70 L40 54 L28 44 L44 42 Z" fill="#FFFFFF"/>\n'))
    write("hit_burst.svg", svg(100, 100, '  <circle cx="50" cy="50" r="30" fill="#FF6F91"/>\n  <circle cx="50" cy="50" r="18" fill="#FFFFFF"/>\n'
                                          '  <circle cx="12" cy="20" r="9" fill="#FF6F91"/>\n  <circle cx="88" cy="16" r="7" fill="#FF6F91"/>\n'
                                          '  <circle cx="86" cy="86" r="10" fill="#FF6F91"/>\n  <circle cx="14" cy="84" r="7" fill="#FF6F91"/>\n'))
    write("slash.svg", svg(120, 160, '  <path d="M10 10 C90 30 116 80 96 150 C92 100 64 60 10 10 Z" fill="#FFFFFF" opacity="0.9"/>\n'
                                     '  <path d="M22 30 C78 50 96 86 90 126 C84 92 62 64 22 30 Z" fill="#FFE082"/>\n'))
    write("sparkle.svg", svg(60, 60, '  <path d="M30 2 L36 24 L58 30 L36 36 L30 58 L24 36 L2 30 L24 24 Z" fill="#FFE082"/>\n'))


def controls():
    write("icon_jump.svg", svg(100, 100, '  <path d="M50 10 L86 52 L64 52 L64 88 L36 88 L36 52 L14 52 Z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="6" stroke-linejoin="round"/>\n'))
    write("icon_attack.svg", svg(100, 100, '  <path d="M20 80 L70 18 L84 16 L82 30 L20 92 Z" fill="#FFFFFF"/>\n'
                                           '  <path d="M14 66 L34 86" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round"/>\n'))
    write("icon_special.svg", svg(100, 100, '  <path d="M50 4 L62 36 L96 38 L70 60 L80 94 L50 74 L20 94 L30 60 L4 38 L38 36 Z" fill="#FFFFFF"/>\n'))
    write("button_special.svg", svg(200, 200, '  <circle cx="100" cy="106" r="92" fill="#4527A0"/>\n  <circle cx="100" cy="98" r="92" fill="#7E57C2"/>\n'
                                                '  <circle cx="100" cy="98" r="76" fill="#9575CD"/>\n'))
    write("special_ring.svg", svg(200, 200, '  <circle cx="100" cy="100" r="96" fill="#FFD54F"/>\n'))
    write("button_jump.svg", svg(200, 200, '  <circle cx="100" cy="106" r="92" fill="#2E7D32"/>\n  <circle cx="100" cy="98" r="92" fill="#66BB6A"/>\n'
                                             '  <circle cx="100" cy="98" r="76" fill="#81C784"/>\n'))
    write("button_attack.svg", svg(200, 200, '  <circle cx="100" cy="106" r="92" fill="#AD1457"/>\n  <circle cx="100" cy="98" r="92" fill="#FF6F91"/>\n'
                                               '  <circle cx="100" cy="98" r="76" fill="#FF8FA8"/>\n'))
    write("power_frame.svg", svg(140, 520, '  <rect x="4" y="10" width="132" height="506" rx="40" fill="#C43E00"/>\n'
                                            '  <rect x="4" y="4" width="132" height="506" rx="40" fill="#FF8A3D"/>\n'
                                            '  <rect x="18" y="18" width="104" height="478" rx="28" fill="#FFF8E7"/>\n'))
    write("power_fill.svg", svg(100, 460, '  <rect x="0" y="0" width="100" height="460" rx="26" fill="#66BB6A"/>\n'
                                           '  <rect x="12" y="12" width="22" height="436" rx="11" fill="#A5D6A7"/>\n'))
    # The last slot's bar: orange, and striped with downward chevrons so that it differs from the
    # full bar by its pattern as well as by its colour.
    chevrons = "".join(f'  <path d="M22 {y} L50 {y + 24} L78 {y} L78 {y + 16} L50 {y + 40} L22 {y + 16} Z" '
                       'fill="#FFFFFF" opacity="0.55"/>\n' for y in range(24, 420, 64))
    write("power_low.svg", svg(100, 460, '  <rect x="0" y="0" width="100" height="460" rx="26" fill="#FF7043"/>\n'
                                          '  <rect x="12" y="12" width="22" height="436" rx="11" fill="#FFAB91"/>\n'
                                          + chevrons))
    write("power_slot.svg", svg(80, 80, '  <rect x="0" y="0" width="80" height="80" rx="18" fill="#FFB300"/>\n'
                                         '  <path d="M46 10 L22 42 L38 42 L32 70 L58 34 L42 34 Z" fill="#FFF8E7"/>\n'))
    write("dialog_box.svg", svg(1200, 260, '  <rect x="4" y="14" width="1192" height="242" rx="50" fill="#C43E00"/>\n'
                                             '  <rect x="4" y="4" width="1192" height="242" rx="50" fill="#FF8A3D"/>\n'
                                             '  <rect x="20" y="20" width="1160" height="210" rx="38" fill="#FFF8E7"/>\n'))


def main():
    for g in range(2):
        gn = GENDERS[g]
        for t in range(len(TONES)):
            write(f"avatar/head_t{t}_{gn}.svg", head(t, g))
        for i in range(5):
            write(f"avatar/face_{i}_{gn}.svg", face(g, i))
        for h in range(len(HAIRS)):
            write(f"avatar/hair_h{h}_{gn}.svg", hair(h, g))
        for s in range(len(SKINS)):
            write(f"avatar/torso_s{s}_{gn}.svg", torso(s, g))
    for t in range(len(TONES)):
        write(f"avatar/arm_t{t}.svg", arm(t))
    for s in range(len(SKINS)):
        write(f"avatar/leg_s{s}.svg", leg(s))
        write(f"special_s{s}.svg", projectile(s))
    props()
    particles()
    controls()


if __name__ == "__main__":
    main()

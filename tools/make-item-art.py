#!/usr/bin/env python3
"""Writes the item pictures of assets/art/items/: the hair and skin icons composed from the avatar's own
part drawings (assets/art/play/avatar/, written by tools/make-play-art.py), so that an icon shows exactly
the look the avatar wears; the potions; and the pieces of the shop's cards and list. Run it again after
the avatar's parts change."""

import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "art", "items")
AVATAR = os.path.join(ROOT, "assets", "art", "play", "avatar")
BACKS = ["#B3E5FC", "#FFE082", "#C5E1A5", "#FFCCBC", "#D1C4E9", "#B2EBF2"]


def svg(name, w, h, body):
    with open(os.path.join(OUT, name), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s</svg>\n'
                % (w, h, w, h, body))


def disc(color):
    return '  <circle cx="110" cy="110" r="106" fill="%s"/>\n' % color


def part(name):
    """The drawing's shapes without its <svg> element."""
    with open(os.path.join(AVATAR, name)) as f:
        text = f.read().strip()
    return re.sub(r"^<svg[^>]*>\n?|</svg>\s*$", "", text, flags=re.S).rstrip() + "\n"


def group(content, x, y, s):
    return '  <g transform="translate(%g %g) scale(%g)">\n%s  </g>\n' % (x, y, s, content)


def head(g, hair, s, x, y):
    return group(part("head_t0_%s.svg" % g) + part("face_0_%s.svg" % g) + part("hair_h%d_%s.svg" % (hair, g)), x, y, s)


# Hair styles: the head with the style; skins: the whole avatar in the skin, with the first hair style.
for i in range(6):
    for g, who in (("m", "boy"), ("f", "girl")):
        svg("hair_%s_%d.svg" % (who, i), 220, 220, disc(BACKS[i]) + head(g, i, 1.3, 110 - 70 * 1.3, 8))
        body = disc(BACKS[i]) + head(g, 0, 0.62, 110 - 70 * 0.62, 6)
        arm = part("arm_t0.svg")
        body += group(arm, 66 - 13 * 1.1, 86, 1.1) + group(arm, 154 - 13 * 1.1, 86, 1.1)
        leg = part("leg_s%d.svg" % i)
        body += group(leg, 92 - 17, 158, 1.0) + group(leg, 128 - 17, 158, 1.0)
        body += group(part("torso_s%d_%s.svg" % (i, g)), 110 - 45 * 1.1, 80, 1.1)
        svg("skin_%s_%d.svg" % (who, i), 220, 220, body)

# Potions: a round bottle, fuller and brighter the more it heals.
potions = [("#66BB6A", "#2E7D32", 0.8), ("#4FC3F7", "#0277BD", 1.0), ("#FF6F91", "#AD1457", 1.15)]
for i, (liquid, shade, s) in enumerate(potions):
    w = 70 * s; top = 40 if i < 2 else 30
    body = disc(BACKS[i + 1])
    body += (f'  <rect x="{110-18*s}" y="{top}" width="{36*s}" height="24" rx="6" fill="#8D6E63"/>\n'
             f'  <rect x="{110-14*s}" y="{top+20}" width="{28*s}" height="30" fill="#E1F5FE"/>\n'
             f'  <circle cx="110" cy="{top+50+w}" r="{w}" fill="#E1F5FE"/>\n'
             f'  <path d="M{110-w+6} {top+50+w+4} C{110-w+10} {top+50+w+w-4} {110+w-10} {top+50+w+w-4} {110+w-6} {top+50+w+4} Q110 {top+50+w-18} {110-w+6} {top+50+w+4} Z" fill="{liquid}"/>\n'
             f'  <path d="M{110-w+6} {top+50+w+4} C{110-w+10} {top+50+w+w-4} {110+w-10} {top+50+w+w-4} {110+w-6} {top+50+w+4} Q{110+w*0.3} {top+50+w+w*0.6} {110-w+6} {top+50+w+4} Z" fill="{shade}" opacity="0.35"/>\n'
             f'  <ellipse cx="{110-w*0.4}" cy="{top+50+w*0.6}" rx="{w*0.18}" ry="{w*0.3}" fill="#FFFFFF" opacity="0.8"/>\n')
    if i == 2:
        body += '  <path d="M110 118 L118 140 L142 140 L122 154 L130 178 L110 164 L90 178 L98 154 L78 140 L102 140 Z" fill="#FFD54F"/>\n'
    else:
        body += f'  <path d="M114 {top+50+w-10} L100 {top+50+w+12} L110 {top+50+w+12} L104 {top+50+w+32} L120 {top+50+w+6} L110 {top+50+w+6} Z" fill="#FFFFFF"/>\n'
    svg("potion_%d.svg" % i, 220, 220, body)

# Pieces of the shop screen.
svg("card.svg", 300, 470,
    '  <rect x="6" y="16" width="288" height="448" rx="40" fill="#C43E00" opacity="0.35"/>\n'
    '  <rect x="6" y="6" width="288" height="448" rx="40" fill="#FF8A3D"/>\n'
    '  <rect x="16" y="16" width="268" height="428" rx="32" fill="#FFF8E7"/>\n'
    '  <rect x="30" y="300" width="240" height="60" rx="30" fill="#FFFFFF"/>\n')
svg("tab.svg", 380, 120,
    '  <rect x="6" y="16" width="368" height="98" rx="49" fill="#C43E00"/>\n'
    '  <rect x="6" y="6" width="368" height="98" rx="49" fill="#FF8A3D"/>\n'
    '  <rect x="26" y="16" width="328" height="34" rx="17" fill="#FFAB70"/>\n')
svg("buy_button.svg", 240, 96,
    '  <rect x="4" y="12" width="232" height="80" rx="40" fill="#2E7D32"/>\n'
    '  <rect x="4" y="4" width="232" height="80" rx="40" fill="#66BB6A"/>\n'
    '  <rect x="20" y="12" width="200" height="28" rx="14" fill="#81C784"/>\n')
svg("energy_badge.svg", 150, 70,
    '  <rect x="2" y="6" width="146" height="62" rx="31" fill="#F9A825"/>\n'
    '  <rect x="2" y="2" width="146" height="62" rx="31" fill="#FFD54F"/>\n'
    '  <path d="M34 10 L16 38 L28 38 L22 58 L42 30 L30 30 Z" fill="#FFFFFF"/>\n')
svg("owned.svg", 90, 90,
    '  <circle cx="45" cy="48" r="40" fill="#2E7D32"/>\n'
    '  <circle cx="45" cy="44" r="40" fill="#66BB6A"/>\n'
    '  <path d="M24 46 L38 60 L66 30" stroke="#FFFFFF" stroke-width="10" fill="none" stroke-linecap="round" stroke-linejoin="round"/>\n')
# A card the player cannot afford yet: a padlock badge where an owned card has its tick.
svg("locked.svg", 90, 90,
    '  <circle cx="45" cy="48" r="40" fill="#616161"/>\n'
    '  <circle cx="45" cy="44" r="40" fill="#9E9E9E"/>\n'
    '  <path d="M32 42 L32 34 C32 16 58 16 58 34 L58 42" stroke="#FFFFFF" stroke-width="8" fill="none"/>\n'
    '  <rect x="24" y="40" width="42" height="32" rx="8" fill="#FFFFFF"/>\n'
    '  <circle cx="45" cy="53" r="5" fill="#616161"/><rect x="43" y="54" width="4" height="10" rx="2" fill="#616161"/>\n')
# The tab whose list is shown points at it.
svg("tab_pointer.svg", 80, 44,
    '  <path d="M4 4 L76 4 L44 40 C42 42 38 42 36 40 Z" fill="#C43E00"/>\n'
    '  <path d="M4 0 L76 0 L44 34 C42 36 38 36 36 34 Z" fill="#FF8A3D"/>\n')
svg("list_frame.svg", 1440, 600,
    '  <rect x="8" y="20" width="1424" height="572" rx="60" fill="#1A237E" opacity="0.3"/>\n'
    '  <rect x="8" y="8" width="1424" height="572" rx="60" fill="#B3E5FC"/>\n'
    '  <rect x="24" y="24" width="1392" height="540" rx="48" fill="#E1F5FE"/>\n')
svg(os.path.join("..", "shell", "icon_shop.svg"), 100, 100,
    '  <path d="M14 36 L86 36 L80 88 C80 92 76 94 72 94 L28 94 C24 94 20 92 20 88 Z" fill="#FFFFFF"/>\n'
    '  <path d="M34 40 L34 28 C34 10 66 10 66 28 L66 40" stroke="#FFFFFF" stroke-width="8" fill="none" stroke-linecap="round"/>\n')

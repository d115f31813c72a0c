#!/usr/bin/env python3
"""Writes the generated levels' sections as Tiled maps (assets/levels/<theme>/*.tmj) and the layouts
file (assets/levels/layouts.json) from the drafts below. The maps are the content: open them in Tiled
(tile layers "ground" and "platforms", object layer "objects", docs/levels.md) to change a section; this
script only wrote their first drafts and writes them again, over any edit, when run:
    tools/make-level-maps.py [ASSETS_FOLDER]"""

import json
import os
import sys

# An option such as --help is no output folder: the usage is all it gets.
if len(sys.argv) > 1 and sys.argv[1].startswith("-"):
    sys.exit(__doc__)
ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets")
ROWS = 18
GROUND = 14  # the top row of the ground: its top is at world y = -4
PX = 100  # pixels per tile in Tiled; one tile is one world unit
GRASS, DIRT, WALL, PLATFORM = 1, 2, 3, 4
THEMES = ["pradera", "desierto", "nieve"]


class Section:
    def __init__(self, width, difficulty):
        self.width = width
        self.difficulty = difficulty
        self.ground = [[0] * width for _ in range(ROWS)]
        self.platforms = [[0] * width for _ in range(ROWS)]
        self.objects = []
        self.fill(0, width)

    # Ground from x0 to x1 (tiles) with its top at row `top` (smaller is higher).
    def fill(self, x0, x1, top=GROUND):
        for x in range(x0, x1):
            for r in range(ROWS):
                self.ground[r][x] = DIRT if r >= top else 0
        return self

    def gap(self, x0, x1):
        for x in range(x0, x1):
            for r in range(ROWS):
                self.ground[r][x] = 0
        return self

    def wall(self, x0, x1, top, bottom):
        for x in range(x0, x1):
            for r in range(top, bottom + 1):
                self.ground[r][x] = WALL
        return self

    def board(self, x0, x1, row):
        for x in range(x0, x1):
            self.platforms[row][x] = PLATFORM
        return self

    def obj(self, kind, x, y, props=None, w=0, h=0):
        o = {"type": kind, "x": x * PX, "y": y * PX, "width": w * PX, "height": h * PX, "point": w == 0}
        if props:
            o["properties"] = props
        self.objects.append(o)
        return self

    # Coins in a row, `up` tiles above the ground top of `top`.
    def coins(self, x0, x1, top=GROUND, up=1):
        for x in range(x0, x1):
            self.obj("coin", x + 0.5, top - up + 0.1)
        return self

    # An arc of coins over a jump from x0 to x1.
    def arc(self, x0, x1, top=GROUND):
        n = max(3, x1 - x0)
        for i in range(n):
            t = i / (n - 1)
            self.obj("coin", x0 + (x1 - x0) * t + 0.5, top - 1.2 - 2.0 * (1 - (2 * t - 1) ** 2))
        return self

    def enemy(self, kind, x, top=GROUND, **props):
        p = [{"name": "kind", "type": "string", "value": kind}]
        p += [{"name": k, "type": "bool" if isinstance(v, bool) else "float", "value": v} for k, v in props.items()]
        return self.obj("enemy", x + 0.5, top, p)

    def bush(self, x, top=GROUND):
        return self.obj("bush", x + 0.5, top)

    # `one_button`: the line shown instead in one-button play, where the avatar attacks by itself.
    def sign(self, x, text, top=GROUND, one_button=None):
        props = [{"name": "text", "type": "string", "value": text}]
        if one_button:
            props.append({"name": "oneButtonText", "type": "string", "value": one_button})
        return self.obj("dialog", x + 0.5, top, props)

    def puddle(self, x0, x1, top=GROUND):
        return self.obj("puddle", x0, top - 0.5, [{"name": "friction", "type": "float", "value": 2.0}], x1 - x0, 0.5)

    def chest(self, x):
        return self.obj("chest", x + 0.5, GROUND)

    def tmj(self, theme):
        ground = [row[:] for row in self.ground]
        for r in range(ROWS):
            for x in range(self.width):
                if ground[r][x] == DIRT and (r == 0 or ground[r - 1][x] == 0):
                    ground[r][x] = GRASS
        objects = []
        for i, o in enumerate(self.objects):
            o = dict(o, id=i + 1, name="", rotation=0, visible=True)
            if not o["point"]:
                del o["point"]
            objects.append(o)

        def layer(i, name, data):
            return {"id": i, "name": name, "type": "tilelayer", "x": 0, "y": 0, "width": self.width, "height": ROWS,
                    "opacity": 1, "visible": True, "data": [v for row in data for v in row]}

        return {"type": "map", "version": "1.8", "tiledversion": "1.8.2", "orientation": "orthogonal",
                "renderorder": "right-down", "infinite": False, "width": self.width, "height": ROWS,
                "tilewidth": PX, "tileheight": PX, "nextlayerid": 4, "nextobjectid": len(objects) + 1,
                "compressionlevel": -1,
                "properties": [{"name": "difficulty", "type": "int", "value": self.difficulty},
                               {"name": "width", "type": "int", "value": self.width}],
                "tilesets": [{"firstgid": 1, "source": f"../{theme}.tsj"}],
                "layers": [layer(1, "ground", ground), layer(2, "platforms", self.platforms),
                           {"id": 3, "name": "objects", "type": "objectgroup", "x": 0, "y": 0, "opacity": 1,
                            "visible": True, "draworder": "topdown", "objects": objects}]}


# Enemies: easy sections hold one or two that only hurt on touch; medium ones add a shooter; hard ones
# bring koopas and two shooters that fire faster (FAST), on ledges and tops the avatar must reach.
FAST = {"fireMin": 1.0, "fireMax": 1.6}


# Sections. `v` (0, 1, 2: the theme) varies enemies and coins between the layouts. Every section starts
# and ends on the ground row, so any order joins. Gaps: easy 3, medium 4, hard 5 (a ground jump flies
# 7 units; a double jump much further). Steps up: 1-2 by a jump, 3-4 by a double jump (a tired
# avatar's double jump reaches 4.3).
def start(v):
    s = Section(20, 0).coins(8, 14).bush(2)
    return s


def end(v):
    s = Section(30, 0).coins(3, 9).chest(18).bush(24)
    s.wall(27, 30, 4, GROUND - 1)
    return s


def tutorial(v):
    # Each hint shows a second or more before what it teaches: a child reads it, then does it.
    s = Section(120, 0)
    s.sign(2, "¡Toca el botón verde para saltar!")
    s.gap(18, 21).arc(16, 23)
    s.sign(26, "En el aire, toca otra vez: ¡doble salto!")
    s.fill(42, 54, GROUND - 3).coins(43, 53, GROUND - 3)
    s.sign(58, "¡Una pared! Salta y, al tocarla, salta otra vez.")
    s.wall(68, 69, 4, GROUND - 4)
    s.fill(72, 86, GROUND - 6).coins(76, 84, GROUND - 6)
    s.sign(90, "¡Un bicho! Toca el botón rosa para atacar.", one_button="¡Un bicho! Tu héroe lo ataca solo.")
    s.enemy("Bug", 102)
    s.coins(105, 112).bush(115)
    return s


def easy_walk(v):
    s = Section(60, 0).coins(4, 12).bush(14)
    s.enemy("Bug", 18)
    s.gap(26, 29).arc(24, 31)
    s.coins(36, 44).bush(50)
    return s


def easy_steps(v):
    s = Section(60, 0).coins(3, 9)
    s.fill(16, 28, GROUND - 1).coins(17, 27, GROUND - 1)
    s.fill(28, 40, GROUND - 2).coins(29, 39, GROUND - 2)
    s.enemy("Zombie", 43).coins(46, 54).bush(56)
    return s


def easy_boards(v):
    s = Section(60, 0).coins(3, 8)
    s.board(14, 20, GROUND - 3).coins(14, 20, GROUND - 3)
    s.board(22, 28, GROUND - 5).coins(22, 28, GROUND - 5)
    s.enemy("Bug", 31)
    s.gap(38, 41).arc(36, 43).bush(48)
    return s


def easy_bugs(v):
    s = Section(60, 0).coins(3, 10)
    s.enemy("Bug", 18).coins(22, 28)
    s.enemy("Bug" if v != 1 else "Zombie", 36, speed=4.0)
    s.gap(46, 49).arc(44, 51)
    return s


def easy_puddle(v):
    s = Section(60, 0).coins(3, 8).bush(10)
    s.puddle(18, 23).coins(18, 23)
    s.coins(28, 34).enemy("Bug", 36)
    s.gap(42, 45).arc(40, 47).bush(54)
    return s


def easy_hill(v):
    s = Section(60, 0).coins(3, 9)
    s.fill(14, 34, GROUND - 2).coins(15, 24, GROUND - 2)
    s.gap(26, 29).arc(24, 31, GROUND - 2)
    s.enemy("Bug", 40).coins(44, 52)
    return s


def medium_gaps(v):
    s = Section(60, 0 + 1).coins(3, 8)
    for x in (12, 28, 44):
        s.gap(x, x + 4).arc(x - 2, x + 6)
    s.bush(20).enemy("Zombie", 23).enemy("Bug", 38, shoots=True)
    return s


def medium_zombies(v):
    s = Section(60, 1).coins(3, 8)
    s.enemy("Zombie", 18, speed=5.0).coins(22, 26)
    s.gap(30, 34).arc(28, 36)
    s.enemy("Zombie" if v != 2 else "Koopa", 44, speed=5.0, shoots=True).bush(52)
    return s


def medium_towers(v):
    s = Section(60, 1).coins(3, 8)
    s.fill(14, 24, GROUND - 3).coins(15, 23, GROUND - 3).enemy("Bug", 21, GROUND - 3, shoots=True)
    s.gap(24, 28)
    s.fill(36, 46, GROUND - 2).coins(37, 45, GROUND - 2)
    s.enemy("Zombie", 49).bush(52)
    return s


def medium_pillars(v):
    s = Section(60, 1).coins(3, 8).enemy("Zombie", 10)
    # A pillar of 5 between the gaps: room to land and take off again, also tired.
    s.gap(16, 20).fill(20, 25).gap(25, 29).arc(14, 31)
    s.board(34, 42, GROUND - 3).coins(34, 42, GROUND - 4)
    s.enemy("Bug", 46, shoots=True).bush(54)
    return s


def hard_double(v):
    s = Section(60, 2).coins(3, 8).enemy("Koopa", 10)
    s.fill(16, 28, GROUND - 4).coins(17, 27, GROUND - 4).enemy("Bug", 25, GROUND - 4, shoots=True, **FAST)
    s.enemy("Koopa", 32)
    s.gap(36, 41).arc(34, 43)
    s.enemy("Zombie", 50, shoots=True, **FAST)
    return s


def hard_koopas(v):
    s = Section(60, 2).coins(3, 8)
    s.enemy("Koopa", 11).enemy("Koopa", 17)
    s.gap(24, 29).arc(22, 31)
    s.fill(34, 46, GROUND - 2).enemy("Koopa", 38, GROUND - 2).enemy("Zombie", 44, GROUND - 2, shoots=True, **FAST)
    s.gap(50, 55).enemy("Bug", 57, shoots=True, **FAST)
    return s


def hard_shaft(v):
    s = Section(60, 2).coins(3, 8)
    s.enemy("Zombie", 11).wall(18, 19, 4, GROUND - 4)
    s.fill(22, 38, GROUND - 6).coins(26, 36, GROUND - 6).enemy("Bug", 33, GROUND - 6, shoots=True, **FAST)
    s.enemy("Koopa", 41)
    s.gap(44, 49).arc(42, 51).enemy("Koopa", 54)
    return s


def hard_mix(v):
    s = Section(60, 2).coins(3, 6)
    s.gap(10, 15).arc(8, 17)
    s.enemy("Zombie", 22, shoots=True, **FAST)
    s.fill(28, 40, GROUND - 4).coins(29, 39, GROUND - 4).enemy("Koopa", 35, GROUND - 4)
    s.gap(46, 51).arc(44, 53).enemy("Bug", 56, shoots=True, **FAST)
    return s


EASY = [easy_walk, easy_steps, easy_boards, easy_bugs, easy_puddle, easy_hill]
MEDIUM = [medium_gaps, medium_zombies, medium_towers, medium_pillars]
HARD = [hard_double, hard_koopas, hard_shaft, hard_mix]


def main():
    layouts = []
    for v, theme in enumerate(THEMES):
        folder = os.path.join(ASSETS, "levels", theme)
        os.makedirs(folder, exist_ok=True)
        pool = []
        for make in [start, end, tutorial] + EASY + MEDIUM + HARD:
            name = make.__name__ + ".tmj"
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                json.dump(make(v).tmj(theme), f, ensure_ascii=False, separators=(",", ":"))
                f.write("\n")
            if make not in (start, end, tutorial):
                pool.append(f"{theme}/{name}")
        layouts.append({"theme": theme, "start": f"{theme}/start.tmj", "end": f"{theme}/end.tmj",
                        "tutorial": f"{theme}/tutorial.tmj", "tileMaps": pool})
    with open(os.path.join(ASSETS, "levels", "layouts.json"), "w", encoding="utf-8") as f:
        json.dump({"version": 1, "numberOfSections": 5, "layouts": layouts}, f, ensure_ascii=False, indent=1)
        f.write("\n")


main()

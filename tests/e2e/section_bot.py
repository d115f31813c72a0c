"""A bot that plays a generated level through the automation port the way a child who knows the
sections would: it reads the sections' Tiled maps (assets/levels) to see what comes, jumps before gaps
and steps (twice for high steps and long gaps) and off the walls it slides on, and strikes the enemies
just ahead (the attack fires the special attack instead once it is charged). It presses the keyboard's
keys or a game controller's buttons (`KEYBOARD`, `CONTROLLER`); `play_level` plays a whole level with it."""

import json
import math
import os

from enemy_watch import EnemyWatch

LEVELS = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "levels")
BOTTOM = -8.0  # world y of a map's bottom edge
HALF_HEIGHT = 0.85  # from the avatar's centre to its soles
NONE = -math.inf
# What the bot presses to jump and to attack, by input kind; an attack of None never strikes (for a mode
# where the avatar attacks by itself).
KEYBOARD = {"jump": "space", "attack": "x"}
CONTROLLER = {"jump": "pad_a", "attack": "pad_x"}
ENDS = ("WinWindow", "GameOverWindow", "EmptyEnergyWindow")


class SectionMap:
    def __init__(self, name):
        # "pradera-easy_walk" is levels/pradera/easy_walk.tmj.
        theme, section = name.split("-", 1)
        with open(os.path.join(LEVELS, theme, section + ".tmj"), encoding="utf-8") as f:
            d = json.load(f)
        self.columns, self.rows = d["width"], d["height"]
        layers = {l["name"]: l["data"] for l in d["layers"] if l["type"] == "tilelayer"}
        self.ground = [t & 0x0FFFFFFF for t in layers["ground"]]
        self.platforms = [t & 0x0FFFFFFF for t in layers["platforms"]]

    def at(self, grid, column, row):
        if 0 <= column < self.columns and 0 <= row < self.rows:
            return grid[row * self.columns + column]
        return 0

    def row_top(self, row):
        return BOTTOM + (self.rows - row)

    def row_of(self, y):
        return int(math.floor(BOTTOM + self.rows - y))


class SectionBot:
    def __init__(self, names, offsets, buttons=KEYBOARD):
        self.sections = [(SectionMap(n), float(o)) for n, o in zip(names, offsets)]
        self.buttons = buttons
        self.was_walled = False
        self.double_jump = False
        self.cooldown = 0

    def keys(self, p, x, y, enemies):
        """The keys or buttons to press this frame, given the avatar's inspected fields, its position and
        the living enemies as (x, y) pairs."""
        return [self.buttons[a] for a in self.actions(p, x, y, enemies) if self.buttons[a] is not None]

    def actions(self, p, x, y, enemies):
        """This frame's actions, "jump" and "attack", from the same readings as keys()."""
        out = []
        feet = y - HALF_HEIGHT
        vy = p["velocityY"]
        walled = p["isWalled"] and not p["isGrounded"]
        if walled and not self.was_walled:
            out.append("jump")
        self.was_walled = walled
        if p["isGrounded"]:
            self.double_jump = False
            if self.plan(x, feet):
                out.append("jump")
        elif self.double_jump and vy < 1.0:
            out.append("jump")
            self.double_jump = False
        elif vy < -2.0 and p["canAirJump"] and not walled and self.floor_at(x + 1.0, feet) == NONE:
            # Falling short over a gap: the air jump saves the run.
            out.append("jump")
        self.cooldown -= 1
        if self.cooldown <= 0 and "jump" not in out:
            if any(x - 0.3 < ex < x + 2.4 and abs(ey - y) < 2.0 for ex, ey in enemies):
                out.append("attack")
                self.cooldown = 20
        return out

    def plan(self, x, feet):
        d = 0.4
        while d <= 6.0:
            at = x + d
            if self.blocked(at, feet):
                rise = self.face_top(at, feet) - feet
                # Too high for two jumps: up the wall by wall jumps, from under it.
                if rise > 5.5:
                    return d <= 2.0
                if d <= (5.5 if rise > 2.5 else 2.4):
                    self.double_jump = rise > 2.5
                    return True
                return False
            if self.floor_at(at, feet + 0.3) == NONE:
                if d <= 1.0:
                    self.double_jump = self.gap_width(at, feet) > 4.5
                    return True
                return False
            d += 0.2
        return False

    def section_at(self, x):
        for m, offset in self.sections:
            local = x - offset
            if 0.0 <= local < m.columns:
                return m, local
        return None, 0.0

    def solid(self, x, y):
        m, local = self.section_at(x)
        return m is not None and m.at(m.ground, int(local), m.row_of(y)) != 0

    def blocked(self, x, feet):
        y = feet + 0.3
        while y <= feet + 1.8:
            if self.solid(x, y):
                return True
            y += 0.25
        return False

    def face_top(self, x, feet):
        y = feet + 0.3
        while not self.solid(x, y):
            y += 0.25
        while self.solid(x, y) and y < 20.0:
            y += 0.25
        return y

    def floor_at(self, x, start):
        """The highest ground or platform top at x at or below `start`."""
        m, local = self.section_at(x)
        if m is None:
            return NONE
        column = int(local)
        for row in range(max(0, m.row_of(start)), m.rows):
            if m.row_top(row) > start + 1e-3:
                continue
            if m.at(m.ground, column, row) or m.at(m.platforms, column, row):
                return m.row_top(row)
        return NONE

    def gap_width(self, x, feet):
        w = 0.0
        while w < 12.0 and self.floor_at(x + w, feet + 0.3) == NONE:
            w += 0.25
        return w


def play_level(game, buttons=KEYBOARD, max_frames=6000, shot=None):
    """Plays the generated level on screen with the bot until an end window shows. Returns the window's
    name (None when time ran out), the EnemyWatch of the run and the number of shooting enemies. With
    `shot`, a picture of the moment with the most enemies near goes to that file."""
    g = game
    gen = g.call("inspect", path="LevelGenerator")["components"]["GenerateRandomLevel"]
    bot = SectionBot(gen["levelSections"], gen["sectionWidths"][:-1], buttons)
    enemies = EnemyWatch(g)
    shooters = sum(1 for o in g.call("objects", includeInactive=True)["objects"] if o["path"].endswith("/ProjectileOrigin"))
    busiest = 0
    for frame in range(max_frames):
        p = g.call("inspect", path="Player")["components"].get("Player")
        ended = [w for w in ENDS if g.call("active", path="MainCanvas/" + w)["active"]]
        if ended or p is None:
            return (ended[0] if ended else "GameOverWindow"), enemies, shooters
        at = g.call("position", path="Player")
        x, y = at["x"], at["y"]
        enemies.update(x, frame)
        near = [pos for pos in enemies.alive.values() if x - 2 < pos[0] < x + 14]
        if shot and len(near) > busiest and len(near) >= 2:
            busiest = len(near)
            g.call("screenshot", file=shot)
        keys = bot.keys(p, x, y, list(enemies.alive.values()))
        # One key at most a frame (the bot never jumps and strikes together); a key runs its frame.
        if keys:
            g.call("key", key=keys[0])
        else:
            g.call("frames", n=1)
    return None, enemies, shooters

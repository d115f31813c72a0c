"""A bot that plays a generated level through the automation port the way a child who knows the
sections would: it reads the sections' Tiled maps (assets/levels) to see what comes, jumps before gaps
and steps (twice for high steps and long gaps) and off the walls it slides on, and strikes the enemies
just ahead (the X key fires the special attack instead once it is charged)."""

import json
import math
import os

LEVELS = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "levels")
BOTTOM = -8.0  # world y of a map's bottom edge
HALF_HEIGHT = 0.85  # from the avatar's centre to its soles
NONE = -math.inf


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
    def __init__(self, names, offsets):
        self.sections = [(SectionMap(n), float(o)) for n, o in zip(names, offsets)]
        self.was_walled = False
        self.double_jump = False
        self.cooldown = 0

    def keys(self, p, x, y, enemies):
        """The keys to press this frame, given the avatar's inspected fields, its position and the living
        enemies as (x, y) pairs."""
        out = []
        feet = y - HALF_HEIGHT
        vy = p["velocityY"]
        walled = p["isWalled"] and not p["isGrounded"]
        if walled and not self.was_walled:
            out.append("space")
        self.was_walled = walled
        if p["isGrounded"]:
            self.double_jump = False
            if self.plan(x, feet):
                out.append("space")
        elif self.double_jump and vy < 1.0:
            out.append("space")
            self.double_jump = False
        elif vy < -2.0 and p["canAirJump"] and not walled and self.floor_at(x + 1.0, feet) == NONE:
            # Falling short over a gap: the air jump saves the run.
            out.append("space")
        self.cooldown -= 1
        if self.cooldown <= 0 and "space" not in out:
            if any(x - 0.3 < ex < x + 2.4 and abs(ey - y) < 2.0 for ex, ey in enemies):
                out.append("x")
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

"""A small scripted player for the boss stages, driven through the automation port: it reads what
is on the screen each step and answers as a child is taught to: jump a bomb, a low shot and a
dashing Rodiri, stay down under a high shot, strike a zombie, let a friendly ball touch it, take the
gap of a wave of wind (stay low, jump, or jump twice) and fire the special attack once charged."""

# Heights of the three gusts of a wave (low, middle, high), as the Vivired stage builds them.
GUST_HEIGHTS = (-2.9, -1.0, 2.8)
# A shot below this flies at the avatar's legs (jump it); above, over its head (stay down).
LOW_SHOT = -2.0
BOMBS = ("ViviredBomb", "ZorarizBomb")
WATCHED = ("ViviredBall", "Zombie", "RodiriShot", "Rodiri") + BOMBS


class BossBot:
    def __init__(self, game, frames_per_step=2):
        self.g = game
        self.n = frames_per_step
        self.double_jump = False
        self.pressed = {"space": False, "x": False}
        self.boss_x = None

    def key(self, name):
        self.g.call("key", key=name, action="press")

    def player(self):
        return self.g.call("inspect", path="Player")["components"].get("Player")

    def things(self):
        """(path, x, y) of what is in play."""
        out = []
        for o in self.g.call("objects")["objects"]:
            path = o["path"]
            if path in WATCHED or path.startswith("ViviredWind/Gust"):
                out.append((path, o["position"][0], o["position"][1]))
        return out

    @staticmethod
    def waves(things):
        """Waves of wind by x: which of the three gusts fly."""
        by_x = {}
        for path, x, y in things:
            if not path.startswith("ViviredWind/Gust"):
                continue
            slot = min(range(3), key=lambda i: abs(GUST_HEIGHTS[i] - y))
            by_x.setdefault(round(x, 1), set()).add(slot)
        return by_x

    def step(self):
        """One look and at most one press, then the frames of a step. Returns the avatar's record."""
        g = self.g
        p = self.player()
        if p is None or p["isDead"]:
            g.call("frames", n=self.n)
            return p
        ax = g.call("position", path="Player")["x"]
        things = self.things()
        grounded = p["isGrounded"] and not p["isStuned"]
        if self.double_jump and not p["isGrounded"] and p["velocityY"] < 3.0:
            self.key("space")
            self.double_jump = False
        elif grounded:
            self.double_jump = False
            action = None
            for x, slots in sorted(self.waves(things).items()):
                dx = x - ax
                gap = ({0, 1, 2} - slots)
                if dx < 0.5 or not gap:
                    continue
                gap = gap.pop()
                if gap == 1 and 1.8 <= dx <= 2.8:
                    action = "jump"
                elif gap == 2 and 3.0 <= dx <= 4.0:
                    action = "double"
                break
            if action is None:
                for path, x, y in things:
                    dx = x - ax
                    if path in BOMBS and 0.95 <= dx <= 1.35:
                        action = "jump"
                    elif path == "RodiriShot" and y < LOW_SHOT and 1.5 <= dx <= 2.6:
                        action = "jump"
                    elif path == "Rodiri" and self.boss_x is not None and self.boss_x - x > 0.3 and 2.8 <= dx <= 5.0:
                        action = "jump"
                    elif path == "Zombie" and 1.5 <= dx <= 3.0 and action is None:
                        action = "strike"
            if action is None and p["attackEnergy"] >= 100.0:
                action = "strike"
            if action in ("jump", "double"):
                self.key("space")
                self.double_jump = action == "double"
            elif action == "strike":
                self.key("x")
        self.boss_x = next((x for path, x, _ in things if path == "Rodiri"), None)
        g.call("frames", n=self.n)
        return p

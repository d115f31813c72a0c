"""The level's enemies as a bot sees them through the automation port: where the living ones are,
which of them it has beaten (seen dead) and which left the level otherwise (a fall into the kill zone)."""

from pasoclient import AutomationError


class EnemyWatch:
    def __init__(self, game):
        self.game = game
        # path -> (x, y) of the enemies not yet seen dead or gone; paths are unique in a level.
        # Sections ahead are switched off until the avatar nears them: their enemies count too.
        self.alive = {o["path"]: tuple(o["position"][:2])
                      for o in game.call("objects", includeInactive=True)["objects"] if "Enemy" in o["components"]}
        self.total = len(self.alive)
        self.beaten = set()
        self.gone = set()

    def update(self, x, frame=0, reach=16.0, far=70.0):
        """Looks again at the enemies within reach of the avatar's x, and every tenth frame at those
        further ahead that a special shot may have beaten (a beaten enemy stays four seconds)."""
        for path, (ex, _) in list(self.alive.items()):
            if abs(ex - x) > reach and not (frame % 10 == 0 and x < ex < x + far):
                continue
            try:
                enemy = self.game.call("inspect", path=path)["components"].get("Enemy")
            except AutomationError:
                enemy = None
            if enemy is None:
                self.gone.add(path)
                del self.alive[path]
            elif enemy["isDead"]:
                self.beaten.add(path)
                del self.alive[path]
            else:
                p = self.game.call("position", path=path)
                self.alive[path] = (p["x"], p["y"])

    def ahead(self, x, y, within, height=1.6):
        """The nearest living enemy in front of the avatar on its own height, as (path, x, y), or None."""
        best = None
        for path, (ex, ey) in self.alive.items():
            if x - 0.5 < ex < x + within and abs(ey - y) < height and (best is None or ex < best[1]):
                best = (path, ex, ey)
        return best

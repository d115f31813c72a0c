"""Generated levels with their enemies, played by a bot through the automation port: each map layout's
full level, one of each difficulty (easy, medium, hard), is won; every enemy the test saw beaten is in
the profile file's beaten-enemies counter, once; a hard level holds more enemies and more shooters
than an easy one. With PASO_SHOTS_DIR a picture of each level's busiest moment goes there."""

import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
sys.path.insert(0, os.path.dirname(__file__))
from pasoclient import GameProcess  # noqa: E402
from section_bot import KEYBOARD, play_level  # noqa: E402

GAME = os.environ["PASO_GAME"]
SHOTS = os.environ.get("PASO_SHOTS_DIR")
# (layout, place on the map, section difficulty, order of the candidates): the map's places 1-2 are easy,
# 3-5 medium, 6-8 hard. The order is stored in the profile as a level in progress keeps it, so each run
# plays known sections: every easy section with a medium one, the four medium ones with an easy one,
# the four hard ones with a medium one.
RUNS = [(0, 1, 0, [0, 1, 3, 5, 6]), (1, 4, 1, [0, 1, 2, 3, 4]), (2, 7, 2, [0, 1, 2, 3, 7])]
THEMES = ["pradera", "desierto", "nieve"]


class LevelEnemiesTest(unittest.TestCase):
    def start(self, layout, place, order):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.folder = tmp.name
        profile = {"name": "Bot", "email": "", "accountStatus": 2,
                   "avatar": {"nickName": "Saltarín", "rank": 1, "gender": 1, "hairStyle": 2, "currentEnergy": 4.0,
                              "skinTone": 1, "skin": 3, "itemSlot": 0},
                   "map": {"levels": [layout, (layout + 1) % 3, (layout + 2) % 3], "currentMapIndex": 0,
                           "currentLevelSections": order, "currentLevel": place, "playerCurrentPos": place}}
        with open(os.path.join(self.folder, "PlayerData.json"), "w", encoding="utf-8") as f:
            json.dump(profile, f)
        self.game = GameProcess(GAME, self.folder, ["--scene", "HomeScreen"], screenshot_dir=SHOTS)
        self.game.start()
        self.addCleanup(self.game.stop)
        g = self.game
        g.call("frames", n=2)
        g.call("load", scene="GeneratedLevelScreen")
        g.call("frames", n=2)
        return g

    def saved(self):
        with open(os.path.join(self.folder, "PlayerData.json"), encoding="utf-8") as f:
            return json.load(f)

    def play(self, name, max_frames=6000, buttons=KEYBOARD):
        """Plays until an end window shows; returns its name (None when time ran out)."""
        shot = "level-enemies-%s.png" % name if SHOTS else None
        end, self.enemies, self.shooters = play_level(self.game, buttons, max_frames, shot)
        return end

    def test_each_layout_wins_a_level_of_each_difficulty_and_counts_every_kill(self):
        totals = {}
        for layout, place, difficulty, order in RUNS:
            name = "%s-%d" % (THEMES[layout], difficulty)
            with self.subTest(level=name):
                g = self.start(layout, place, order)
                gen = g.call("inspect", path="LevelGenerator")["components"]["GenerateRandomLevel"]
                self.assertEqual(gen["currentTilemapDiffiulty"], difficulty)
                before = self.saved()["medalConditions"]["beatedEnemies"]
                end = self.play(name)
                self.assertEqual(end, "WinWindow", "reached x %.1f" % g.call("position", path="Player")["x"])
                beaten = len(self.enemies.beaten)
                self.assertGreater(beaten, 0)
                self.assertEqual(self.saved()["medalConditions"]["beatedEnemies"] - before, beaten,
                                 "each kill the test saw is in the profile once")
                totals[difficulty] = (self.enemies.total, self.shooters)
                self.assertEqual(self.game.stop(), 0)
        self.assertGreater(totals[2][0], totals[0][0], "a hard level holds more enemies than an easy one")
        self.assertGreater(totals[2][1], totals[0][1], "and more of them shoot")


if __name__ == "__main__":
    unittest.main()

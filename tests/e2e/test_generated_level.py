"""The generated level scene through the automation port: each map layout builds its level from its own
sections in its own scenery, streams at most three sections, sees as far ahead on a 4:3 screen as on a
16:9 one, and its windows retry the same level and lead back to the world map. With
PASO_SHOTS_DIR the pictures of each theme (and of the tutorial's first hint) go there."""

import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
from pasoclient import GameProcess  # noqa: E402

GAME = os.environ["PASO_GAME"]
SHOTS = os.environ.get("PASO_SHOTS_DIR")
THEMES = ["pradera", "desierto", "nieve"]
GENERATOR = "LevelGenerator"


class GeneratedLevelTest(unittest.TestCase):
    def start(self, layout, level):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        profile = {"name": "Bot", "email": "", "accountStatus": 2,
                   "avatar": {"nickName": "Saltarín", "rank": 1, "gender": layout % 2, "hairStyle": layout,
                              "currentEnergy": 3.5, "skinTone": layout, "skin": layout, "itemSlot": 0},
                   "map": {"levels": [layout, (layout + 1) % 3, (layout + 2) % 3], "currentMapIndex": 0,
                           "currentLevel": level, "playerCurrentPos": level}}
        with open(os.path.join(self.tmp.name, "PlayerData.json"), "w", encoding="utf-8") as f:
            json.dump(profile, f)
        self.game = GameProcess(GAME, self.tmp.name, ["--scene", "HomeScreen"], screenshot_dir=SHOTS)
        self.game.start()
        self.addCleanup(self.game.stop)
        g = self.game
        g.call("frames", n=2)
        self.mark = g.call("mark")["mark"]
        g.call("load", scene="GeneratedLevelScreen")
        g.call("frames", n=2)
        return g

    def generator(self):
        return self.game.call("inspect", path=GENERATOR)["components"]["GenerateRandomLevel"]

    def errors(self):
        lines = self.game.call("log", since=self.mark)["lines"]
        return [l["text"] for l in lines if l["level"] == "error" and "INTERNET" not in l["text"]]

    def shot(self, name):
        if SHOTS:
            self.game.call("screenshot", file=name)

    def test_each_layout_builds_its_level_in_its_scenery(self):
        for layout, theme in enumerate(THEMES):
            with self.subTest(theme=theme):
                g = self.start(layout, 4)
                gen = self.generator()
                self.assertEqual(gen["chosenMapLevel"], layout)
                self.assertEqual(len(gen["levelSections"]), 7)
                self.assertTrue(all(s.startswith(theme + "-") for s in gen["levelSections"]), gen["levelSections"])
                self.assertEqual(gen["levelSections"][0], theme + "-start")
                self.assertEqual(gen["levelSections"][-1], theme + "-end")
                for other in THEMES:
                    self.assertEqual(g.call("active", path="Background_" + other)["active"], other == theme)
                g.call("seconds", t=1.3)
                self.shot("theme-%s.png" % theme)
                gen = self.generator()
                self.assertGreaterEqual(gen["activeSections"], 1)
                self.assertLessEqual(gen["activeSections"], 3)
                self.assertEqual(self.errors(), [])
                self.assertEqual(self.game.stop(), 0)

    # The camera sees the reference width on a narrower screen: a 4:3 view is as wide as a 16:9 one.
    def test_as_wide_a_view_from_4_by_3_to_21_by_9(self):
        for width, height in [(1024, 768), (1280, 720), (1680, 720)]:
            g = self.start(0, 4)
            g.call("resize", width=width, height=height, n=2)
            g.call("seconds", t=0.8)
            self.shot("wide-%dx%d.png" % (width, height))
            # The camera eases to the new view; it starts slowly (the follow sensor's ramp).
            g.call("seconds", t=2.5)
            size = g.call("inspect", path="Main Camera")["components"]["Camera"]["orthographicSize"]
            self.assertGreaterEqual(2 * size * width / height, 2 * 6 * 16 / 9 - 0.1, (width, height))
            self.assertEqual(self.game.stop(), 0)

    # The first level of all is the tutorial; its first hint shows as the avatar passes the sign.
    def test_first_level_is_the_tutorial_with_its_hints(self):
        g = self.start(0, 0)
        self.assertEqual(self.generator()["levelSections"], ["pradera-start", "pradera-tutorial", "pradera-end"])
        g.wait(active="MainCanvas/pradera-tutorial-hint-1", value=True, timeout=20)
        g.call("seconds", t=1.2)
        self.shot("tutorial-hint.png")

    # A fall into the first gap ends in the game-over window; "Otra vez" builds the same level again,
    # "Salir" goes back to the world map.
    def test_retry_builds_the_same_level_and_quit_goes_back(self):
        g = self.start(1, 4)
        first = self.generator()["levelSections"]
        g.wait(active="MainCanvas/GameOverWindow", value=True, timeout=30)
        g.call("click", path="MainCanvas/GameOverWindow/Panel/RetryButton")
        g.wait(scene="GeneratedLevelScreen")
        g.call("frames", n=2)
        self.assertEqual(self.generator()["levelSections"], first)
        g.wait(active="MainCanvas/GameOverWindow", value=True, timeout=30)
        g.call("click", path="MainCanvas/GameOverWindow/Panel/QuitButton")
        g.wait(scene="RoadmapScreen")


if __name__ == "__main__":
    unittest.main()

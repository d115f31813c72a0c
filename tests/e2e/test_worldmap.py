"""The world map through the automation port, against the real backend. From a fresh profile: the
home screen's play button opens the map on its first capsule, a tap walks the avatar there and the
bubble's yes opens the generated level (the tutorial); the section bot wins it and the map shows the
second capsule current, the avatar walks to it and the bubble's yes opens the next level. At the
first map's boss capsule the boss bot beats Vivired, and the map scrolls on to the next layout; a
profile back from a map's boss celebrates and scrolls too. With PASO_SHOTS_DIR set, pictures of each layout and of
the bubble go there (docs/worldmap/)."""

import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
sys.path.insert(0, os.path.dirname(__file__))
from backend import Backend  # noqa: E402
from pasoclient import GameProcess  # noqa: E402
from xwindow import VirtualDisplay  # noqa: E402
import test_level_bot as level_bot  # noqa: E402  (its bot plays the level)
import test_level_enemies as level_enemies  # noqa: E402  (its bot plays generated levels)
from boss_bot import BossBot  # noqa: E402
import test_real_window as real_window  # noqa: E402  (which sanitizer the game is built with)

GAME = os.environ["PASO_GAME"]
SERVER = os.environ["PASO_SERVER"]
SHOTS = os.environ.get("PASO_SHOTS_DIR")
WRITE_ENV = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "write-env.py")
EMAIL = "mapa@example.com"
PASSWORD = "caminante-2024"
CANVAS = "MainCanvas/"
GLOBE = CANVAS + "PopUpGlobe"
CURRENT, COMPLETED, LOCKED, BOSS = 0, 1, 2, 3
# The mark each state shows besides its colour, for a child who tells colours apart badly or cannot
# read the number: a padlock ahead (on the boss's face too), a tick when won, the arrow over the next.
MARKS = ("LockIcon", "CheckIcon", "CurrentMark")
STATE_MARKS = {CURRENT: {"CurrentMark"}, COMPLETED: {"CheckIcon"}, LOCKED: {"LockIcon"}, BOSS: {"LockIcon"}}


class WorldMapTest(unittest.TestCase):
    def __getattr__(self, name):
        # The level bot's run (play) and the helpers it calls come from the level's own test, so the
        # bot here stays the one that test keeps up with the level.
        helper = getattr(level_bot.LevelBotTest, name, None)
        if callable(helper):
            return helper.__get__(self)
        raise AttributeError(name)

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.backend = Backend(SERVER, cls.tmp.name)
        cls.tokens = cls.backend.new_player("Mapa", EMAIL, PASSWORD)

    @classmethod
    def tearDownClass(cls):
        cls.backend.stop()
        cls.tmp.cleanup()

    def start(self, name, scene, map_settings=None, window_env=None):
        folder = os.path.join(self.tmp.name, name)
        os.makedirs(folder)
        self.folder = folder
        profile = {"name": "Mapa", "email": EMAIL, "accountStatus": 2,
                   "avatar": {"nickName": "Caminante", "rank": 1, "gender": 0, "hairStyle": 1, "currentEnergy": 4.0,
                              "skinTone": 2, "skin": 0, "itemSlot": 0}}
        if map_settings is not None:
            profile["map"] = map_settings
        with open(os.path.join(folder, "PlayerData.json"), "w", encoding="utf-8") as f:
            json.dump(profile, f)
        with open(os.path.join(folder, "HeaderData.json"), "w", encoding="utf-8") as f:
            json.dump(self.tokens, f)
        env = dict(os.environ, PASO_TEST_USER="", PASO_TEST_KEY="", PASO_TEST_PASSWORD="")
        subprocess.run([sys.executable, WRITE_ENV, "--output", os.path.join(folder, "env")], env=env, check=True)
        self.game = GameProcess(GAME, folder, ["--api", self.backend.url, "--scene", scene], env=window_env,
                                headless=window_env is None)
        self.game.start()
        # A game the test has not stopped itself quits cleanly at the end.
        self.addCleanup(lambda game=self.game: game.proc is None or self.assertEqual(game.stop(), 0))
        self.game.call("frames", n=3)

    def saved(self):
        with open(os.path.join(self.folder, "PlayerData.json"), encoding="utf-8") as f:
            return json.load(f)

    def shot(self, name, four_by_three=False):
        if SHOTS:
            self.game.call("screenshot", file=name)
            if four_by_three:
                self.game.call("resize", width=1024, height=768, n=3)
                self.game.call("screenshot", file=name.replace(".png", "-4x3.png"))
                self.game.call("resize", width=1280, height=720, n=3)

    def player(self):
        return self.game.call("inspect", path="Player")["components"].get("Player")

    def x(self):
        return self.game.call("position", path="Player")["x"]

    def active(self, path):
        return self.game.call("active", path=CANVAS + path)["active"]

    def capsule(self, path):
        return self.game.call("inspect", path=path)["components"]["CapsuleLevel"]

    def assert_marks(self, map_path, states):
        """The map's capsules are in these states, each showing its own mark and no other."""
        for number, state in enumerate(states, start=1):
            path = "%s/Capsule%d" % (map_path, number)
            shown = {m for m in MARKS if self.game.call("active", path=path + "/" + m)["active"]}
            self.assertEqual((self.capsule(path)["capsuleType"], shown), (state, STATE_MARKS[state]), path)

    def editor(self):
        return self.game.call("inspect", path="LevelEditor")["components"]["LevelEditor"]

    def feet_at(self, capsule_path):
        """Whether the avatar stands beside the capsule (its feet are a little right of its body)."""
        at = self.game.call("position", path=capsule_path)
        me = self.game.call("position", path="Player")
        return math.hypot(me["x"] - at["x"], me["y"] - at["y"]) < 1.5

    def level_scene(self, capsule_path="Map0/Capsule1"):
        """The scene a normal capsule opens."""
        return self.game.call("inspect", path=capsule_path)["components"]["MapButton"]["sceneToLoad"]

    def open_globe(self, capsule_path, number):
        g = self.game
        g.call("click", path=capsule_path)
        g.wait(active=GLOBE, value=True, timeout=20)
        self.assertTrue(self.feet_at(capsule_path))
        g.call("frames", n=20)
        self.assertIn("nivel %d<" % number, g.call("text", path=GLOBE + "/Panel/Title")["text"])

    def test_a_fresh_player_plays_the_first_level_and_walks_on_to_the_second(self):
        self.start("fresh", "HomeScreen")
        g = self.game
        g.call("click", path="RoadCanvas/PlayButton")
        g.wait(scene="RoadmapScreen")
        g.call("frames", n=30)
        self.assertEqual(self.editor()["mapsInScene"], [0, 1], "the first two layouts of a new order")
        self.assert_marks("Map0", [CURRENT] + [LOCKED] * 8 + [BOSS])
        self.assertEqual(self.saved()["map"]["levels"][:2], [0, 1])
        self.shot("map-pradera.png")

        self.open_globe("Map0/Capsule1", 1)
        self.shot("popup.png")
        level = self.level_scene()
        g.call("click", path=GLOBE + "/Panel/YesButton")
        g.wait(scene=level)
        self.assertEqual(level, "GeneratedLevelScreen")
        g.call("frames", n=2)
        # The first level of all is the tutorial; the section bot reads its maps and plays it to the chest.
        self.assertEqual(level_enemies.LevelEnemiesTest.play(self, "first"), "WinWindow")
        g.call("frames", n=20)
        g.call("click", path=CANVAS + "WinWindow/Panel/ContinueButton")
        g.wait(scene="RoadmapScreen")
        g.call("frames", n=3)

        self.assert_marks("Map0", [COMPLETED, CURRENT] + [LOCKED] * 7 + [BOSS])
        self.assertEqual(self.saved()["map"]["currentLevel"], 1)
        self.assertFalse(self.player()["canTap"], "the avatar celebrates the won level")
        self.shot("map-won.png", four_by_three=True)
        g.call("seconds", t=1.6)
        self.assertTrue(self.player()["canTap"])
        self.open_globe("Map0/Capsule2", 2)
        self.assertEqual(self.saved()["map"]["playerCurrentPos"], 1, "the tap keeps the avatar's place")
        level = self.level_scene()
        g.call("click", path=GLOBE + "/Panel/YesButton")
        g.wait(scene=level)

    def test_back_from_a_maps_boss_the_map_scrolls_to_the_next_layout(self):
        # The boss stage raised the level counter to 10; the avatar stood at the boss capsule.
        self.start("boss", "RoadmapScreen", {"levels": [0, 1, 2], "currentMapIndex": 0, "currentLevel": 10,
                                             "playerCurrentPos": 9, "difficulty": 0})
        g = self.game
        self.assertTrue(self.editor()["scrolling"])
        self.assertEqual(self.editor()["mapsInScene"], [0, 1, 2])
        self.assertEqual(self.capsule("Map0/Capsule10")["capsuleType"], COMPLETED)
        saved = self.saved()["map"]
        self.assertEqual((saved["currentMapIndex"], saved["difficulty"], saved["playerCurrentPos"]), (1, 1, 10))
        g.call("seconds", t=1.8)
        self.shot("map-scrolling.png")
        g.wait(field="LevelEditor", component="LevelEditor", name="scrolling", equals=False, timeout=20)
        self.assertEqual(self.editor()["mapsInScene"], [1, 2])
        self.assertEqual(g.call("position", path="Main Camera")["x"], 0.0)
        first = self.capsule("Map1/Capsule1")
        self.assertEqual((first["capsuleType"], first["levelNumber"]), (CURRENT, 11))
        self.assertEqual(first["bossName"], "Rodiri")
        g.call("seconds", t=6.0)
        self.assertTrue(self.feet_at("Map1/Capsule1"), "the avatar walked in to the new map's first capsule")
        self.assertFalse(g.call("active", path=GLOBE)["active"], "no bubble after walking onto a map")
        self.shot("map-desierto.png")
        self.open_globe("Map1/Capsule1", 11)
        level = self.level_scene("Map1/Capsule1")
        g.call("click", path=GLOBE + "/Panel/YesButton")
        g.wait(scene=level)

    def beat_vivired_and_scroll_on(self):
        """From the boss capsule of the first map: the boss bot beats Vivired, the win window leads back to
        the map, and the map scrolls on to the next layout."""
        g = self.game
        g.call("frames", n=2)
        bot = BossBot(g)
        for _ in range(6000):
            bot.step()
            if g.call("inspect", path="Vivired")["components"]["Vivired"]["isDead"]:
                break
        else:
            self.fail("Vivired was not beaten in time")
        g.wait(timeout=60, active=CANVAS + "WinWindow", value=True)
        self.assertEqual(self.saved()["map"]["currentLevel"], 10)
        g.call("click", path=CANVAS + "WinWindow/Panel/ContinueButton")
        g.wait(timeout=30, scene="RoadmapScreen")
        g.call("frames", n=3)
        self.assertTrue(self.editor()["scrolling"], "back from the boss the map moves on")
        g.wait(field="LevelEditor", component="LevelEditor", name="scrolling", equals=False, timeout=20)
        self.assertEqual(self.editor()["mapsInScene"], [1, 2])
        self.assertEqual(self.capsule("Map1/Capsule1")["capsuleType"], CURRENT)

    def test_the_boss_capsules_open_their_stages(self):
        # The first map's boss, and the third map's after the chain's first round.
        cases = [("first", {"levels": [0, 1, 2], "currentMapIndex": 0, "currentLevel": 9, "playerCurrentPos": 8,
                            "difficulty": 0}, [0, 1], "Map0/Capsule10", 10, "Vivired", "popup-boss-vivired.png"),
                 ("third", {"levels": [0, 1, 2], "currentMapIndex": 2, "currentLevel": 29, "playerCurrentPos": 28,
                            "difficulty": 2}, [2, 0], "Map2/Capsule10", 30, "Zorariz", "popup-boss.png")]
        for name, progress, maps, path, number, boss, picture in cases:
            with self.subTest(boss=boss):
                self.start(name, "RoadmapScreen", progress)
                g = self.game
                self.assertEqual(self.editor()["mapsInScene"], maps, "after the last map the chain starts again")
                capsule = self.capsule(path)
                self.assertEqual((capsule["capsuleType"], capsule["levelNumber"], capsule["bossName"]),
                                 (CURRENT, number, boss))
                self.assert_marks(path.split("/")[0], [COMPLETED] * 9 + [CURRENT])
                g.call("seconds", t=1.6)
                if name == "third":
                    self.shot("map-nieve.png")
                mark = g.call("mark")["mark"]
                self.open_globe(path, number)
                self.shot(picture)
                g.call("click", path=GLOBE + "/Panel/YesButton")
                stage = boss + "BossScreen"
                if stage in g.call("scenes")["scenes"]:
                    g.wait(scene=stage)
                    if name == "first":
                        self.beat_vivired_and_scroll_on()
                else:
                    # Until the boss stage exists the bubble closes and the map stays usable.
                    g.call("wait", until={"log": "unknown scene: " + stage}, since=mark, timeout=10)
                    g.wait(active=GLOBE, value=False)
                    self.assertEqual(g.call("scenes")["current"], "RoadmapScreen")
                self.assertEqual(self.game.stop(), 0)

    @unittest.skipUnless(all(shutil.which(t) for t in ("Xvfb", "xdotool")), "needs Xvfb and xdotool")
    @unittest.skipIf(real_window.sanitizer() == "tsan", "the X and GL libraries are not built for the thread sanitizer")
    def test_a_childs_double_taps_in_a_real_window(self):
        # A real window on a virtual display, a real pointer: a double tap on a capsule walks the
        # avatar there once and opens the bubble once; a double tap on its yes opens the level once.
        screen = VirtualDisplay()
        self.addCleanup(screen.stop)
        env = screen.env
        self.start("window", "RoadmapScreen", {"levels": [0, 1, 2], "currentMapIndex": 0, "currentLevel": 2,
                                               "playerCurrentPos": 1, "difficulty": 0}, window_env=env)
        g = self.game
        g.call("resize", width=900, height=560, n=10)
        run = lambda *args: subprocess.run(args, env=env, capture_output=True, text=True, check=True,
                                           timeout=20).stdout
        window = screen.find_window()

        def double_tap(path):
            box = g.call("rect", path=path)
            run("xdotool", "mousemove", "--window", window, str(int(box["x"] + box["width"] / 2)),
                str(int(box["y"] + box["height"] / 2)), "click", "--repeat", "2", "--delay", "100", "1")

        g.call("seconds", t=1.6)
        double_tap("Map0/Capsule3")
        g.wait(active=GLOBE, value=True, timeout=20)
        self.assertTrue(self.feet_at("Map0/Capsule3"))
        self.assertEqual(self.saved()["map"]["playerCurrentPos"], 2)
        g.call("seconds", t=0.6)
        mark = g.call("mark")["mark"]
        level = self.level_scene("Map0/Capsule3")
        double_tap(GLOBE + "/Panel/YesButton")
        g.wait(scene=level, timeout=20)
        g.call("seconds", t=0.5)
        built = [l for l in g.call("log", since=mark)["lines"] if "unknown scene" in l["text"]]
        self.assertEqual(built, [])
        self.assertEqual(g.call("scenes")["current"], level)


if __name__ == "__main__":
    unittest.main()

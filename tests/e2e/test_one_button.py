"""One-button play with a game controller only, through the automation port against the real backend:
from the title screen to the home screen, where the d-pad reaches the settings and A turns "Un solo botón"
on; onto the world map and into the first level, whose attack button has gone and whose special button
is only the gauge of its charge (a tap on it jumps). There B jumps instead of pausing, Start still
pauses, and the section bot plays the level to the chest pressing only jumps, each with the next of A,
B, X and Y: the avatar strikes the enemies by itself. The win window's A takes
the player back to the map with the chest's coins, the level and the beaten enemies in the profile file;
back home, the d-pad and A buy a potion in the shop.
With PASO_SHOTS_DIR set, the settings row and the level's controls are kept as screenshots."""

import itertools
import json
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(__file__)
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
from backend import Backend, write_player  # noqa: E402
from pasoclient import GameProcess  # noqa: E402
from section_bot import play_level  # noqa: E402

GAME = os.environ["PASO_GAME"]
SERVER = os.environ["PASO_SERVER"]
SHOTS = os.environ.get("PASO_SHOTS_DIR")
EMAIL = "uno@example.com"
PASSWORD = "Secreta123"
SETTINGS = "RoadCanvas/PopUpSettings"
SHOP = "MainCanvas/ShopScroll/Viewport/Content/"


class FaceButtons:
    """The game as the section bot sees it in one-button play: each of its jumps is pressed with the next
    of the controller's face buttons."""

    def __init__(self, game):
        self.game = game
        self.jumps = itertools.cycle(["pad_a", "pad_b", "pad_x", "pad_y"])
        self.pressed = set()

    def call(self, cmd, **args):
        if cmd == "key" and args.get("key") == "jump":
            args["key"] = next(self.jumps)
            self.pressed.add(args["key"])
        return self.game.call(cmd, **args)


# The bot's jump goes through FaceButtons; it never attacks (the avatar does).
ONE_BUTTON = {"jump": "jump", "attack": None}


class OneButtonTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.backend = Backend(SERVER, cls.tmp.name)
        cls.tokens = cls.backend.new_player("Uno", EMAIL, PASSWORD)

    @classmethod
    def tearDownClass(cls):
        cls.backend.stop()
        cls.tmp.cleanup()

    def setUp(self):
        self.folder = os.path.join(self.tmp.name, "game")
        os.makedirs(self.folder)
        profile = {"name": "Uno", "email": EMAIL, "accountStatus": 3, "coins": 300,
                   "hairStyles": [{"itemID": 0}], "equipment": [{"itemID": 0}], "inventory": [],
                   "avatar": {"nickName": "Uno", "rank": 1, "gender": 1, "hairStyle": 0, "currentEnergy": 4.0,
                              "skinTone": 1, "skin": 0, "itemSlot": 0}}
        write_player(self.folder, profile, self.tokens)
        self.game = GameProcess(GAME, self.folder, ["--api", self.backend.url, "--scene", "TitleScreen"])
        self.game.start()
        self.addCleanup(lambda: self.game.proc is None or self.assertEqual(self.game.stop(), 0))
        self.game.wait(scene="TitleScreen")

    def pad(self, button, frames=20):
        """One press of a controller button, then time for a child's next press."""
        self.game.call("key", key="pad_" + button)
        self.game.call("frames", n=frames)

    def saved(self, name="PlayerData.json"):
        with open(os.path.join(self.folder, name), encoding="utf-8") as f:
            return json.load(f)

    def selected(self):
        return self.game.call("inspect", path="EventSystem")["components"]["EventSystem"]["selected"] or ""

    def walk_focus(self, direction, target, steps=8):
        """Moves the focus with the d-pad until it is on `target` (a path's end)."""
        for _ in range(steps):
            if self.selected().endswith(target):
                return
            self.pad(direction)
        self.assertTrue(self.selected().endswith(target), self.selected())

    def shot(self, name):
        if SHOTS:
            self.game.call("frames", n=2)
            self.game.call("screenshot", file="one-button-" + name)

    def test_one_button_level_to_the_chest_and_back(self):
        g = self.game
        g.call("frames", n=20)
        self.pad("a")
        g.wait(scene="HomeScreen")
        g.call("frames", n=20)

        # The settings through the d-pad: up to the corner button, A, down the rows to the switch.
        self.pad("down")
        self.walk_focus("up", "SettingsButton")
        self.walk_focus("right", "SettingsButton")
        self.pad("a")
        g.wait(active=SETTINGS, value=True)
        g.call("frames", n=20)
        self.walk_focus("down", "OneButtonSlider", steps=12)
        self.pad("a")
        slider = g.call("inspect", path=SETTINGS + "/Panel/OneButtonSlider")["components"]["Slider"]
        self.assertEqual(slider["value"], 1.0, "A turns the switch on")
        self.shot("settings.png")
        self.pad("b", frames=40)
        self.assertFalse(g.call("active", path=SETTINGS)["active"])
        self.assertEqual(self.saved("settings.json").get("OneButton"), 1, "stored at once")
        self.assertTrue(self.selected().endswith("SettingsButton"), "the focus is back on the corner button")

        # Down and left to "¡A jugar!", whose A goes on to the world map; A asks for the first capsule,
        # down and A enter it.
        self.pad("down")
        self.walk_focus("left", "RoadCanvas/PlayButton")
        self.pad("a")
        g.wait(scene="RoadmapScreen")
        g.call("frames", n=30)
        self.pad("a")
        g.wait(active="MainCanvas/PopUpGlobe", value=True, timeout=20)
        g.call("frames", n=20)
        self.pad("down")
        self.assertEqual(self.selected(), "MainCanvas/PopUpGlobe/Panel/YesButton")
        level = g.call("inspect", path="Map0/Capsule1")["components"]["MapButton"]["sceneToLoad"]
        before = self.saved()
        self.pad("a")
        g.wait(scene=level, timeout=20)
        g.call("frames", n=30)

        # The level in one-button play: the tap area is there, the attack buttons are not.
        player = g.call("inspect", path="Player")["components"]["Player"]
        self.assertTrue(player["oneButton"])
        self.assertTrue(g.call("active", path="MainCanvas/TapArea")["active"])
        self.assertTrue(g.call("active", path="MainCanvas/JumpButton")["active"])
        self.assertFalse(g.call("active", path="MainCanvas/AttackButton")["active"])
        self.assertTrue(g.call("active", path="MainCanvas/SpecialButton")["active"], "the special's gauge")
        self.shot("level.png")
        # B jumps and does not pause; Start pauses and resumes.
        self.pad("b", frames=2)
        self.assertEqual(g.call("time")["timeScale"], 1.0)
        self.assertGreater(g.call("inspect", path="Player")["components"]["Player"]["velocityY"], 5.0)
        g.call("frames", n=60)
        # A tap on the special's gauge is a tap on the play area: a jump.
        g.wait(field="Player", component="Player", name="isGrounded", equals=True)
        g.call("click", path="MainCanvas/SpecialButton", n=3)
        self.assertGreater(g.call("inspect", path="Player")["components"]["Player"]["velocityY"], 5.0)
        g.call("frames", n=60)
        self.pad("start")
        self.assertEqual(g.call("time")["timeScale"], 0.0, "Start pauses")
        self.pad("start")
        self.assertEqual(g.call("time")["timeScale"], 1.0, "and resumes")

        # A jumps too, and leaves the corner button alone: the focus goes nowhere, nothing pauses.
        self.pad("a", frames=60)
        self.pad("a", frames=2)
        self.assertEqual(self.selected(), "")
        self.assertEqual(g.call("time")["timeScale"], 1.0)

        # The bot presses only jumps; the avatar strikes by itself.
        pad = FaceButtons(g)
        end, enemies, _ = play_level(pad, ONE_BUTTON)
        self.assertEqual(end, "WinWindow", "reached x %.1f" % g.call("position", path="Player")["x"])
        self.assertEqual(pad.pressed, {"pad_a", "pad_b", "pad_x", "pad_y"}, "every face button jumped")
        g.call("frames", n=20)
        self.pad("a")
        g.wait(scene="RoadmapScreen", timeout=20)
        g.call("frames", n=20)
        after = self.saved()
        self.assertEqual(after["map"]["currentLevel"], 1, "the first level is played")
        played = before.get("medalConditions", {}).get("levelsPlayed", 0)
        self.assertEqual(after["medalConditions"]["levelsPlayed"], played + 1)
        self.assertGreater(after["coins"], before["coins"], "the chest's coins are kept")
        if enemies.total:
            beaten = before.get("medalConditions", {}).get("beatedEnemies", 0)
            self.assertGreater(len(enemies.beaten), 0, "the avatar struck by itself")
            self.assertEqual(after["medalConditions"]["beatedEnemies"], beaten + len(enemies.beaten))
        self.pad("b")
        g.wait(scene="HomeScreen")

        # The shop is the same in one-button play: the d-pad to "Tienda", the potions tab, A on a buy
        # button pays, and B goes back home.
        g.call("frames", n=20)
        self.pad("down")
        self.walk_focus("down", "RoadCanvas/MuseumButton")
        self.walk_focus("right", "RoadCanvas/ShopButton")
        self.pad("a")
        g.wait(scene="ShopScreen")
        g.call("frames", n=20)
        self.pad("down")
        self.walk_focus("down", "MainCanvas/PotionsTab")
        self.pad("a")
        g.wait(exists=SHOP + "ShopItem0", value=True)
        g.call("frames", n=20)
        self.walk_focus("down", "BuyButton")
        coins = self.saved()["coins"]
        self.pad("a", frames=30)
        self.assertLess(self.saved()["coins"], coins, "A on the buy button paid")
        self.assertEqual(len(self.saved()["inventory"]), 1, "and the potion is in the inventory")
        self.pad("b")
        g.wait(scene="HomeScreen")


if __name__ == "__main__":
    unittest.main()

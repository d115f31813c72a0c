"""The game with a game controller only, and with the keyboard only, through the automation port against
the real backend: from the title screen to the home screen, into the shop to buy a hair style and back,
into the museum to claim an earned medal and back, onto the world map and into the first level, played to the chest by the section bot through the same
input (A or Space jumps, X attacks); the win window's button takes the player back to the map with the
chest's coins and the level in the profile file, and back goes home. The d-pad or the arrows move the
focus, A or Return press, B or Escape go back. With PASO_SHOTS_DIR set, the focus highlight on each
screen is kept as a screenshot."""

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
from section_bot import CONTROLLER, KEYBOARD, play_level  # noqa: E402

GAME = os.environ["PASO_GAME"]
SERVER = os.environ["PASO_SERVER"]
SHOTS = os.environ.get("PASO_SHOTS_DIR")
EMAIL = "mando@example.com"
PASSWORD = "Secreta123"
CONTENT = "MainCanvas/ShopScroll/Viewport/Content/"
PAGE = "MainCanvas/Museum/MedalsPanel/Page/"
# The first steps medal (1,000 steps, met by the profile's 12,000) pays this.
MEDAL_COINS = 20
# What each input kind presses for the player's moves: the focus moves, pressing, going back, and the
# section bot's jump and attack in the level.
INPUTS = {
    "controller": {"up": "pad_up", "down": "pad_down", "left": "pad_left", "right": "pad_right",
                   "a": "pad_a", "b": "pad_b", "bot": CONTROLLER},
    "keyboard": {"up": "up", "down": "down", "left": "left", "right": "right",
                 "a": "return", "b": "escape", "bot": KEYBOARD},
}


class ControllerOnlyTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.backend = Backend(SERVER, cls.tmp.name)
        cls.tokens = cls.backend.new_player("Mando", EMAIL, PASSWORD)

    @classmethod
    def tearDownClass(cls):
        cls.backend.stop()
        cls.tmp.cleanup()

    def start(self, kind):
        self.keys = INPUTS[kind]
        self.kind = kind
        folder = os.path.join(self.tmp.name, kind)
        self.folder = folder
        os.makedirs(folder)
        profile = {"name": "Mando", "email": EMAIL, "accountStatus": 3, "coins": 300,
                   "hairStyles": [{"itemID": 0}], "equipment": [{"itemID": 0}], "inventory": [],
                   "medalConditions": {"steps": 12000},
                   "avatar": {"nickName": "Mando", "rank": 1, "gender": 0, "hairStyle": 0, "currentEnergy": 4.0,
                              "skinTone": 2, "skin": 0, "itemSlot": 0}}
        write_player(folder, profile, self.tokens)
        self.game = GameProcess(GAME, folder, ["--api", self.backend.url, "--scene", "TitleScreen"])
        self.game.start()
        self.addCleanup(lambda: self.game.proc is None or self.assertEqual(self.game.stop(), 0))
        self.game.wait(scene="TitleScreen")

    def pad(self, button, frames=20):
        """One press of a controller button or its key, then time for a child's next press."""
        self.game.call("key", key=self.keys[button])
        self.game.call("frames", n=frames)

    def walk(self, direction, path, steps):
        """Presses the direction until the focus is on the path, as a child steers to what they want."""
        for _ in range(steps):
            if self.selected() == path:
                break
            self.pad(direction, frames=10)
        self.assertEqual(self.selected(), path)

    def saved(self):
        with open(os.path.join(self.folder, "PlayerData.json"), encoding="utf-8") as f:
            return json.load(f)

    def focus(self):
        return self.game.call("inspect", path="EventSystem")["components"]["EventSystem"]

    def selected(self):
        return self.focus()["selected"] or ""

    def shot(self, name):
        if SHOTS:
            self.game.call("frames", n=2)
            self.game.call("screenshot", file="%s-%s" % (self.kind, name))

    def test_controller(self):
        self.title_home_shop_and_a_level("controller")

    def test_keyboard(self):
        self.title_home_shop_and_a_level("keyboard")

    def title_home_shop_and_a_level(self, kind):
        self.start(kind)
        g = self.game
        g.call("frames", n=20)
        self.pad("a")
        g.wait(scene="HomeScreen")
        g.call("frames", n=20)

        # The first press shows the focus on the button A would press; the d-pad walks the buttons.
        self.assertFalse(self.focus()["focusVisible"])
        self.pad("down")
        self.assertEqual(self.selected(), "RoadCanvas/PlayButton")
        self.assertTrue(self.focus()["focusVisible"])
        self.shot("focus-home.png")
        self.pad("down")
        self.assertEqual(self.selected(), "RoadCanvas/MuseumButton")
        self.pad("right")
        self.assertEqual(self.selected(), "RoadCanvas/ShopButton")
        self.pad("a")
        g.wait(scene="ShopScreen")
        g.call("frames", n=20)

        # From the corner button down to the tabs, left to the hair styles, then down to a buy button.
        self.pad("down")
        self.pad("down")
        for _ in range(3):
            if self.selected() == "MainCanvas/HairTab":
                break
            self.pad("left")
        self.assertEqual(self.selected(), "MainCanvas/HairTab")
        self.pad("a")
        g.wait(exists=CONTENT + "ShopItem0", value=True)
        g.call("frames", n=20)
        for _ in range(4):
            if self.selected().endswith("BuyButton"):
                break
            self.pad("down")
        self.assertTrue(self.selected().endswith("BuyButton"), self.selected())
        for _ in range(6):
            card = self.selected().rsplit("/", 1)[0]
            if g.call("inspect", path=card)["components"]["ShopScrollItemBehaviour"]["canBuy"]:
                break
            self.pad("right")
        self.shot("focus-shop.png")
        card = self.selected().rsplit("/", 1)[0]
        self.assertTrue(g.call("inspect", path=card)["components"]["ShopScrollItemBehaviour"]["canBuy"])
        coins = int(g.call("text", path="MainCanvas/TopBar/Coins/Value")["text"])
        self.pad("a", frames=30)
        self.assertLess(int(g.call("text", path="MainCanvas/TopBar/Coins/Value")["text"]), coins)
        self.assertFalse(g.call("inspect", path=card)["components"]["ShopScrollItemBehaviour"]["canBuy"])

        # B goes back home; in the museum the focus reaches the medal the player has earned, A opens
        # its card and its claim button pays, and B goes back home again.
        self.pad("b")
        g.wait(scene="HomeScreen")
        g.call("frames", n=20)
        self.pad("down")
        self.pad("down")
        self.assertEqual(self.selected(), "RoadCanvas/MuseumButton")
        self.pad("a")
        g.wait(scene="MuseumScreen")
        g.wait(exists=PAGE + "Medal0", value=True)
        g.call("frames", n=30)
        # From the corner button down onto the top row of cards, then left to its first card.
        self.pad("down")
        self.pad("down")
        self.walk("left", PAGE + "Medal0", steps=4)
        self.shot("focus-medal.png")
        self.pad("a", frames=40)
        g.wait(field=PAGE + "Medal0", component="MedalContainerHandler", name="canPressButton", equals=True)
        self.walk("down", PAGE + "Medal0/Details/ClaimButton", steps=2)
        coins = int(g.call("text", path="MainCanvas/TopBar/Coins/Value")["text"])
        self.pad("a", frames=30)
        self.assertEqual(int(g.call("text", path="MainCanvas/TopBar/Coins/Value")["text"]), coins + MEDAL_COINS)
        self.assertTrue(g.call("inspect", path=PAGE + "Medal0")["components"]["MedalContainerHandler"]["claimed"])
        self.pad("b")
        g.wait(scene="HomeScreen")
        g.call("frames", n=20)

        # A goes on to the world map.
        self.pad("a")
        g.wait(scene="RoadmapScreen")
        g.call("frames", n=30)
        self.pad("a")
        g.wait(active="MainCanvas/PopUpGlobe", value=True, timeout=20)
        g.call("frames", n=20)
        # B says no and closes the bubble; A asks again, and A on the bubble enters the level.
        self.pad("b", frames=40)
        self.assertFalse(g.call("active", path="MainCanvas/PopUpGlobe")["active"])
        self.pad("a")
        g.wait(active="MainCanvas/PopUpGlobe", value=True, timeout=20)
        g.call("frames", n=20)
        self.pad("down")
        self.assertEqual(self.selected(), "MainCanvas/PopUpGlobe/Panel/YesButton")
        self.shot("focus-globe.png")
        level = g.call("inspect", path="Map0/Capsule1")["components"]["MapButton"]["sceneToLoad"]
        before = self.saved()
        self.pad("a")
        g.wait(scene=level, timeout=20)
        g.call("frames", n=30)
        # In the level the focus keys leave the corner buttons alone: A jumps and does not pause.
        self.pad("right")
        self.assertFalse(self.focus()["focusVisible"])
        self.pad("a")
        self.assertEqual(g.call("time")["timeScale"], 1.0)

        # The bot plays the tutorial to the chest through the same input.
        end, _, _ = play_level(g, self.keys["bot"])
        self.assertEqual(end, "WinWindow", "reached x %.1f" % g.call("position", path="Player")["x"])
        g.call("frames", n=20)
        self.shot("focus-win.png")
        self.pad("a")
        g.wait(scene="RoadmapScreen", timeout=20)
        g.call("frames", n=20)
        after = self.saved()
        self.assertEqual(after["map"]["currentLevel"], 1, "the first level is played")
        played = before.get("medalConditions", {}).get("levelsPlayed", 0)
        self.assertEqual(after["medalConditions"]["levelsPlayed"], played + 1)
        self.assertGreater(after["coins"], before["coins"], "the chest's coins are kept")
        self.pad("b")
        g.wait(scene="HomeScreen")


if __name__ == "__main__":
    unittest.main()

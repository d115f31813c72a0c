"""Large text on every screen: the "Letra grande" switch of the settings pop-up turns it on, and then
every screen, each of its panels and pop-ups, at 4:3 and at 21:9, is laid out with no label whose text
overflows its rectangle, runs past the screen's edge or lies over another label.

One game process visits everything and resizes between the looks. With PASO_SHOTS_DIR set, a
screenshot of each look is kept there (the pictures in docs/ui/large-text/ are made this way)."""

import json
import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
from pasoclient import GameProcess  # noqa: E402

GAME = os.environ["PASO_GAME"]
SHOTS = os.environ.get("PASO_SHOTS_DIR")
SHAPES = [(1440, 1080), (2520, 1080)]
LARGE = 1.3

# The screens, each with the canvas whose panels and pop-ups are shown one at a time.
SCREENS = [
    ("StartScreen", "StartCanvas"),
    ("TitleScreen", "Canvas"),
    ("AvatarProgressionScreen", "Canvas"),
    ("HomeScreen", "RoadCanvas"),
    ("RoadmapScreen", "MainCanvas"),
    ("MuseumScreen", "MainCanvas"),
    ("ShopScreen", "MainCanvas"),
    ("AvatarScreen", "MainCanvas"),
    ("ParentsScreen", "MainCanvas"),
    ("QuizScreen", "QuizCanvas"),
    ("GeneratedLevelScreen", "MainCanvas"),
    ("ViviredBossScreen", "MainCanvas"),
]
# What a screen hides until a player reaches it: panels, windows, pop-ups, hints.
HIDDEN_PART = re.compile(r"(Panel|Window|PopUp|Gate|Hint|Info|Validation|Globe|Delete)$")
# Panels whose code arranges them as they open: reached as a player reaches them instead.
ARRANGED = {"RoadCanvas/DailyRewardPopUp", "StartCanvas/WristbandPanel/MessagePanel",
            "MainCanvas/Inventory/EmptyHint", "MainCanvas/PopUpGlobe"}
MESSAGE = "StartCanvas/WristbandPanel/MessagePanel"
# The wristband screen's messages and the buttons each one offers; retry with play-on has its row
# arranged by the message's code (a unit test of the band screen looks at it).
MESSAGE_BUTTONS = [("RetryButton", "OtherBandButton"), ("PlayOnButton",)]
# Nothing answers here: the game's requests fail at once, as offline.
OFFLINE = "http://127.0.0.1:9"


class LargeTextTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.game = GameProcess(GAME, self.tmp.name, ["--api", OFFLINE],
                                screenshot_dir=SHOTS or os.path.join(self.tmp.name, "shots"))
        self.game.start()
        self.faults = []
        self.looks = 0

    def tearDown(self):
        code = self.game.stop()
        self.tmp.cleanup()
        self.assertEqual(code, 0)

    def look(self, name):
        """Checks the frame at both shapes; keeps a half-size screenshot of each when asked to."""
        g = self.game
        for width, height in SHAPES:
            g.call("resize", width=width, height=height, n=3)
            check = g.call("overflows")
            self.assertAlmostEqual(check["textScale"], LARGE, places=3)
            self.looks += 1
            where = "%s at %dx%d" % (name, width, height)
            for t in check["texts"]:
                self.faults.append("%s: %s %r needs %.0fx%.0f in %.0fx%.0f" % (
                    where, t["path"], t["text"][:40], t["neededWidth"], t["neededHeight"], t["width"], t["height"]))
            for a, b in check["overlaps"]:
                self.faults.append("%s: %s lies over %s" % (where, a, b))
            for path in check["offscreen"]:
                self.faults.append("%s: %s runs past the screen's edge" % (where, path))
            if SHOTS:
                g.call("resize", width=width // 2, height=height // 2, n=2)
                g.call("screenshot", file="%s-%s.png" % (name, "4x3" if width * 3 == height * 4 else "21x9"))

    def parts(self, canvas):
        """The panels of a canvas (two levels down) as (path, shown)."""
        objects = self.game.call("objects", includeInactive=True)["objects"]
        return [(o["path"], o["activeSelf"]) for o in objects
                if o["path"].startswith(canvas + "/") and o["path"].count("/") <= 2
                and HIDDEN_PART.search(o["path"].rsplit("/", 1)[-1])]

    def look_at_hidden_parts(self, scene, canvas):
        """Shows each hidden panel alone: the screen's other panels step aside as they do in play."""
        g = self.game
        parts = self.parts(canvas)
        shown = [path for path, active in parts if active and path.count("/") == 1]
        for path, active in parts:
            if active or path in ARRANGED:
                continue
            parent = path.rsplit("/", 1)[0]
            inside = parent.count("/") > 0
            aside = [p for p in shown if p != parent]
            for p in aside:
                g.call("show", path=p, active=False)
            if inside:
                g.call("show", path=parent)
            g.call("show", path=path)
            # Pop-ups play their entrance first.
            g.call("frames", n=40)
            self.look("%s-%s" % (scene, path.split("/", 1)[1].replace("/", "-")))
            g.call("show", path=path, active=False)
            if inside and parent not in shown:
                g.call("show", path=parent, active=False)
            for p in aside:
                g.call("show", path=p)
            g.call("frames", n=2)

    def turn_large_text_on(self):
        g = self.game
        g.call("load", scene="HomeScreen")
        g.call("frames", n=2)
        self.assertEqual(g.call("overflows")["textScale"], 1.0, "text starts at its normal size")
        g.call("click", path="RoadCanvas/TopBar/SettingsButton")
        g.wait(active="RoadCanvas/PopUpSettings", value=True)
        g.call("click", path="RoadCanvas/PopUpSettings/Panel/TextSizeSlider")
        g.call("frames", n=2)
        check = g.call("overflows")
        self.assertAlmostEqual(check["textScale"], LARGE, places=3, msg="the open screen changes at once")
        self.assertGreater(check["grown"], check["checked"] // 2, check)
        with open(os.path.join(self.tmp.name, "settings.json"), encoding="utf-8") as f:
            self.assertEqual(json.load(f)["TextSize"], 1)
        g.call("frames", n=40)
        self.look("HomeScreen-PopUpSettings")
        # The parental gate opens from the settings' grown-up button.
        g.call("click", path="RoadCanvas/PopUpSettings/Panel/ParentsButton")
        g.wait(active="RoadCanvas/ParentalGate", value=True)
        g.call("frames", n=40)
        self.look("HomeScreen-ParentalGate")

    def test_every_screen_in_large_text_at_4x3_and_21x9(self):
        g = self.game
        self.turn_large_text_on()
        for scene, canvas in SCREENS:
            g.call("load", scene=scene)
            g.call("frames", n=40)
            self.look(scene)
            self.look_at_hidden_parts(scene, canvas)
        # The wristband screen's messages with the buttons each one shows.
        g.call("load", scene="StartScreen")
        g.call("show", path="StartCanvas/SigninPanel", active=False)
        g.call("show", path="StartCanvas/WristbandPanel")
        g.call("show", path=MESSAGE)
        for shown in MESSAGE_BUTTONS:
            for button in ("RetryButton", "OtherBandButton", "PlayOnButton"):
                g.call("show", path=MESSAGE + "/" + button, active=button in shown)
            g.call("frames", n=2)
            self.look("StartScreen-WristbandMessage-" + "-".join(shown))
        # The map's bubble over the first capsule, after the avatar has walked there.
        g.call("load", scene="HomeScreen")
        g.call("click", path="RoadCanvas/PlayButton")
        g.wait(scene="RoadmapScreen")
        g.call("frames", n=30)
        g.call("click", path="Map0/Capsule1")
        g.wait(active="MainCanvas/PopUpGlobe", value=True, timeout=20)
        g.call("frames", n=40)
        self.look("RoadmapScreen-PopUpGlobe")
        # The avatar editor's potions, none owned yet.
        g.call("load", scene="AvatarScreen")
        g.call("click", path="MainCanvas/ItemSlot")
        g.wait(active="MainCanvas/Inventory/EmptyHint", value=True)
        g.call("frames", n=40)
        self.look("AvatarScreen-no-potions")
        # The daily gift, opened from the home screen once its time check has ended.
        g.call("load", scene="HomeScreen")
        g.call("click", path="RoadCanvas/DailyButton")
        g.wait(field="RoadCanvas/DailyRewardPopUp", component="DailyReward", name="checking", equals=False,
               timeout=20)
        g.call("frames", n=40)
        self.look("HomeScreen-DailyRewardPopUp")
        # The pause pop-up of a level, reached as a player reaches it.
        g.call("load", scene="GeneratedLevelScreen")
        g.call("frames", n=10)
        g.call("click", path="MainCanvas/TopBar/PauseButton")
        g.wait(active="MainCanvas/PopUpPause", value=True)
        self.look("GeneratedLevelScreen-paused")
        self.assertGreater(self.looks, 60)
        self.assertEqual(self.faults, [], "\n".join(self.faults))

    def test_the_setting_survives_a_restart_and_normal_text_is_back_at_once(self):
        g = self.game
        self.turn_large_text_on()
        g.stop()
        g.start()
        g.call("load", scene="HomeScreen")
        g.call("frames", n=2)
        self.assertAlmostEqual(g.call("overflows")["textScale"], LARGE, places=3)
        g.call("click", path="RoadCanvas/TopBar/SettingsButton")
        g.wait(active="RoadCanvas/PopUpSettings", value=True)
        g.call("frames", n=2)
        self.assertEqual(g.call("field", path="RoadCanvas/PopUpSettings/Panel/TextSizeSlider",
                                component="Slider", field="value")["value"], 1.0, "the switch shows large text")
        g.call("click", path="RoadCanvas/PopUpSettings/Panel/TextSizeSlider")
        g.call("frames", n=2)
        check = g.call("overflows")
        self.assertEqual((check["textScale"], check["grown"]), (1.0, 0))


if __name__ == "__main__":
    unittest.main()

"""The app's screens driven through the automation port as a player taps through them."""

import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
from pasoclient import GameProcess  # noqa: E402

GAME = os.environ["PASO_GAME"]
# Where to keep the title and home screenshots (the references in docs/ are made this way).
SHOTS = os.environ.get("PASO_SHOTS_DIR")


class NavigationTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.game = GameProcess(GAME, self.tmp.name)
        self.game.start()

    def tearDown(self):
        code = self.game.stop()
        self.tmp.cleanup()
        self.assertEqual(code, 0)

    def scene(self):
        return self.game.call("scenes")["current"]

    def shot(self, name):
        if SHOTS:
            self.game.call("frames", n=2)
            self.game.call("screenshot", file=name)

    def test_start_title_home_and_the_game_top_bar(self):
        g = self.game
        # A fresh start goes to sign-up; the title screen is opened directly.
        g.call("load", scene="TitleScreen")
        self.shot("title-screen.png")
        g.call("click", path="Canvas/Background/PlayBadge")
        g.wait(scene="HomeScreen")
        g.call("frames", n=1)
        self.assertEqual(g.call("text", path="RoadCanvas/TopBar/Coins/Value")["text"], "100")
        self.shot("home-screen.png")

        g.call("click", path="RoadCanvas/PlayButton")
        g.wait(scene="RoadmapScreen")
        g.call("frames", n=1)
        for button, shown in [("HomeButton", True), ("SettingsButton", False), ("PauseButton", False)]:
            self.assertEqual(g.call("active", path="MainCanvas/TopBar/" + button)["active"], shown, button)
        g.call("click", path="MainCanvas/TopBar/HomeButton")
        g.wait(scene="HomeScreen")

    def test_pause_stops_time_resume_restores_it_quit_opens_the_roadmap(self):
        g = self.game
        g.call("load", scene="LevelScreen")
        g.call("frames", n=2)
        g.call("click", path="MainCanvas/TopBar/PauseButton")
        g.call("frames", n=2)
        self.assertTrue(g.call("active", path="MainCanvas/PopUpPause")["active"])
        self.assertEqual(g.call("time")["timeScale"], 0.0)
        g.call("click", path="MainCanvas/PopUpPause/Panel/ResumeButton")
        g.call("frames", n=2)
        self.assertFalse(g.call("active", path="MainCanvas/PopUpPause")["active"])
        self.assertEqual(g.call("time")["timeScale"], 1.0)

        # Escape stands in for the pause button on the desktop.
        g.call("key", key="Escape")
        g.call("frames", n=2)
        self.assertTrue(g.call("active", path="MainCanvas/PopUpPause")["active"])
        self.assertEqual(g.call("time")["timeScale"], 0.0)
        g.call("click", path="MainCanvas/PopUpPause/Panel/QuitButton")
        g.wait(scene="RoadmapScreen")
        self.assertEqual(g.call("time")["timeScale"], 1.0, "leaving a paused level must not freeze the next screen")

    def test_closing_settings_through_the_exit_button_stores_the_profile(self):
        g = self.game
        g.call("load", scene="HomeScreen")
        g.call("frames", n=2)
        g.call("click", path="RoadCanvas/TopBar/SettingsButton")
        g.call("frames", n=2)
        self.assertTrue(g.call("active", path="RoadCanvas/PopUpSettings")["active"])
        # A press at the centre of a slider sets it to one half; the notifications switch flips.
        g.call("click", path="RoadCanvas/PopUpSettings/Panel/MusicSlider")
        g.call("click", path="RoadCanvas/PopUpSettings/Panel/NotificationsSlider")
        g.call("frames", n=2)
        g.call("click", path="RoadCanvas/PopUpSettings/Panel/ExitButton")
        g.wait(active="RoadCanvas/PopUpSettings", value=False)
        with open(os.path.join(self.tmp.name, "PlayerData.json"), encoding="utf-8") as f:
            config = json.load(f)["config"]
        self.assertAlmostEqual(config["musicVolume"], 0.5, delta=0.02)
        self.assertEqual(config["soundVolume"], 1.0)
        self.assertFalse(config["notifications"], "a tap flips the switch off")


if __name__ == "__main__":
    unittest.main()

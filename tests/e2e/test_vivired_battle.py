"""Vivired's battle played headless by a scripted avatar through the automation port, against the
real backend: a run that beats Vivired (the boss counter, the level and the win window in the
profile file), and a run with little energy in which the avatar does nothing and falls (Vivired
cheers, nothing is counted, the game-over flow leads to the roadmap). With PASO_SHOTS_DIR set, the
pictures of the battle go there (approach, each attack, the densest fog, victory)."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
sys.path.insert(0, os.path.dirname(__file__))
from backend import Backend  # noqa: E402
from boss_bot import BossBot  # noqa: E402
from pasoclient import GameProcess  # noqa: E402

GAME = os.environ["PASO_GAME"]
SERVER = os.environ["PASO_SERVER"]
SHOTS = os.environ.get("PASO_SHOTS_DIR")
WRITE_ENV = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "write-env.py")
EMAIL = "vivired@example.com"
PASSWORD = "saltarin-2024"
CANVAS = "MainCanvas/"
SCENE = "ViviredBossScreen"


class ViviredBattleTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.backend = Backend(SERVER, cls.tmp.name)
        cls.tokens = cls.backend.new_player("Bot", EMAIL, PASSWORD)

    @classmethod
    def tearDownClass(cls):
        cls.backend.stop()
        cls.tmp.cleanup()

    def start(self, name, energy):
        folder = os.path.join(self.tmp.name, name)
        os.makedirs(folder)
        self.folder = folder
        # The tenth level of the first map: its boss.
        profile = {"name": "Bot", "email": EMAIL, "accountStatus": 2,
                   "avatar": {"nickName": "Saltarín", "rank": 1, "gender": 0, "hairStyle": 1, "currentEnergy": energy,
                              "skinTone": 2, "skin": 1, "itemSlot": 0},
                   "map": {"currentLevel": 9, "playerCurrentPos": 9, "difficulty": 0}}
        with open(os.path.join(folder, "PlayerData.json"), "w", encoding="utf-8") as f:
            json.dump(profile, f)
        with open(os.path.join(folder, "HeaderData.json"), "w", encoding="utf-8") as f:
            json.dump(self.tokens, f)
        env = dict(os.environ, PASO_TEST_USER="", PASO_TEST_KEY="", PASO_TEST_PASSWORD="")
        subprocess.run([sys.executable, WRITE_ENV, "--output", os.path.join(folder, "env")], env=env, check=True)
        self.game = GameProcess(GAME, folder, ["--api", self.backend.url, "--scene", SCENE])
        self.game.start()
        self.addCleanup(lambda: self.assertEqual(self.game.stop(), 0))
        self.game.call("frames", n=2)

    def saved(self):
        with open(os.path.join(self.folder, "PlayerData.json"), encoding="utf-8") as f:
            return json.load(f)

    def shot(self, name):
        if SHOTS:
            self.game.call("screenshot", file=name)

    def active(self, path):
        return self.game.call("active", path=CANVAS + path)["active"]

    def vivired(self):
        return self.game.call("inspect", path="Vivired")["components"]

    def fog(self):
        return self.game.call("inspect", path="Main Camera")["components"]["CameraFog"]["density"]

    def play(self, bot, max_steps, until):
        """Steps the bot until until() holds; takes each picture of the battle once, when it shows."""
        pending = {"ball.png": "ViviredBall", "bomb.png": "ViviredBomb", "zombies.png": "Zombie",
                   "wind.png": "ViviredWind"}
        for step in range(max_steps):
            bot.step()
            if step == 20:
                self.shot("approach.png")
            if step % 5 == 0 and pending:
                names = {o["path"] for o in self.game.call("objects")["objects"]}
                for picture, thing in list(pending.items()):
                    if thing in names:
                        self.shot(picture)
                        del pending[picture]
            if until():
                return step
        self.fail("the battle did not end in time")

    def test_beating_vivired(self):
        self.start("win", 3.5)
        g = self.game
        self.play(BossBot(g), 6000, lambda: self.vivired()["Vivired"]["isDead"])
        self.assertEqual(self.saved()["medalConditions"]["beatedVivired"], 1, "counted at the defeat")
        self.assertEqual(self.saved()["map"]["currentLevel"], 9, "the level counts when the battle is left")
        g.wait(timeout=30, active=CANVAS + "WinChat", value=True)
        self.assertFalse(g.call("active", path=CANVAS + "BossHealth")["active"], "the dialog replaces the bar")
        g.call("seconds", t=1.0)
        self.shot("victory.png")
        g.wait(timeout=60, active=CANVAS + "WinWindow", value=True)
        self.shot("win-window.png")
        saved = self.saved()
        self.assertEqual(saved["map"]["currentLevel"], 10, "the roadmap moves on by one level")
        self.assertEqual(saved["medalConditions"]["beatedVivired"], 1, "counted once")
        self.assertGreater(saved["avatar"]["currentEnergy"], 3.0)
        self.assertFalse(self.active("GameOverWindow"))
        g.call("click", path=CANVAS + "WinWindow/Panel/ContinueButton")
        g.wait(timeout=30, scene="RoadmapScreen")

    def test_avatar_falls_and_vivired_cheers(self):
        self.start("lose", 0.6)
        g = self.game
        densest = 0.0

        class Idle(BossBot):
            def step(self):
                self.g.call("frames", n=self.n)

        def over():
            nonlocal densest
            density = self.fog()
            if density > densest + 1e-3:
                densest = density
                self.shot("fog-densest.png")
            return self.vivired()["Vivired"]["isPlayerDead"]

        self.play(Idle(g), 20000, over)
        self.assertGreater(densest, 0.0, "a bomb reached the avatar and thickened the fog")
        self.assertLessEqual(densest, 1.6 + 1e-3)
        g.call("seconds", t=1.0)
        self.assertEqual(g.call("field", path="Vivired/Mesh", component="Animator", field="state")["value"], "Win")
        self.shot("vivired-wins.png")
        window = "EmptyEnergyWindow"
        g.wait(timeout=30, active=CANVAS + window, value=True)
        self.shot("game-over.png")
        saved = self.saved()
        self.assertEqual(saved["medalConditions"]["beatedVivired"], 0, "losing is no win")
        self.assertEqual(saved["map"]["currentLevel"], 9)
        self.assertGreaterEqual(saved["avatar"]["currentEnergy"], 0.0, "never below zero in the profile")
        g.call("click", path=CANVAS + window + "/Panel/QuitButton")
        g.wait(timeout=30, scene="RoadmapScreen")


if __name__ == "__main__":
    unittest.main()

"""Rodiri's and Zorariz's battles played headless by a scripted avatar through the automation port,
against the real backend: for each boss a run that beats it (its counter, the level and the win
window in the profile file) and a run in which the avatar does nothing and falls (the boss cheers,
nothing is counted, the game-over flow). With PASO_SHOTS_DIR set, pictures of both battles go there."""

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
EMAIL = "rodiri@example.com"
PASSWORD = "saltarin-2024"
CANVAS = "MainCanvas/"
# Boss, scene, profile counter, and what to picture the first time it shows.
BOSSES = {
    "Rodiri": ("RodiriBossScreen", "beatedRodiri",
               {"rodiri-shot.png": "RodiriShot", "rodiri-zombie.png": "Zombie"}),
    "Zorariz": ("ZorarizBossScreen", "beatedZorariz",
                {"zorariz-bomb.png": "ZorarizBomb", "zorariz-zombie.png": "Zombie",
                 "zorariz-soda-rain.png": ("SodaPlatforms/SodaPlatform", 9.0)}),
}


class Idle(BossBot):
    def step(self):
        self.g.call("frames", n=self.n)


class RodiriZorarizBattleTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.backend = Backend(SERVER, cls.tmp.name)
        cls.tokens = cls.backend.new_player("Bot", EMAIL, PASSWORD)

    @classmethod
    def tearDownClass(cls):
        cls.backend.stop()
        cls.tmp.cleanup()

    def start(self, name, scene, energy, difficulty):
        folder = os.path.join(self.tmp.name, name)
        os.makedirs(folder)
        self.folder = folder
        level = 10 * difficulty + 9
        profile = {"name": "Bot", "email": EMAIL, "accountStatus": 2,
                   "avatar": {"nickName": "Saltarín", "rank": 1, "gender": 1, "hairStyle": 0, "currentEnergy": energy,
                              "skinTone": 0, "skin": 2, "itemSlot": 0},
                   "map": {"currentLevel": level, "playerCurrentPos": level, "difficulty": difficulty}}
        with open(os.path.join(folder, "PlayerData.json"), "w", encoding="utf-8") as f:
            json.dump(profile, f)
        with open(os.path.join(folder, "HeaderData.json"), "w", encoding="utf-8") as f:
            json.dump(self.tokens, f)
        env = dict(os.environ, PASO_TEST_USER="", PASO_TEST_KEY="", PASO_TEST_PASSWORD="")
        subprocess.run([sys.executable, WRITE_ENV, "--output", os.path.join(folder, "env")], env=env, check=True)
        self.game = GameProcess(GAME, folder, ["--api", self.backend.url, "--scene", scene])
        self.game.start()
        self.addCleanup(lambda: self.assertEqual(self.game.stop(), 0))
        self.game.call("frames", n=2)
        return level

    def saved(self):
        with open(os.path.join(self.folder, "PlayerData.json"), encoding="utf-8") as f:
            return json.load(f)

    def shot(self, name):
        if SHOTS:
            self.game.call("screenshot", file=name)

    def controller(self, boss):
        return self.game.call("inspect", path=boss)["components"][boss]

    def play(self, bot, boss, pictures, until, max_steps):
        pending = dict(pictures)
        for step in range(max_steps):
            bot.step()
            if step == 30 and pictures:
                self.shot(boss.lower() + "-approach.png")
            if step % 5 == 0 and pending:
                # Each picture once its thing is in view (some come from far right: left of a given x).
                seen = {}
                for o in self.game.call("objects")["objects"]:
                    seen[o["path"]] = min(seen.get(o["path"], 1e9), o["position"][0])
                for picture, thing in list(pending.items()):
                    name, left_of = thing if isinstance(thing, tuple) else (thing, 1e9)
                    if name in seen and seen[name] < left_of:
                        self.shot(picture)
                        del pending[picture]
            if until():
                return
        self.fail("the battle did not end in time")

    def win(self, boss, difficulty):
        scene, counter, pictures = BOSSES[boss]
        level = self.start(boss + "-win", scene, 3.5, difficulty)
        g = self.game
        self.play(BossBot(g), boss, pictures, lambda: self.controller(boss)["isDead"], 12000)
        self.assertEqual(self.saved()["medalConditions"][counter], 1)
        g.wait(timeout=30, active=CANVAS + "WinChat", value=True)
        g.call("seconds", t=1.0)
        self.shot(boss.lower() + "-victory.png")
        g.wait(timeout=60, active=CANVAS + "WinWindow", value=True)
        saved = self.saved()
        self.assertEqual(saved["map"]["currentLevel"], level + 1)
        self.assertEqual(saved["medalConditions"][counter], 1)
        self.assertFalse(g.call("active", path=CANVAS + "GameOverWindow")["active"])

    def lose(self, boss):
        scene, counter, _ = BOSSES[boss]
        level = self.start(boss + "-lose", scene, 0.25, 0)
        g = self.game
        self.play(Idle(g), boss, {}, lambda: self.controller(boss)["isPlayerDead"], 30000)
        g.call("seconds", t=1.0)
        self.assertEqual(g.call("field", path=boss + "/Mesh", component="Animator", field="state")["value"], "Win")
        self.shot(boss.lower() + "-wins.png")
        g.wait(timeout=30, active=CANVAS + "EmptyEnergyWindow", value=True)
        saved = self.saved()
        self.assertEqual(saved["medalConditions"][counter], 0)
        self.assertEqual(saved["map"]["currentLevel"], level)
        self.assertGreaterEqual(saved["avatar"]["currentEnergy"], 0.0)

    def test_beating_rodiri(self):
        self.win("Rodiri", 0)

    def test_rodiri_wins(self):
        self.lose("Rodiri")

    def test_beating_zorariz_on_the_third_map(self):
        # Difficulty 3: Zorariz's 100 becomes 125.
        self.win("Zorariz", 3)
        self.assertEqual(self.game.call("inspect", path="Zorariz")["components"]["Boss"]["health"], 125.0)

    def test_zorariz_wins(self):
        self.lose("Zorariz")


if __name__ == "__main__":
    unittest.main()

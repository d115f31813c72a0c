"""The test level played by a small scripted bot through the automation port, from the home screen:
it jumps at set places and off walls when the wall probe says so, attacks what stands ahead and
fires the special attack once charged. A full run reaches the chest and the win window, with the coins
and the level in the profile file and, after the next upload, in the backend's copy; a run with
little energy ends in the empty-energy window; a run that never jumps falls into the first gap.
Pause, resume and quit are tried by touch, keyboard and a simulated game controller, and a trip to the
background pauses the level."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
sys.path.insert(0, os.path.dirname(__file__))
from backend import Backend  # noqa: E402
from enemy_watch import EnemyWatch  # noqa: E402
from pasoclient import GameProcess  # noqa: E402

GAME = os.environ["PASO_GAME"]
SERVER = os.environ["PASO_SERVER"]
SHOTS = os.environ.get("PASO_SHOTS_DIR")
WRITE_ENV = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "write-env.py")
EMAIL = "bot@example.com"
PASSWORD = "saltarin-2024"
CANVAS = "MainCanvas/"
# Where the bot takes off before each gap (from, to: it presses again while a stun refuses the press).
GAP_JUMPS = [(17.6, 19.6), (73.0, 75.5)]
# It strikes an enemy this close ahead, and fires the charged special attack at one this close.
STRIKE_REACH = 2.4
SPECIAL_REACH = 8.0
COINS = 30


class LevelBotTest(unittest.TestCase):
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
        profile = {"name": "Bot", "email": EMAIL, "accountStatus": 2,
                   "avatar": {"nickName": "Saltarín", "rank": 1, "gender": 1, "hairStyle": 2, "currentEnergy": energy,
                              "skinTone": 1, "skin": 3, "itemSlot": 0}}
        self.write("PlayerData.json", profile)
        self.write("HeaderData.json", self.tokens)
        env = dict(os.environ, PASO_TEST_USER="", PASO_TEST_KEY="", PASO_TEST_PASSWORD="")
        subprocess.run([sys.executable, WRITE_ENV, "--output", os.path.join(folder, "env")], env=env, check=True)
        self.game = GameProcess(GAME, folder, ["--api", self.backend.url, "--scene", "HomeScreen"])
        self.game.start()
        self.addCleanup(lambda: self.assertEqual(self.game.stop(), 0))
        g = self.game
        g.call("frames", n=2)
        g.call("click", path="RoadCanvas/LevelButton")
        g.wait(scene="LevelScreen")
        g.call("frames", n=2)

    def write(self, name, record):
        with open(os.path.join(self.folder, name), "w", encoding="utf-8") as f:
            json.dump(record, f)

    def saved(self):
        with open(os.path.join(self.folder, "PlayerData.json"), encoding="utf-8") as f:
            return json.load(f)

    def player(self):
        # None once the kill zone has taken the avatar's controller away.
        return self.game.call("inspect", path="Player")["components"].get("Player")

    def x(self):
        return self.game.call("position", path="Player")["x"]

    def shot(self, name):
        if SHOTS:
            self.game.call("screenshot", file=name)

    def active(self, path):
        return self.game.call("active", path=CANVAS + path)["active"]

    def coins_left(self):
        return sum(1 for o in self.game.call("objects")["objects"] if o["path"] == "Coin")

    def play(self, jumps=True, until_x=None, max_frames=2400, shots=False):
        """Runs the level as the bot: returns when a window shows, the avatar passes until_x, or time ends.
        With shots, pictures of the run go to PASO_SHOTS_DIR."""
        g = self.game
        gaps = list(GAP_JUMPS) if jumps else []
        self.enemies = EnemyWatch(g)
        struck_at = -100
        wall_jumps = 0
        walled_before = False
        taken = dict.fromkeys(["running", "jumping", "attacking", "special", "zombie", "bug", "koopa", "shot",
                               "beaten"], not shots)
        for frame in range(max_frames):
            g.call("frames", n=1)
            p = self.player()
            x = self.x()
            y = g.call("position", path="Player")["y"]
            self.enemies.update(x, frame)
            if p is None or p["isDead"] or any(self.active(w) for w in ("WinWindow", "GameOverWindow", "EmptyEnergyWindow")):
                return wall_jumps
            if until_x is not None and x >= until_x:
                return wall_jumps
            if not taken["running"] and x > 2.0:
                self.shot("running.png")
                taken["running"] = True
            while gaps and x > gaps[0][1]:
                gaps.pop(0)
            if gaps and x >= gaps[0][0] and p["isGrounded"] and not p["isStuned"]:
                g.call("key", key="space")
                # Off the ground by the next physics step; a second press now would be an air jump.
                g.call("frames", n=3)
                if not taken["jumping"]:
                    g.call("frames", n=6)
                    self.shot("jumping.png")
                    taken["jumping"] = True
                continue
            # The wall shaft: a jump under the plateau's face, then one off each wall the probe meets.
            if jumps and 41.2 <= x < 43.5 and p["isGrounded"] and wall_jumps == 0:
                g.call("key", key="space")
                continue
            if jumps and p["isWalled"] and not p["isGrounded"] and not walled_before:
                g.call("key", key="space")
                wall_jumps += 1
            walled_before = p["isWalled"] and not p["isGrounded"]
            self.enemy_pictures(x, y, taken)
            target = self.enemies.ahead(x, y, SPECIAL_REACH)
            if target and frame - struck_at > 12 and p["isGrounded"] and not p["isStuned"]:
                special = p["attackEnergy"] >= 100
                if special or target[1] - x < STRIKE_REACH:
                    g.call("key", key="x")
                    struck_at = frame
                    if special and not taken["special"]:
                        g.call("frames", n=12)
                        self.shot("special.png")
                        taken["special"] = True
                    elif not special and not taken["attacking"]:
                        g.call("frames", n=8)
                        self.shot("attacking.png")
                        taken["attacking"] = True
                    continue
        return wall_jumps

    def enemy_pictures(self, x, y, taken):
        """Each kind of enemy as it comes into the view, the first enemy shot in the air and the first
        beaten enemy flung away."""
        near = self.enemies.ahead(x, y, 7.0, height=7.0)
        if near:
            kind = next(k for k in ("zombie", "bug", "koopa") if near[0].lower().startswith(k))
            if not taken[kind]:
                self.shot("enemy-%s.png" % kind)
                taken[kind] = True
        if not taken["shot"]:
            shots = [o for o in self.game.call("objects")["objects"] if o["path"] == "EnemyShot"]
            if shots and shots[0]["position"][0] - x < 5.0:
                self.shot("enemy-shot.png")
                taken["shot"] = True
        if not taken["beaten"] and self.enemies.beaten:
            self.game.call("frames", n=10)
            self.shot("enemy-beaten.png")
            taken["beaten"] = True

    def test_a_full_run_wins_the_chest_and_the_backend_keeps_it(self):
        self.start("win", 4.0)
        g = self.game
        before = self.saved()
        wall_jumps = self.play(shots=True)
        self.assertGreaterEqual(wall_jumps, 2, "the shaft is climbed by wall jumps")
        g.wait(active=CANVAS + "WinWindow", value=True, timeout=30)
        g.call("frames", n=20)
        self.shot("win-window.png")
        taken = COINS - self.coins_left()
        self.assertGreater(taken, 10)
        saved = self.saved()
        self.assertEqual(saved["coins"], before["coins"] + taken + 100, "every coin taken and the chest's 100")
        self.assertEqual(saved["medalConditions"]["levelsPlayed"], 1)
        self.assertEqual(saved["map"]["currentLevel"], 1)
        beaten = len(self.enemies.beaten)
        self.assertEqual(beaten, self.enemies.total, "every enemy of the level beaten: %s left" % self.enemies.alive)
        self.assertEqual(saved["medalConditions"]["beatedEnemies"], beaten, "each kill counted once")
        self.assertLess(saved["avatar"]["currentEnergy"], 4.0)
        self.assertGreater(saved["avatar"]["currentEnergy"], 3.5)
        # The next upload (the application going to the background) carries the run to the backend.
        g.call("pause", paused=True)
        copy = {}
        for _ in range(100):
            g.call("frames", n=5)
            status, _, body = self.backend.call("GET", "users/account", headers={"auth": self.tokens["a"]})
            copy = json.loads(body) if status == 200 else {}
            if copy.get("coins") == saved["coins"]:
                break
        self.assertEqual(copy.get("coins"), saved["coins"])
        self.assertEqual(copy["medalConditions"]["levelsPlayed"], 1)
        g.call("pause", paused=False)
        g.call("key", key="return")
        g.wait(scene="RoadmapScreen")

    def test_little_energy_ends_in_the_empty_energy_window(self):
        self.start("tired", 0.02)
        g = self.game
        self.play(max_frames=900)
        g.wait(active=CANVAS + "EmptyEnergyWindow", value=True, timeout=30)
        g.call("frames", n=20)
        self.shot("empty-energy-window.png")
        self.assertFalse(self.active("GameOverWindow"))
        self.assertEqual(self.saved()["avatar"]["currentEnergy"], 0.0, "never below zero")
        g.call("click", path=CANVAS + "EmptyEnergyWindow/Panel/QuitButton")
        g.wait(scene="RoadmapScreen")

    def test_falling_into_a_gap_is_game_over(self):
        self.start("gap", 4.0)
        g = self.game
        self.play(jumps=False, max_frames=600)
        g.wait(active=CANVAS + "GameOverWindow", value=True, timeout=30)
        g.call("frames", n=20)
        self.shot("game-over-window.png")
        energy = self.saved()["avatar"]["currentEnergy"]
        self.assertGreater(energy, 3.8)
        self.assertLess(energy, 4.0)
        g.call("click", path=CANVAS + "GameOverWindow/Panel/RetryButton")
        g.wait(scene="LevelScreen")

    def test_pause_resume_and_quit_from_touch_keyboard_and_controller(self):
        self.start("pause", 4.0)
        g = self.game
        ways = [
            ("touch", lambda: g.call("click", path=CANVAS + "TopBar/PauseButton"),
             lambda: g.call("click", path=CANVAS + "PopUpPause/Panel/ResumeButton")),
            ("keyboard", lambda: g.call("key", key="escape"), lambda: g.call("key", key="escape")),
            ("keyboard return", lambda: g.call("key", key="escape"), lambda: g.call("key", key="return")),
            ("controller", lambda: g.call("key", key="pad_start"), lambda: g.call("key", key="pad_a")),
            # The app sent to the background and brought back: the level waits behind its pop-up.
            ("background", lambda: (g.call("pause", paused=True), g.call("pause", paused=False)),
             lambda: g.call("click", path=CANVAS + "PopUpPause/Panel/ResumeButton")),
        ]
        for name, pause, resume in ways:
            with self.subTest(way=name):
                g.call("frames", n=10)
                pause()
                g.call("frames", n=2)
                self.assertTrue(self.active("PopUpPause"))
                self.assertEqual(g.call("time")["timeScale"], 0.0)
                x = self.x()
                g.call("frames", n=30)
                self.assertEqual(self.x(), x, "nothing moves while paused")
                resume()
                g.call("frames", n=2)
                self.assertFalse(self.active("PopUpPause"))
                self.assertEqual(g.call("time")["timeScale"], 1.0)
                self.assertGreater(self.x(), x)
        quits = [("touch", lambda: g.call("click", path=CANVAS + "PopUpPause/Panel/QuitButton")),
                 ("controller", lambda: g.call("key", key="pad_b")),
                 ("keyboard", lambda: g.call("key", key="backspace"))]
        for name, quit_level in quits:
            with self.subTest(quit=name):
                g.call("key", key="pad_start" if name == "controller" else "escape")
                g.call("frames", n=2)
                quit_level()
                g.wait(scene="RoadmapScreen")
                self.assertEqual(g.call("time")["timeScale"], 1.0)
                g.call("load", scene="LevelScreen")
                # A control takes keys and taps once it has been shown for the double-tap guard.
                g.call("frames", n=30)


if __name__ == "__main__":
    unittest.main()

"""The wristband screen of the start scene, driven through the automation port against the real backend
and the band simulator: the hints, the band list, the connecting panel, the day's upload and the
progress panel; then a returning player whose band reports more steps after a change of the
simulator's file while the game runs."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(__file__)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.path.insert(0, HERE)
from backend import Backend  # noqa: E402
from pasoclient import GameProcess  # noqa: E402

GAME = os.environ["PASO_GAME"]
SERVER = os.environ["PASO_SERVER"]
WRITE_ENV = os.path.join(HERE, "..", "..", "tools", "write-env.py")
# Where to keep the band list and connecting screenshots (the references in docs/ are made this way).
SHOTS = os.environ.get("PASO_SHOTS_DIR")
# Real seconds: the screen's waits are 5 s and 3 s of game time, and a headless frame drawn in software
# takes tens of milliseconds on a busy machine.
WAIT = 90

SCREEN = "StartCanvas/WristbandPanel"
TITLE = SCREEN + "/Title"
CONTENT = SCREEN + "/WristbandsPanel/ListFrame/Viewport/Content"
PROGRESS = "StartCanvas/AvatarProgressionPanel"
EMAIL = "eli@example.com"
PASSWORD = "paso1234"
BANDS = [{"name": "ZR Band", "macAddress": "C4:7C:8D:6A:3E:21"},
         {"name": "ZR Band", "macAddress": "D0:11:22:33:AB:CD"}]


def band_config(today_steps):
    # Quick delays keep the test short, but the link takes long enough in real time for the screen's
    # half-second poll of game time to see "Connecting" first even when frames are slow (a link that
    # comes up between two polls leaves the band list on screen). One refusal makes the finder ask
    # for the permission again.
    return {"bands": BANDS, "today": {"steps": today_steps, "distance": 2.5, "calories": 120.0},
            "yesterday": {"steps": 6000, "distance": 4.0, "calories": 200.0},
            "delays": {"scanMs": 150, "betweenBandsMs": 50, "connectMs": 4000, "readMs": 40},
            "locationPermissionGranted": False, "locationPermissionRefusals": 1}


class WristbandScreenTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        # The phone's calendar (the game's TZ) and the backend's day in one zone, so "today" is one day.
        cls.backend = Backend(SERVER, cls.tmp.name, ["--time-zone", "Etc/UTC"])
        status = cls.backend.sign_up("Eli", EMAIL, PASSWORD)
        assert status in (200, 201), status
        status, headers, body = cls.backend.call("POST", "users/login", {"email": EMAIL, "password": PASSWORD})
        assert status == 200, body
        lower = {k.lower(): v for k, v in headers.items()}
        cls.tokens = {"a": lower["auth"], "r": lower["rauth"], "e": lower["encrypted"]}
        # A player who has signed up and created a character: the band link is the third step.
        cls.folder = os.path.join(cls.tmp.name, "player")
        os.makedirs(cls.folder)
        cls.write("PlayerData.json", {"name": "Eli", "email": EMAIL, "accountStatus": 2})
        cls.write("HeaderData.json", cls.tokens)
        env = dict(os.environ, PASO_TEST_USER="", PASO_TEST_KEY="", PASO_TEST_PASSWORD="")
        subprocess.run([sys.executable, WRITE_ENV, "--output", os.path.join(cls.folder, "env")], env=env, check=True)
        cls.band_file = os.path.join(cls.tmp.name, "band.json")

    @classmethod
    def tearDownClass(cls):
        cls.backend.stop()
        cls.tmp.cleanup()

    @classmethod
    def write(cls, name, record):
        with open(os.path.join(cls.folder, name), "w", encoding="utf-8") as f:
            json.dump(record, f)

    def read(self, name):
        with open(os.path.join(self.folder, name), encoding="utf-8") as f:
            return json.load(f)

    def start_game(self, today_steps):
        with open(self.band_file, "w", encoding="utf-8") as f:
            json.dump(band_config(today_steps), f)
        game = GameProcess(GAME, self.folder, ["--api", self.backend.url, "--band-config", self.band_file],
                           env=dict(os.environ, TZ="Etc/UTC"), timeout=WAIT + 30)
        game.start()
        self.addCleanup(lambda: self.assertEqual(game.stop(), 0))
        game.wait(active=SCREEN, value=True, timeout=WAIT)
        return game

    def text(self, game, path):
        return game.call("text", path=path)["text"]

    def active(self, game, path):
        return game.call("active", path=path)["active"]

    def shot(self, game, name):
        if SHOTS:
            game.call("frames", n=2)
            game.call("screenshot", file=name)

    def backend_today(self):
        status, _, body = self.backend.call("GET", "wristband/today", headers={"auth": self.tokens["a"]})
        self.assertEqual(status, 200, body)
        return json.loads(body)

    def backend_days(self):
        status, _, body = self.backend.call("GET", "wristband", headers={"auth": self.tokens["a"]})
        self.assertEqual(status, 200, body)
        return json.loads(body)["data"]

    def wait_for_upload(self, game):
        # "Obteniendo datos de la pulsera." may last no frame at all: the reader is often done by then.
        game.wait(active=PROGRESS, value=True, timeout=WAIT)
        self.assertEqual(self.text(game, TITLE), "Datos obtenidos.")
        self.assertFalse(self.active(game, SCREEN), "the screen hides itself for the progress panel")

    def test_1_first_link_from_the_band_list_to_the_progress_panel(self):
        g = self.start_game(4200)
        self.assertTrue(self.active(g, SCREEN + "/BluetoothPanel"))
        g.call("click", path=SCREEN + "/BluetoothPanel/BluetoothButton")
        g.call("frames", n=2)
        self.assertEqual(self.text(g, TITLE), "¿Cómo identificar tu ZR?")
        self.assertFalse(self.active(g, SCREEN + "/BluetoothPanel"))
        self.assertTrue(self.active(g, SCREEN + "/WristbandInfoPanel"))

        g.call("click", path=SCREEN + "/WristbandInfoPanel/WristbandInfoButton")
        g.call("frames", n=2)
        self.assertEqual(self.text(g, TITLE), "DISPOSITIVOS DISPONIBLES")
        # The permission is refused once and asked for again; both bands then get a button.
        g.wait(field=SCREEN + "/WristbandFinder", component="ConnectWristband", name="wristbands", equals=2,
               timeout=WAIT)
        g.call("frames", n=2)
        buttons = [o["path"] for o in g.call("objects")["objects"] if o["path"].startswith(CONTENT + "/")
                   and o["path"].count("/") == CONTENT.count("/") + 1]
        self.assertEqual(len(buttons), 2, buttons)
        labels = [self.text(g, b + "/Text") for b in buttons]
        self.assertEqual(labels, ["ZR Band -  M: 3E:21", "ZR Band -  M: AB:CD"])
        first, second = (g.call("position", path=b) for b in buttons)
        self.assertGreater(first["y"], second["y"], "the second band hangs under the first")
        self.shot(g, "wristband-list.png")

        g.call("click", path=buttons[0])
        g.wait(text=TITLE, equals="Iniciando conexión.", timeout=WAIT)
        g.call("frames", n=2)
        self.assertTrue(self.active(g, SCREEN + "/ConnectingPanel"))
        self.assertFalse(self.active(g, SCREEN + "/WristbandsPanel"))
        self.assertFalse(g.call("inspect", path=buttons[1])["components"]["Button"]["interactable"],
                         "after the first choice no other band can be picked")
        self.shot(g, "wristband-connecting.png")

        self.wait_for_upload(g)
        profile = self.read("PlayerData.json")
        self.assertEqual(profile["wristBandMac"], BANDS[0]["macAddress"])
        self.assertEqual(profile["accountStatus"], 3)
        # A band first seen counts whole: its today goes to today's record, its yesterday to yesterday's.
        days = self.backend_days()
        self.assertEqual(days[0]["steps"], 4200)
        self.assertEqual(days[1]["steps"], 6000)
        self.assertEqual(profile["medalConditions"]["steps"], 4200 + 6000)

        g.call("click", path=PROGRESS + "/Panel/ContinueButton")
        g.wait(scene="TitleScreen", timeout=WAIT)

    def test_2_returning_player_uploads_what_the_changed_band_adds(self):
        before = self.backend_today()["steps"]
        self.assertGreater(before, 0, "runs after the first link")
        steps_before = self.read("PlayerData.json")["medalConditions"]["steps"]
        g = self.start_game(before - 100)
        # The band now counts more than the backend holds: the file changes while the game runs.
        with open(self.band_file, "w", encoding="utf-8") as f:
            json.dump(band_config(before + 1234), f)
        g.call("frames", n=3)
        g.call("click", path=SCREEN + "/BluetoothPanel/BluetoothButton")
        g.call("frames", n=2)
        # A stored band skips the hint and the list.
        self.assertEqual(self.text(g, TITLE), "Iniciando conexión.")
        self.assertTrue(self.active(g, SCREEN + "/ConnectingPanel"))
        self.assertFalse(self.active(g, SCREEN + "/WristbandInfoPanel"))
        self.wait_for_upload(g)
        self.assertEqual(self.backend_today()["steps"], before + 1234)
        self.assertEqual(self.read("PlayerData.json")["medalConditions"]["steps"], steps_before + 1234)


if __name__ == "__main__":
    unittest.main()

"""The wristband screen of the start scene, driven through the automation port against the real backend
and the band simulator: the hints, the band list, the connecting panel, the day's upload and the
progress panel; then a returning player whose band reports more steps after a change of the
simulator's file while the game runs; a pass with the backend out of reach (the day kept, converted once
and sent at the next start); a stored band that is not found, tried again, or replaced by another."""

import datetime
import json
import os
import select
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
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


def band_config(today_steps, link_up=True):
    # Quick delays keep the test short, but the link takes long enough in real time for the screen's
    # half-second poll of game time to see "Connecting" first even when frames are slow (a link that
    # comes up between two polls leaves the band list on screen). One refusal makes the finder ask
    # for the permission again.
    return {"bands": BANDS, "today": {"steps": today_steps, "distance": 2.5, "calories": 120.0},
            "yesterday": {"steps": 6000, "distance": 4.0, "calories": 200.0},
            "delays": {"scanMs": 150, "betweenBandsMs": 50, "connectMs": 4000, "readMs": 40},
            "locationPermissionGranted": False, "locationPermissionRefusals": 1, "linkUp": link_up}


class Gate:
    """A loopback forwarder in front of the backend that can be shut (every connection is closed at
    once, as when the backend cannot be reached) or hold replies back (`hold` names the request lines
    whose replies it keeps: the request reaches the backend, its answer never reaches the game)."""

    def __init__(self, backend_url):
        host, port = backend_url.rstrip("/").rsplit("/", 1)[1].split(":")
        self.target = (host, int(port))
        self.open = True
        self.hold = ()
        self.held = 0
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.url = "http://127.0.0.1:%d/" % self.listener.getsockname()[1]
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            if not self.open:
                client.close()
                continue
            threading.Thread(target=self._relay, args=(client,), daemon=True).start()

    def _relay(self, client):
        holding = False
        with client, socket.create_connection(self.target) as upstream:
            while self.open:
                ready, _, _ = select.select([client, upstream], [], [], 0.1)
                for source in ready:
                    data = source.recv(65536)
                    if not data:
                        return
                    if source is client:
                        if any(data.startswith(line.encode()) for line in self.hold):
                            holding = True
                            self.held += 1
                        upstream.sendall(data)
                    elif not holding:
                        client.sendall(data)

    def close(self):
        self.open = False
        self.listener.close()


class WristbandScreenTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        # The phone's calendar (the game's TZ) and the backend's day in one zone, so "today" is one day.
        cls.backend = Backend(SERVER, cls.tmp.name, ["--time-zone", "Etc/UTC"])
        cls.tokens = cls.backend.new_player("Eli", EMAIL, PASSWORD)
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

    def start_game(self, today_steps, api=None, link_up=True):
        with open(self.band_file, "w", encoding="utf-8") as f:
            json.dump(band_config(today_steps, link_up), f)
        game = GameProcess(GAME, self.folder, ["--api", api or self.backend.url, "--band-config", self.band_file],
                           env=dict(os.environ, TZ="Etc/UTC"), timeout=WAIT + 30)
        game.start()
        # A game the test stopped itself reports no code here.
        self.addCleanup(lambda: self.assertIn(game.stop(), (0, None)))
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

    def journal(self):
        path = os.path.join(self.folder, "ActivityJournal.json")
        return self.read("ActivityJournal.json") if os.path.exists(path) else {"entries": []}

    def test_3_offline_the_day_is_kept_converted_once_and_sent_at_the_next_start(self):
        before = self.backend_today()["steps"]
        profile_before = self.read("PlayerData.json")
        # The account check at start goes through; then the backend is out of reach for the pass.
        gate = Gate(self.backend.url)
        self.addCleanup(gate.close)
        g = self.start_game(before + 700, api=gate.url)
        gate.open = False
        g.call("click", path=SCREEN + "/BluetoothPanel/BluetoothButton")
        g.wait(active=SCREEN + "/MessagePanel", value=True, timeout=WAIT)
        self.assertEqual(self.text(g, TITLE), "Sin conexión")
        self.assertEqual(self.text(g, SCREEN + "/MessagePanel/Text"),
                         "Sin conexión: tus pasos están guardados y se enviarán después.")
        self.assertTrue(self.active(g, SCREEN + "/MessagePanel/PlayOnButton"))
        self.assertFalse(self.active(g, SCREEN + "/MessagePanel/RetryButton"))
        self.shot(g, "wristband-offline.png")
        self.assertEqual(len(self.journal()["entries"]), 1, "the pass waits in the journal")
        self.assertEqual(self.read("PlayerData.json")["medalConditions"]["steps"],
                         profile_before["medalConditions"]["steps"] + 700, "converted locally, once")
        g.call("click", path=SCREEN + "/MessagePanel/PlayOnButton")
        g.wait(active=PROGRESS, value=True, timeout=WAIT)
        g.call("click", path=PROGRESS + "/Panel/ContinueButton")
        g.wait(scene="TitleScreen", timeout=WAIT)
        self.assertEqual(g.stop(), 0)

        # The next start sends the journal before any pass: the backend gets the 700 steps once,
        # and the acknowledgement does not count them again.
        g = self.start_game(before + 700)
        g.wait(field="SharedObjects/Activity", component="ActivityUploader", name="entries", equals=0,
               timeout=WAIT)
        self.assertEqual(self.backend_today()["steps"], before + 700)
        self.assertEqual(self.read("PlayerData.json")["medalConditions"]["steps"],
                         profile_before["medalConditions"]["steps"] + 700)

    def test_4_a_band_that_is_not_found_ends_on_a_choice(self):
        before = self.backend_today()["steps"]
        g = self.start_game(before + 300, link_up=False)
        g.call("click", path=SCREEN + "/BluetoothPanel/BluetoothButton")
        g.wait(active=SCREEN + "/MessagePanel", value=True, timeout=WAIT)
        self.assertEqual(self.text(g, TITLE), "No encontramos tu pulsera")
        self.assertTrue(self.active(g, SCREEN + "/MessagePanel/RetryButton"))
        self.assertTrue(self.active(g, SCREEN + "/MessagePanel/OtherBandButton"))
        self.assertFalse(self.active(g, SCREEN + "/ConnectingPanel"))
        self.assertEqual(self.text(g, SCREEN + "/MessagePanel/RetryButton/Text"), "Intentar de nuevo")
        self.assertEqual(self.text(g, SCREEN + "/MessagePanel/OtherBandButton/Text"), "Buscar otra pulsera")
        self.shot(g, "wristband-not-found.png")
        # The band is back in reach: trying again links and uploads.
        with open(self.band_file, "w", encoding="utf-8") as f:
            json.dump(band_config(before + 300), f)
        g.call("frames", n=3)
        g.call("click", path=SCREEN + "/MessagePanel/RetryButton")
        g.call("frames", n=2)
        self.assertEqual(self.text(g, TITLE), "Iniciando conexión.")
        self.wait_for_upload(g)
        self.assertEqual(self.backend_today()["steps"], before + 300)

    def test_5_another_band_replaces_the_one_not_found(self):
        g = self.start_game(self.backend_today()["steps"], link_up=False)
        g.call("click", path=SCREEN + "/BluetoothPanel/BluetoothButton")
        g.wait(active=SCREEN + "/MessagePanel", value=True, timeout=WAIT)
        with open(self.band_file, "w", encoding="utf-8") as f:
            json.dump(band_config(100), f)
        g.call("frames", n=3)
        g.call("click", path=SCREEN + "/MessagePanel/OtherBandButton")
        g.call("frames", n=2)
        self.assertEqual(self.text(g, TITLE), "DISPOSITIVOS DISPONIBLES")
        g.wait(field=SCREEN + "/WristbandFinder", component="ConnectWristband", name="wristbands", equals=2,
               timeout=WAIT)
        g.call("frames", n=2)
        buttons = [o["path"] for o in g.call("objects")["objects"] if o["path"].startswith(CONTENT + "/")
                   and o["path"].count("/") == CONTENT.count("/") + 1]
        self.assertEqual(len(buttons), 2, buttons)
        g.call("click", path=buttons[1])
        self.wait_for_upload(g)
        self.assertEqual(self.read("PlayerData.json")["wristBandMac"], BANDS[1]["macAddress"])
        self.assertEqual(self.read("PlayerData.json")["accountStatus"], 3, "a new band is no new account step")

    def seen_today(self):
        """What the stored band showed for today at its last pass, as the journal keeps it."""
        mac = self.read("PlayerData.json")["wristBandMac"]
        day = datetime.datetime.now(datetime.timezone.utc).date().isoformat()
        for seen in self.journal().get("seen", []):
            if seen["band"] == mac and seen["day"] == day:
                return seen["totals"]["steps"]
        return 0

    def kill_during_pass(self, steps, hold, wait_for_journal):
        """A pass whose request `hold` gets no answer; the game is killed with -9 once it was sent."""
        gate = Gate(self.backend.url)
        self.addCleanup(gate.close)
        g = self.start_game(steps, api=gate.url)
        gate.hold = (hold,)
        g.call("click", path=SCREEN + "/BluetoothPanel/BluetoothButton")
        deadline = time.monotonic() + WAIT
        while gate.held == 0 or (wait_for_journal and not self.journal()["entries"]):
            self.assertLess(time.monotonic(), deadline, "the request never went out")
            g.call("frames", n=5)
        time.sleep(0.3)  # the backend answers; the answer is held
        g.proc.send_signal(signal.SIGKILL)
        self.assertEqual(g.stop(), -signal.SIGKILL)

    def test_6_killed_between_the_journal_write_and_the_send(self):
        before = self.backend_today()["steps"]
        counted = self.read("PlayerData.json")["medalConditions"]["steps"]
        band = self.seen_today() + 400
        # The today check gets no answer: the journal is written, the upload not yet sent.
        self.kill_during_pass(band, "GET /v1/wristband/today", True)
        self.assertEqual(self.backend_today()["steps"], before)
        self.assertEqual(len(self.journal()["entries"]), 1)
        g = self.start_game(band)
        g.wait(field="SharedObjects/Activity", component="ActivityUploader", name="entries", equals=0,
               timeout=WAIT)
        self.assertEqual(self.backend_today()["steps"], before + 400)
        self.assertEqual(self.read("PlayerData.json")["medalConditions"]["steps"], counted + 400)

    def test_7_killed_between_the_send_and_the_reply(self):
        before = self.backend_today()["steps"]
        counted = self.read("PlayerData.json")["medalConditions"]["steps"]
        band = self.seen_today() + 250
        # The upload reaches the backend, which stores it; its answer never comes back.
        self.kill_during_pass(band, "POST /v1/wristband", False)
        self.assertEqual(self.backend_today()["steps"], before + 250, "the backend stored it")
        g = self.start_game(band)
        g.wait(field="SharedObjects/Activity", component="ActivityUploader", name="entries", equals=0,
               timeout=WAIT)
        self.assertEqual(self.backend_today()["steps"], before + 250, "sent again, stored once")
        self.assertEqual(self.read("PlayerData.json")["medalConditions"]["steps"], counted + 250)


if __name__ == "__main__":
    unittest.main()

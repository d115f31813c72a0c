"""The first run through the automation port against the real backend and the band simulator:
sign-up, character creation, the result panel and the explanation, the wristband screen (hints, band
list, connecting, the day's upload), the progress panel, the title screen and a tap to the home screen,
every button pressed with a double click as children tap, each landing on its panel once; then later
starts, where the account check opens the wristband screen with a valid token, refreshes an
expired one and sends a player whose session is gone to the login panel. With PASO_SHOTS_DIR set, each
step is kept as a screenshot."""

import json
import os
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(__file__)
sys.path.insert(0, HERE)
from backend import Backend  # noqa: E402
from test_account_screens import CANVAS, CHARACTER, LOGIN, PASSWORD, SIGNIN, Session  # noqa: E402

SERVER = os.environ["PASO_SERVER"]
SHOTS = os.environ.get("PASO_SHOTS_DIR")
WRISTBAND = CANVAS + "WristbandPanel"
TITLE = WRISTBAND + "/Title"
BAND_LIST = WRISTBAND + "/WristbandsPanel/ListFrame/Viewport/Content"
PROGRESS = CANVAS + "AvatarProgressionPanel"
INFO = CANVAS + "AvatarProgressionInfo"
AUTH_LIFETIME = 3600
BAND = {"name": "ZR Band", "macAddress": "C4:7C:8D:6A:3E:21"}
TODAY_STEPS = 5300
# The link takes long enough in real time for the screen's poll to see "Connecting".
BAND_CONFIG = {"bands": [BAND], "today": {"steps": TODAY_STEPS, "distance": 3.1, "calories": 150.0},
               "yesterday": {"steps": 0, "distance": 0.0, "calories": 0.0},
               "delays": {"scanMs": 100, "betweenBandsMs": 50, "connectMs": 1500, "readMs": 40},
               "locationPermissionGranted": True}


class FirstRunTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.clock = os.path.join(self.tmp.name, "clock-offset")
        self.set_clock(0)
        # The phone's calendar (the game's TZ) and the backend's day in one zone, so "today" is one day.
        os.environ["TZ"] = "Etc/UTC"
        self.backend = Backend(SERVER, self.tmp.name, ["--clock-offset-file", self.clock,
                                                       "--auth-lifetime", str(AUTH_LIFETIME),
                                                       "--time-zone", "Etc/UTC"])
        self.data = os.path.join(self.tmp.name, "data")
        self.band = os.path.join(self.tmp.name, "band.json")
        with open(self.band, "w", encoding="utf-8") as f:
            json.dump(BAND_CONFIG, f)

    def tearDown(self):
        self.backend.stop()
        self.tmp.cleanup()

    def set_clock(self, seconds):
        with open(self.clock, "w", encoding="utf-8") as f:
            f.write("%d\n" % seconds)

    def shot(self, s, name):
        if SHOTS:
            s.game.call("frames", n=2)
            s.game.call("screenshot", file=name)

    def start(self):
        s = Session(self.data, self.backend, extra_args=["--band-config", self.band])
        self.addCleanup(lambda: s.game.proc and s.game.proc.poll() is None and s.stop())
        return s

    def double(self, s, path, then):
        """A double click on `path`, then the panel or scene `then` stays in front: the second click
        did not go on to the panel after it."""
        s.game.call("doubleclick", path=path)
        s.game.call("seconds", t=0.5)
        if then.startswith("scene:"):
            self.assertEqual(s.game.call("scenes")["current"], then[6:], "after a double click on " + path)
        else:
            self.assertTrue(s.active(then), then + " after a double click on " + path)

    def tokens(self):
        with open(os.path.join(self.data, "HeaderData.json"), encoding="utf-8") as f:
            return json.load(f)

    def test_first_run_then_the_account_check_of_later_starts(self):
        s = self.start()
        s.wait_active(SIGNIN)
        self.shot(s, "01-sign-up.png")
        panel = SIGNIN + "/Panel/"
        for field, text in [("NameField", "Elena"), ("EmailField", "elena@example.com"),
                            ("PasswordField", PASSWORD), ("ConfirmPasswordField", PASSWORD)]:
            s.fill(panel + field, text)
        s.game.call("doubleclick", path=panel + "TermsToggle")
        self.assertTrue(s.flag(SIGNIN, "SigninBehaviour", "termsAreAccepted"), "a double click ticks the box once")
        self.shot(s, "02-sign-up-filled.png")
        s.game.call("doubleclick", path=panel + "CreateAccountButton")
        s.wait_active(SIGNIN + "/SeccessfulPanel")
        deadline = time.monotonic() + 20  # the reply comes in real time; frames run as fast as they can
        while time.monotonic() < deadline:
            if self.tokens()["a"]:
                break
            s.game.call("frames", n=5)
        self.assertTrue(self.tokens()["a"], "the automatic login stores the session")
        self.assertTrue(s.active(SIGNIN + "/SeccessfulPanel"))
        self.shot(s, "03-account-created.png")
        self.double(s, SIGNIN + "/SeccessfulPanel/Panel/ContinueButton", CHARACTER)

        card = CHARACTER + "/Panel/"
        s.game.call("doubleclick", path=card + "CreateCharacterButton")
        self.shot(s, "04-character-empty.png")
        s.fill(card + "NickNameField", "Estrella")
        s.fill(card + "AgeField", "8")
        s.game.call("doubleclick", path=card + "FemaleButton")
        self.assertEqual(s.flag(CHARACTER, "CreateCharacterBehaviour", "gender"), 1)
        self.shot(s, "04-character.png")
        self.double(s, card + "CreateCharacterButton", CANVAS + "ResultPanel")
        self.shot(s, "05-result.png")
        self.double(s, CANVAS + "ResultPanel/Panel/NextButton", INFO)
        self.shot(s, "06-explanation.png")
        # The first page's button turns the page; the second click must not close the explanation.
        self.double(s, INFO + "/Panel/ContinueButton", INFO)
        self.assertEqual(s.game.call("text", path=INFO + "/Panel/Title")["text"], "Energía")
        self.shot(s, "06-explanation-energy.png")
        self.double(s, INFO + "/Panel/ContinueButton", WRISTBAND)
        self.shot(s, "07-wristband.png")
        with open(os.path.join(self.data, "PlayerData.json"), encoding="utf-8") as f:
            profile = json.load(f)
        self.assertEqual((profile["email"], profile["avatar"]["nickName"], profile["avatar"]["gender"],
                          profile["accountStatus"]), ("elena@example.com", "Estrella", 1, 2))

        # The wristband hints, then the simulator's band in the list.
        self.double(s, WRISTBAND + "/BluetoothPanel/BluetoothButton", WRISTBAND + "/WristbandInfoPanel")
        self.assertEqual(s.game.call("text", path=TITLE)["text"], "¿Cómo identificar tu ZR?")
        self.shot(s, "08-band-hint.png")
        s.game.call("doubleclick", path=WRISTBAND + "/WristbandInfoPanel/WristbandInfoButton")
        button = BAND_LIST + "/WristbandButton1"
        s.game.wait(exists=button, timeout=30)
        s.game.call("frames", n=2)
        self.assertEqual(s.game.call("text", path=button + "/Text")["text"], "ZR Band -  M: 3E:21")
        self.shot(s, "09-band-list.png")
        s.game.call("doubleclick", path=button)
        s.game.wait(text=TITLE, equals="Iniciando conexión.", timeout=30)
        self.shot(s, "10-connecting.png")

        # The day goes up, the progress panel converts it, and continue leads to the title and home.
        s.game.wait(active=PROGRESS, value=True, timeout=60)
        s.game.call("frames", n=5)  # the panel converts the day as it starts
        self.shot(s, "11-progress.png")
        profile = s.read("PlayerData.json")
        self.assertEqual((profile["wristBandMac"], profile["accountStatus"]), (BAND["macAddress"], 3))
        self.assertEqual(profile["medalConditions"]["steps"], TODAY_STEPS)
        status, _, body = self.backend.call("GET", "wristband/today", headers={"auth": self.tokens()["a"]})
        self.assertEqual((status, json.loads(body)["steps"]), (200, TODAY_STEPS))
        self.assertGreater(profile["totalExp"], 0, "the steps became experience")
        self.double(s, PROGRESS + "/Panel/ContinueButton", "scene:TitleScreen")
        self.shot(s, "12-title.png")
        self.double(s, "Canvas/Background/PlayBadge", "scene:HomeScreen")
        self.shot(s, "13-home.png")
        self.assertEqual(s.stop(), 0)

        cases = [
            # what happens before the start, the panel the account check opens, tokens replaced
            ("valid token", lambda: None, WRISTBAND, False),
            ("expired token, refreshed", lambda: self.set_clock(AUTH_LIFETIME + 60), WRISTBAND, True),
            ("session gone", self.forget_session, LOGIN, False),
        ]
        for name, before, opened, replaced in cases:
            with self.subTest(name):
                before()
                stored = self.tokens()
                s = self.start()
                s.wait_active(opened)
                self.assertFalse(s.active(CANVAS + "AccountValidation"))
                self.assertFalse(s.active(SIGNIN))
                self.assertEqual(self.tokens() != stored, replaced)
                self.shot(s, "14-restart-%s.png" % name.split(",")[0].replace(" ", "-"))
                self.assertEqual(s.stop(), 0)

    def forget_session(self):
        """Tokens the backend no longer knows: a rebuilt token file with values it never issued."""
        with open(os.path.join(self.data, "HeaderData.json"), "w", encoding="utf-8") as f:
            json.dump({"a": "revoked", "r": "revoked", "e": "revoked"}, f)


if __name__ == "__main__":
    unittest.main()

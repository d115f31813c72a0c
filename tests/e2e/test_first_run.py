"""The first run through the automation port against the real backend: sign-up, character creation,
the result panel and the explanation before the wristband screen; then later starts, where the account
check opens the wristband screen with a valid token, refreshes an expired one and sends a player whose
session is gone to the login panel. With PASO_SHOTS_DIR set, each step is kept as a screenshot."""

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
INFO = CANVAS + "AvatarProgressionInfo"
AUTH_LIFETIME = 3600


class FirstRunTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.clock = os.path.join(self.tmp.name, "clock-offset")
        self.set_clock(0)
        self.backend = Backend(SERVER, self.tmp.name, ["--clock-offset-file", self.clock,
                                                       "--auth-lifetime", str(AUTH_LIFETIME)])
        self.data = os.path.join(self.tmp.name, "data")

    def tearDown(self):
        self.backend.stop()
        self.tmp.cleanup()

    def set_clock(self, seconds):
        with open(self.clock, "w", encoding="utf-8") as f:
            f.write("%d\n" % seconds)

    def shot(self, s, name):
        if SHOTS:
            s.game.call("frames", n=2)
            s.game.call("screenshot", file=os.path.join(SHOTS, name))

    def start(self):
        s = Session(self.data, self.backend)
        self.addCleanup(lambda: s.game.proc and s.game.proc.poll() is None and s.stop())
        return s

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
        s.game.call("click", path=panel + "TermsToggle")
        self.shot(s, "02-sign-up-filled.png")
        s.game.call("click", path=panel + "CreateAccountButton")
        s.wait_active(SIGNIN + "/SeccessfulPanel")
        deadline = time.monotonic() + 20  # the reply comes in real time; frames run as fast as they can
        while time.monotonic() < deadline:
            if self.tokens()["a"]:
                break
            s.game.call("frames", n=5)
        self.assertTrue(self.tokens()["a"], "the automatic login stores the session")
        self.shot(s, "03-account-created.png")
        s.game.call("click", path=SIGNIN + "/SeccessfulPanel/Panel/ContinueButton")

        s.wait_active(CHARACTER)
        card = CHARACTER + "/Panel/"
        s.fill(card + "NickNameField", "Estrella")
        s.fill(card + "AgeField", "8")
        s.game.call("click", path=card + "FemaleButton")
        self.shot(s, "04-character.png")
        s.game.call("click", path=card + "CreateCharacterButton")
        s.wait_active(CANVAS + "ResultPanel")
        self.shot(s, "05-result.png")
        s.game.call("click", path=CANVAS + "ResultPanel/Panel/NextButton")
        s.wait_active(INFO)
        self.shot(s, "06-explanation.png")
        s.game.call("click", path=INFO + "/Panel/ContinueButton")
        s.game.call("frames", n=2)
        s.game.call("click", path=INFO + "/Panel/ContinueButton")
        s.wait_active(WRISTBAND)
        self.shot(s, "07-wristband.png")
        with open(os.path.join(self.data, "PlayerData.json"), encoding="utf-8") as f:
            profile = json.load(f)
        self.assertEqual((profile["email"], profile["avatar"]["nickName"], profile["avatar"]["gender"],
                          profile["accountStatus"]), ("elena@example.com", "Estrella", 1, 2))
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
                self.shot(s, "08-restart-%s.png" % name.split(",")[0].replace(" ", "-"))
                self.assertEqual(s.stop(), 0)

    def forget_session(self):
        """Tokens the backend no longer knows: a rebuilt token file with values it never issued."""
        with open(os.path.join(self.data, "HeaderData.json"), "w", encoding="utf-8") as f:
            json.dump({"a": "revoked", "r": "revoked", "e": "revoked"}, f)


if __name__ == "__main__":
    unittest.main()

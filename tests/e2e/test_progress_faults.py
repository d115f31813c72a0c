"""A returning player's progress survives the ordinary ways it used to be lost: an upload before the
account read after a login, a failed sign-up, a failed tester login, a damaged environment copy, an
early tap on the sign-up's continue button, a profile file missing or with a wrong-typed field next to a
good backup, and the app ended by the system after a pause. Each case is driven through the automation
port against the real backend, and each ends by checking the profile file, its backup and the
backend's copy."""

import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(__file__)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
sys.path.insert(0, HERE)
from backend import Backend  # noqa: E402
from pasoclient import GameProcess  # noqa: E402
from relay import Relay  # noqa: E402

GAME = os.environ["PASO_GAME"]
SERVER = os.environ["PASO_SERVER"]
WRITE_ENV = os.path.join(HERE, "..", "..", "tools", "write-env.py")
SHIPPED_ENV = os.path.join(os.path.dirname(GAME), "assets", "env")

CANVAS = "StartCanvas/"
SIGNIN = CANVAS + "SigninPanel"
LOGIN = CANVAS + "LoginPanel"
CHARACTER = CANVAS + "CharacterPanel"
WRISTBAND = CANVAS + "WristbandPanel"
PASSWORD = "paso1234"
PROFILE = "PlayerData.json"
BACKUP = "PlayerData.json.bak"
TOKENS = "HeaderData.json"
SETTINGS = "settings.json"
# The game's wait before its account read after a login, in game seconds.
READ_DELAY = 10


def progress(email, coins):
    """A player some weeks in: coins, rank 3, a nickname and a step total."""
    return {"name": "Ana", "email": email, "coins": coins, "gems": 5, "accountStatus": 3,
            "avatar": {"nickName": "Rayo", "rank": 3, "gender": 1, "currentEnergy": 2.0},
            "medalConditions": {"steps": 123456}}


def summary(profile):
    """What the player would miss: the fields compared at the end of every case."""
    if profile is None:
        return None
    avatar = profile.get("avatar", {})
    return {"email": profile.get("email"), "coins": profile.get("coins"), "rank": avatar.get("rank"),
            "nickName": avatar.get("nickName"), "steps": profile.get("medalConditions", {}).get("steps")}


class Player:
    """One account on the backend and one data folder on the device."""

    def __init__(self, test, name, account=True):
        self.test = test
        self.backend = test.backend
        self.email = name + "@example.com"
        self.folder = os.path.join(test.tmp.name, name)
        os.makedirs(self.folder)
        if account:
            status = self.backend.sign_up("Ana", self.email, PASSWORD)
            test.assertEqual(status, 200, "sign-up of " + self.email)

    # The backend's side.
    def login(self):
        status, headers, _ = self.backend.call("POST", "users/login", {"email": self.email, "password": PASSWORD})
        self.test.assertEqual(status, 200)
        lower = {k.lower(): v for k, v in headers.items()}
        return {"a": lower["auth"], "r": lower["rauth"], "e": lower["encrypted"]}

    def upload(self, profile):
        status, _, _ = self.backend.call("PATCH", "users/update", profile, {"auth": self.login()["a"]})
        self.test.assertEqual(status, 200)

    def backend_copy(self):
        status, _, body = self.backend.call("GET", "users/account", headers={"auth": self.login()["a"]})
        self.test.assertEqual(status, 200)
        return json.loads(body)

    # The device's side.
    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, record):
        with open(self.path(name), "w", encoding="utf-8") as f:
            f.write(record if isinstance(record, str) else json.dumps(record))

    def read(self, name):
        try:
            with open(self.path(name), encoding="utf-8") as f:
                return json.load(f)
        except FileNotFoundError:
            return None

    def raw(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def write_env(self, tester=("", "", "")):
        env = dict(os.environ, PASO_TEST_USER=tester[0], PASO_TEST_KEY=tester[1], PASO_TEST_PASSWORD=tester[2])
        subprocess.run([sys.executable, WRITE_ENV, "--output", self.path("env")], env=env, check=True)

    def start(self, url=None):
        """The game on this folder; the environment copy is written first unless the case wrote one."""
        if not os.path.exists(self.path("env")):
            self.write_env()
        game = Game(GameProcess(GAME, self.folder, ["--api", url or self.backend.url]))
        game.proc.start()
        self.test.addCleanup(game.proc.stop)
        return game


class Game:
    def __init__(self, proc):
        self.proc = proc

    def call(self, cmd, **args):
        return self.proc.call(cmd, **args)

    def active(self, path):
        return self.call("active", path=path)["active"]

    def wait_active(self, path, timeout=20.0):
        self.proc.wait(active=path, value=True, timeout=timeout)
        self.call("frames", n=2)

    def fill(self, path, text):
        self.call("type", path=path, text=text)

    def until(self, condition, what, timeout=20.0):
        """Runs frames until `condition()` holds; replies come in real time, frames as fast as they can."""
        deadline = time.monotonic() + timeout
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for " + what)
            self.call("frames", n=5)
            time.sleep(0.01)

    def log_since(self, mark):
        return [line["text"] for line in self.call("log", since=mark)["lines"]]

    def log_in(self, email, password=PASSWORD):
        self.fill(LOGIN + "/Panel/EmailField", email)
        self.fill(LOGIN + "/Panel/PasswordField", password)
        self.call("click", path=LOGIN + "/Panel/LoginButton")

    def sign_up(self, name, email):
        panel = SIGNIN + "/Panel/"
        for field, text in [("NameField", name), ("EmailField", email), ("PasswordField", PASSWORD),
                            ("ConfirmPasswordField", PASSWORD)]:
            self.fill(panel + field, text)
        if not self.proc.call("field", path=SIGNIN, component="SigninBehaviour", field="termsAreAccepted")["value"]:
            self.call("click", path=panel + "TermsToggle")
        self.call("click", path=panel + "CreateAccountButton")

    def pause_and_resume(self):
        self.call("pause", paused=True)
        self.call("frames", n=2)
        self.call("pause", paused=False)
        self.call("frames", n=2)

    def kill(self):
        """The system ends the app: no quit hooks run."""
        self.proc.proc.kill()
        self.proc.proc.wait()
        self.proc.stop()


class ProgressFaultTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        # Every case logs in several times from one address within a minute.
        cls.backend = Backend(SERVER, cls.tmp.name, ["--auth-limit-per-address", "10000",
                                                     "--auth-limit-per-account", "10000"])

    @classmethod
    def tearDownClass(cls):
        cls.backend.stop()
        cls.tmp.cleanup()

    def returning(self, name, local_coins=950, backend_coins=900, tokens=True):
        """A player whose backend copy holds `backend_coins` and whose device holds a newer profile and
        its backup, with a valid session unless `tokens` is false."""
        p = Player(self, name)
        p.upload(progress(p.email, backend_coins))
        p.write(PROFILE, progress(p.email, local_coins))
        p.write(BACKUP, progress(p.email, local_coins))
        p.write(TOKENS, p.login() if tokens else {"a": "", "r": "", "e": ""})
        return p

    def upload_by_pause(self, p, game, coins):
        """A pause uploads the profile (after the account read, when a login started one): the backend's
        copy then holds `coins`."""
        game.pause_and_resume()
        game.call("seconds", t=READ_DELAY + 1)
        game.until(lambda: p.backend_copy()["coins"] == coins, "the upload of %d coins" % coins)

    # The cases; each returns the player and what the profile, its backup and the backend must hold.

    def case_upload_before_the_account_read(self):
        p = Player(self, "early")
        p.upload(progress(p.email, 900))
        game = p.start()
        # A fresh install: no e-mail, so sign-up opens; the player has an account and logs in.
        game.wait_active(SIGNIN)
        game.call("click", path=SIGNIN + "/Panel/HaveAccountButton")
        game.wait_active(LOGIN)
        game.log_in(p.email)
        game.wait_active(WRISTBAND)
        # Within the read's wait: the pause asks for an upload of the still-empty profile.
        game.pause_and_resume()
        self.assertEqual(p.backend_copy()["coins"], 900, "nothing is uploaded before the read")
        game.call("seconds", t=READ_DELAY)
        game.until(lambda: (p.read(PROFILE) or {}).get("coins") == 900, "the account read")
        # The upload the pause asked for follows the read, with the profile the read brought; the next
        # save keeps that profile as the backup.
        game.until(lambda: p.backend_copy()["email"] == p.email and (p.read(PROFILE) or {}).get("coins") == 900,
                   "the upload after the read")
        game.pause_and_resume()
        game.until(lambda: (p.read(BACKUP) or {}).get("coins") == 900, "the next save")
        game.proc.stop()
        return p, summary(progress(p.email, 900))

    def case_failed_sign_up(self):
        p = self.returning("signup")
        before = {name: p.raw(name) for name in (PROFILE, BACKUP)}
        relay = Relay(self.backend.url)
        self.addCleanup(relay.close)
        relay.up = False
        game = p.start(relay.url)
        # The account check cannot reach the backend: sign-up opens, as for a new player.
        game.wait_active(SIGNIN)
        for reason in ("no reply", "e-mail taken"):
            with self.subTest(reason):
                relay.up = reason != "no reply"
                game.sign_up("Ana", p.email)
                game.wait_active(SIGNIN + "/WarningPanel")
                game.call("seconds", t=2)
                for name, content in before.items():
                    self.assertEqual(p.raw(name), content, name + " after a sign-up that failed: " + reason)
                game.call("click", path=SIGNIN + "/WarningPanel/Panel/OkButton")
                game.call("frames", n=2)
        game.proc.stop()
        # The next start finds the backend and the session: the wristband screen, and the upload.
        game = p.start(relay.url)
        game.wait_active(WRISTBAND)
        self.upload_by_pause(p, game, 950)
        game.proc.stop()
        return p, summary(progress(p.email, 950))

    def case_failed_tester_login(self):
        p = self.returning("tester", tokens=False)
        # Tester values whose account the backend does not know: the tester login fails.
        p.write_env(("probador", "clave", "probador-2024"))
        game = p.start()
        game.wait_active(LOGIN)
        game.log_in("probador", "clave")
        game.wait_active(LOGIN + "/WarningPanel")
        game.call("click", path=LOGIN + "/WarningPanel/Panel/OkButton")
        game.call("frames", n=2)
        # The player's own login: the session is stored and the uploads are accepted.
        game.log_in(p.email)
        game.wait_active(WRISTBAND)
        self.assertTrue(p.read(TOKENS)["a"], "the login's session is stored")
        self.upload_by_pause(p, game, 950)
        game.proc.stop()
        return p, summary(progress(p.email, 950))

    def case_damaged_environment_copy(self):
        p = self.returning("env")
        p.write_env()
        whole = p.raw("env")
        with open(p.path("env"), "wb") as f:
            f.write(whole[: len(whole) // 2])
        game = p.start()
        # The backend's address does not come from the file: the session is checked as always.
        game.wait_active(WRISTBAND)
        with open(SHIPPED_ENV, "rb") as f:
            self.assertEqual(p.raw("env"), f.read(), "the damaged copy is replaced by the shipped one")
        self.upload_by_pause(p, game, 950)
        game.proc.stop()
        return p, summary(progress(p.email, 950))

    def case_continue_before_the_automatic_login(self):
        # A new player: the game makes the account.
        p = Player(self, "hasty", account=False)
        relay = Relay(self.backend.url)
        self.addCleanup(relay.close)
        relay.hold("users/login", 2.0)
        game = p.start(relay.url)
        game.wait_active(SIGNIN)
        game.sign_up("Ana", p.email)
        game.wait_active(SIGNIN + "/SeccessfulPanel", timeout=30)
        # Continue at once, while the automatic login's reply is still on its way.
        game.call("click", path=SIGNIN + "/SeccessfulPanel/Panel/ContinueButton")
        game.wait_active(CHARACTER)
        self.assertFalse(p.read(TOKENS)["a"], "the login's reply has not come yet")
        game.until(lambda: p.read(TOKENS)["a"], "the automatic login's session")
        card = CHARACTER + "/Panel/"
        game.fill(card + "NickNameField", "Rayo")
        game.fill(card + "AgeField", "8")
        game.call("click", path=card + "CreateCharacterButton")
        game.wait_active(CANVAS + "ResultPanel")
        game.pause_and_resume()
        game.until(lambda: p.backend_copy()["avatar"]["nickName"] == "Rayo", "the upload of the new character")
        game.proc.stop()
        new = {"email": p.email, "coins": 100, "avatar": {"nickName": "Rayo", "rank": 1},
               "medalConditions": {"steps": 0}}
        return p, summary(new)

    def case_main_file_missing(self):
        p = self.returning("missing")
        os.remove(p.path(PROFILE))
        game = p.start()
        game.wait_active(WRISTBAND)
        self.assertEqual(summary(p.read(PROFILE)), summary(progress(p.email, 950)), "restored from the backup")
        self.upload_by_pause(p, game, 950)
        game.proc.stop()
        return p, summary(progress(p.email, 950))

    def case_wrong_typed_field(self):
        p = self.returning("typed")
        damaged = json.dumps(progress(p.email, 950)).replace('"coins": 950', '"coins": "lots"')
        p.write(PROFILE, damaged)
        game = p.start()
        game.wait_active(WRISTBAND)
        self.assertEqual(p.read(PROFILE)["coins"], 950, "the backup's coins, not the starting 100")
        with open(p.path(PROFILE + ".invalid"), encoding="utf-8") as f:
            self.assertEqual(f.read(), damaged, "the damaged file is kept for support")
        self.upload_by_pause(p, game, 950)
        game.proc.stop()
        return p, summary(progress(p.email, 950))

    def case_settings_then_the_system_ends_the_app(self):
        p = self.returning("settings")
        game = p.start()
        game.wait_active(WRISTBAND)
        game.call("load", scene="HomeScreen")
        game.call("frames", n=2)
        game.call("click", path="RoadCanvas/TopBar/SettingsButton")
        game.call("frames", n=2)
        # A press at the centre of the sound slider sets it to one half: written within a second (opening
        # the pop-up has just written the value it showed).
        game.call("click", path="RoadCanvas/PopUpSettings/Panel/SoundSlider")
        game.call("seconds", t=1.2)
        self.assertAlmostEqual(p.read(SETTINGS)["SoundVol"], 0.5, delta=0.02)
        game.call("click", path="RoadCanvas/PopUpSettings/Panel/ExitButton")
        game.call("frames", n=2)
        game.call("pause", paused=True)
        game.until(lambda: abs(p.backend_copy().get("config", {}).get("soundVolume", 1.0) - 0.5) < 0.02,
                   "the upload at pause")
        game.kill()
        self.assertAlmostEqual(p.read(SETTINGS)["SoundVol"], 0.5, delta=0.02)
        for name in (PROFILE, BACKUP):
            self.assertAlmostEqual(p.read(name)["config"]["soundVolume"], 0.5, delta=0.02, msg=name)
        return p, summary(progress(p.email, 950))

    def test_progress_is_kept(self):
        cases = [
            ("1 upload before the account read", self.case_upload_before_the_account_read),
            ("2 failed sign-up", self.case_failed_sign_up),
            ("3 failed tester login", self.case_failed_tester_login),
            ("4 damaged environment copy", self.case_damaged_environment_copy),
            ("5 continue before the automatic login", self.case_continue_before_the_automatic_login),
            ("6 main file missing, good backup", self.case_main_file_missing),
            ("7 wrong-typed field, good backup", self.case_wrong_typed_field),
            ("8 settings, pause, then the system ends the app", self.case_settings_then_the_system_ends_the_app),
        ]
        only = os.environ.get("PASO_FAULT_CASE")
        for name, run in cases:
            if only and not name.startswith(only):
                continue
            with self.subTest(name):
                p, expected = run()
                self.assertEqual(summary(p.read(PROFILE)), expected, "the profile file")
                self.assertEqual(summary(p.read(BACKUP)), expected, "its backup")
                self.assertEqual(summary(p.backend_copy()), expected, "the backend's copy")


if __name__ == "__main__":
    unittest.main()

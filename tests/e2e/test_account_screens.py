"""The account panels of the start scene and character creation, driven through the automation port
against the real backend."""

import json
import os
import sqlite3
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

GAME = os.environ["PASO_GAME"]
SERVER = os.environ["PASO_SERVER"]
WRITE_ENV = os.path.join(HERE, "..", "..", "tools", "write-env.py")
TESTER_DOMAIN = os.environ.get("PASO_TESTER_EMAIL_DOMAIN", "pasoapaso.test")

SHOTS = os.environ.get("PASO_SHOTS_DIR")
CANVAS = "StartCanvas/"
SIGNIN = CANVAS + "SigninPanel"
LOGIN = CANVAS + "LoginPanel"
CHARACTER = CANVAS + "CharacterPanel"
WRONG_DATA = "Parece que tus datos no son correctos. Verifica tu usuario y contraseña."
LOGIN_FAILURE = "Ha ocurrido un problema. Intenta iniciar sección mas tarde."
PASSWORD = "paso1234"


class Session:
    """A data folder, the game pointed at the test's backend, and a few helpers."""

    def __init__(self, folder, backend, profile=None, tester=("", "", ""), extra_args=(), window_env=None):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)
        if profile is not None:
            self.write("PlayerData.json", profile)
        env = dict(os.environ, PASO_TEST_USER=tester[0], PASO_TEST_KEY=tester[1], PASO_TEST_PASSWORD=tester[2])
        subprocess.run([sys.executable, WRITE_ENV, "--output", os.path.join(folder, "env")], env=env, check=True)
        # With window_env (a display's environment) the game opens a real window there.
        self.game = GameProcess(GAME, folder, ["--api", backend.url] + list(extra_args),
                                env=window_env, headless=window_env is None)
        self.game.start()

    def write(self, name, record):
        with open(os.path.join(self.folder, name), "w", encoding="utf-8") as f:
            json.dump(record, f)

    def read(self, name):
        with open(os.path.join(self.folder, name), encoding="utf-8") as f:
            return json.load(f)

    def fill(self, path, text):
        # Focus, text and Return, each in a frame of its own, as a player types.
        self.game.call("type", path=path, text=text)

    def flag(self, path, component, name):
        return self.game.call("field", path=path, component=component, field=name)["value"]

    def active(self, path):
        return self.game.call("active", path=path)["active"]

    def wait_active(self, path, timeout=10.0):
        self.game.wait(active=path, value=True, timeout=timeout)
        self.game.call("frames", n=2)

    def stop(self):
        return self.game.stop()


def returning_profile(email, status):
    """The profile of a player who signed up before: an e-mail, and the first-run counter."""
    return {"name": "Ana", "email": email, "accountStatus": status}


class AccountScreensTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.backend = Backend(SERVER, cls.tmp.name)

    @classmethod
    def tearDownClass(cls):
        cls.backend.stop()
        cls.tmp.cleanup()

    def session(self, name, **kwargs):
        s = Session(os.path.join(self.tmp.name, name), self.backend, **kwargs)
        self.addCleanup(lambda: self.assertEqual(s.stop(), 0))
        return s

    def test_sign_up_field_checks(self):
        s = self.session("fields")
        s.wait_active(SIGNIN)
        panel = SIGNIN + "/Panel/"
        cases = [
            ("NameField", "ab", "isNameCorrect", False),
            ("NameField", "abc", "isNameCorrect", True),
            ("NameField", "Íñi", "isNameCorrect", True),
            ("EmailField", "ana.example.com", "isEmailCorrect", False),
            ("EmailField", "ana@example.com", "isEmailCorrect", True),
            ("PasswordField", "1234567", "ispasswordCorrect", False),
            ("PasswordField", "12345678", "ispasswordCorrect", False),  # the first one guessers try
            ("PasswordField", "rana1234", "ispasswordCorrect", True),
        ]
        for field, text, flag, valid in cases:
            with self.subTest(field=field, text=text):
                s.fill(panel + field, text)
                s.game.call("frames", n=1)
                self.assertEqual(s.flag(SIGNIN, "SigninBehaviour", flag), valid)
                hint = panel + field.replace("Field", "Hint")
                # The explanation shows only while the text is wrong.
                self.assertEqual(s.active(hint + "/Message"), not valid)

        s.fill(panel + "ConfirmPasswordField", "rana1234")
        self.assertTrue(s.flag(SIGNIN, "SigninBehaviour", "isConfirmCorrect"))
        # Changing the password checks the typed confirmation again.
        s.fill(panel + "PasswordField", "sapo9876")
        self.assertFalse(s.flag(SIGNIN, "SigninBehaviour", "isConfirmCorrect"))
        self.assertTrue(s.active(panel + "ConfirmHint/Message"))
        s.fill(panel + "ConfirmPasswordField", "sapo9876")
        self.assertTrue(s.flag(SIGNIN, "SigninBehaviour", "isConfirmCorrect"))

        # All fields valid but the terms not accepted: the conditions warning, the profile untouched.
        s.fill(panel + "NameField", "Ana")
        before = s.read("PlayerData.json")
        s.game.call("click", path=panel + "CreateAccountButton")
        s.game.call("seconds", t=2)
        self.assertTrue(s.active(SIGNIN + "/WarningConditionsPanel"))
        self.assertEqual(s.read("PlayerData.json"), before)
        status, _, _ = self.backend.call("POST", "users/login", {"email": "ana@example.com", "password": "sapo9876"})
        self.assertNotEqual(status, 200, "no account may be created without the terms")

        # The terms panel opens from its button and shows text.
        s.game.call("click", path=SIGNIN + "/WarningConditionsPanel/Panel/OkButton")
        s.game.call("click", path=panel + "TermsButton")
        s.game.call("frames", n=2)
        self.assertTrue(s.active(SIGNIN + "/TermsPanel"))
        self.assertIn("acept", s.game.call("text", path=SIGNIN + "/TermsPanel/Panel/Text")["text"])

    def test_sign_up_then_character_creation(self):
        s = self.session("signup")
        s.wait_active(SIGNIN)
        panel = SIGNIN + "/Panel/"
        for field, text in [("NameField", "Beto"), ("EmailField", "beto@example.com"),
                            ("PasswordField", PASSWORD), ("ConfirmPasswordField", PASSWORD)]:
            s.fill(panel + field, text)
        s.game.call("click", path=panel + "TermsToggle")
        s.game.call("click", path=panel + "CreateAccountButton")
        s.wait_active(SIGNIN + "/SeccessfulPanel")
        profile = s.read("PlayerData.json")
        self.assertEqual((profile["name"], profile["email"], profile["accountStatus"]), ("Beto", "beto@example.com", 1))
        # The automatic login stores the session values.
        deadline = time.monotonic() + 20  # the reply comes in real time; frames run as fast as they can
        while time.monotonic() < deadline:
            tokens = s.read("HeaderData.json")
            if tokens["a"]:
                break
            s.game.call("frames", n=5)
        self.assertTrue(tokens["a"] and tokens["r"] and tokens["e"])
        status, _, _ = self.backend.call("GET", "users/account", headers={"auth": tokens["a"]})
        self.assertEqual(status, 200)

        s.game.call("click", path=SIGNIN + "/SeccessfulPanel/Panel/ContinueButton")
        s.wait_active(CHARACTER)
        self.assertFalse(s.active(SIGNIN))
        card = CHARACTER + "/Panel/"
        # "¡Listo!" before anything is typed: both fields get a red mark that says why.
        s.game.call("click", path=card + "CreateCharacterButton")
        s.game.call("frames", n=2)
        self.assertTrue(s.active(CHARACTER))
        self.assertEqual(self.reason(s, card + "NameHint"), "Escribe un nombre")
        self.assertEqual(self.reason(s, card + "AgeHint"), "Escribe tu edad")
        cases = [
            # nickname, age, female pressed, panel stays, the nickname's and the age's words
            ("ab", "9", False, True, "Al menos 3 letras", ""),
            ("abc", "", False, True, "", "Escribe tu edad"),
            ("abc", "nueve", False, True, "", "Solo el número, como 8"),
            ("abc", "9 años", False, True, "", "Solo el número, como 8"),
            ("Rayo", "9", True, False, "", ""),
        ]
        for nick, age, female, stays, nick_reason, age_reason in cases:
            with self.subTest(nick=nick, age=age):
                s.fill(card + "NickNameField", nick)
                s.fill(card + "AgeField", age)
                s.game.call("frames", n=1)
                self.assertEqual(s.flag(CHARACTER, "CreateCharacterBehaviour", "isnickNameCorrect"), len(nick) > 2)
                # Only a whole number is an age: a green mark must not lead to a "¡Listo!" that does nothing.
                self.assertEqual(s.flag(CHARACTER, "CreateCharacterBehaviour", "isAgeCorrect"), not age_reason)
                self.assertEqual(self.reason(s, card + "NameHint"), nick_reason)
                self.assertEqual(self.reason(s, card + "AgeHint"), age_reason)
                if female:
                    s.game.call("click", path=card + "FemaleButton")
                s.game.call("click", path=card + "CreateCharacterButton")
                s.game.call("frames", n=2)
                self.assertEqual(s.active(CHARACTER), stays)
                if stays:
                    self.assertEqual(s.read("PlayerData.json")["accountStatus"], 1)
        profile = s.read("PlayerData.json")
        self.assertEqual((profile["age"], profile["avatar"]["nickName"], profile["avatar"]["gender"],
                          profile["accountStatus"]), (9, "Rayo", 1, 2))
        self.assertTrue(s.active(CANVAS + "ResultPanel"))
        self.assertEqual(s.game.call("text", path=CANVAS + "ResultPanel/Panel/NameText")["text"], "Rayo")

    @staticmethod
    def reason(s, hint):
        """The words under a red mark ("" while the mark is green or hidden)."""
        return s.flag(hint, "HintHandler", "message")

    def test_empty_create_marks_every_field_and_the_confirmation_says_why(self):
        s = self.session("reasons")
        s.wait_active(SIGNIN)
        panel = SIGNIN + "/Panel/"
        s.game.call("click", path=panel + "CreateAccountButton")
        s.game.call("frames", n=2)
        self.assertEqual([self.reason(s, panel + h) for h in ("NameHint", "EmailHint", "PasswordHint", "ConfirmHint")],
                         ["Escribe tu nombre", "Escribe tu correo", "Escribe una contraseña", "Repite la contraseña"])
        self.assertFalse(s.active(SIGNIN + "/WarningConditionsPanel"), "the fields come before the terms")
        cases = [
            # password, confirmation, the confirmation's words
            ("1234", "1234", "Primero arregla la contraseña"),  # equal, but the password is too short
            ("12345678", "12345678", "Primero arregla la contraseña"),  # equal, but too easy to guess
            ("rana1234", "rana1235", "No es igual"),
            ("rana1234", "rana1234", ""),
        ]
        for password, confirmation, words in cases:
            with self.subTest(password=password, confirmation=confirmation):
                s.fill(panel + "PasswordField", password)
                s.fill(panel + "ConfirmPasswordField", confirmation)
                self.assertEqual(self.reason(s, panel + "ConfirmHint"), words)

        # A password the backend would refuse says why before anything is sent.
        s.fill(panel + "PasswordField", "12345678")
        self.assertEqual(self.reason(s, panel + "PasswordHint"), "Muy fácil de adivinar")
        if SHOTS:
            s.game.call("screenshot", file="16-weak-password.png")

        # A long name stays inside its field, cut at the field's natural length.
        long_name = "Maximiliana Guadalupe de los Ángeles Fernández y Villaseñor del Bosque"
        s.fill(panel + "NameField", long_name)
        self.assertEqual(s.game.call("text", path=panel + "NameField")["text"], long_name[:40])
        s.game.call("click", path=panel + "NameField")
        self.assertGreater(s.flag(panel + "NameField", "InputField", "scroll"), 0, "the caret at the end is in view")
        if SHOTS:
            s.game.call("screenshot", file="15-long-name.png")
        # The words beside the check box tick it, and "Leer" opens the terms without ticking it.
        s.game.call("click", path=panel + "TermsToggle/Label")
        self.assertTrue(s.flag(SIGNIN, "SigninBehaviour", "termsAreAccepted"))
        s.game.call("click", path=panel + "TermsButton")
        s.game.call("frames", n=2)
        self.assertTrue(s.active(SIGNIN + "/TermsPanel"))
        self.assertTrue(s.flag(SIGNIN, "SigninBehaviour", "termsAreAccepted"))
        # Escape closes the terms.
        s.game.call("seconds", t=0.3)
        s.game.call("key", key="Escape")
        s.game.call("frames", n=2)
        self.assertFalse(s.active(SIGNIN + "/TermsPanel"))

    def test_login_by_first_run_counter(self):
        email = "carla@example.com"
        self.assertIn(self.backend.sign_up("Carla", email, PASSWORD), (200, 201))
        cases = [(1, CHARACTER), (0, CANVAS + "WristbandPanel"), (2, CANVAS + "WristbandPanel"),
                 (3, CANVAS + "WristbandPanel")]
        for status, opened in cases:
            with self.subTest(accountStatus=status):
                s = Session(os.path.join(self.tmp.name, "login%d" % status), self.backend,
                            profile=returning_profile(email, status))
                try:
                    # No stored token: the check's refresh fails and the login panel opens.
                    s.wait_active(LOGIN)
                    s.fill(LOGIN + "/Panel/EmailField", email)
                    s.fill(LOGIN + "/Panel/PasswordField", PASSWORD)
                    s.game.call("click", path=LOGIN + "/Panel/LoginButton")
                    s.wait_active(opened)
                    self.assertFalse(s.active(LOGIN))
                    self.assertTrue(s.read("HeaderData.json")["a"])
                    if status == 1:
                        # Without touching the gender buttons the character is male.
                        s.fill(CHARACTER + "/Panel/NickNameField", "Cami")
                        s.fill(CHARACTER + "/Panel/AgeField", "8")
                        s.game.call("click", path=CHARACTER + "/Panel/CreateCharacterButton")
                        s.wait_active(CANVAS + "ResultPanel")
                        self.assertEqual(s.read("PlayerData.json")["avatar"]["gender"], 0)
                finally:
                    self.assertEqual(s.stop(), 0)

    def test_login_warnings(self):
        email = "dani@example.com"
        self.backend.sign_up("Dani", email, PASSWORD)
        s = self.session("warnings", profile=returning_profile(email, 2))
        s.wait_active(LOGIN)
        panel = LOGIN + "/Panel/"
        cases = [
            ("dani.example.com", PASSWORD, WRONG_DATA),
            (email, "paso123", WRONG_DATA),
            ("", "", WRONG_DATA),  # no tester values in the environment file: no shortcut
        ]
        for address, password, text in cases:
            with self.subTest(email=address, password=password):
                mark = s.game.call("mark")["mark"]
                s.fill(panel + "EmailField", address)
                s.fill(panel + "PasswordField", password)
                s.game.call("click", path=panel + "LoginButton")
                s.wait_active(LOGIN + "/WarningPanel")
                self.assertEqual(s.game.call("text", path=LOGIN + "/WarningPanel/Panel/Text")["text"], text)
                lines = [l["text"] for l in s.game.call("log", since=mark)["lines"]]
                self.assertFalse([l for l in lines if "Login failed" in l], "no request for invalid fields")
                self.assertEqual(s.game.call("scenes")["current"], "StartScreen")
                s.game.call("click", path=LOGIN + "/WarningPanel/Panel/OkButton")
                s.game.call("frames", n=2)

        # The backend made to fail: its account table gone, the login answers with a 5xx status.
        db = sqlite3.connect(self.backend.database)
        tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type='table'")]
        for table in tables:
            if "user" in table.lower():
                db.execute('ALTER TABLE "%s" RENAME TO "%s_gone"' % (table, table))
        db.commit()
        try:
            status, _, _ = self.backend.call("POST", "users/login", {"email": email, "password": PASSWORD})
            self.assertGreaterEqual(status, 500)
            s.fill(panel + "EmailField", email)
            s.fill(panel + "PasswordField", PASSWORD)
            s.game.call("click", path=panel + "LoginButton")
            s.wait_active(LOGIN + "/WarningPanel")
            self.assertEqual(s.game.call("text", path=LOGIN + "/WarningPanel/Panel/Text")["text"], LOGIN_FAILURE)
            # Closing the warning gives the buttons back.
            self.assertFalse(s.game.call("inspect", path=panel + "LoginButton")["components"]["Button"]["interactable"])
            s.game.call("click", path=LOGIN + "/WarningPanel/Panel/OkButton")
            s.game.call("frames", n=2)
            self.assertTrue(s.game.call("inspect", path=panel + "LoginButton")["components"]["Button"]["interactable"])
        finally:
            for table in tables:
                if "user" in table.lower():
                    db.execute('ALTER TABLE "%s_gone" RENAME TO "%s"' % (table, table))
            db.commit()
            db.close()

    def test_tester_shortcut(self):
        user, key, password = "probador", "clave", "probador-2024"
        self.backend.sign_up("Probador", user + "@" + TESTER_DOMAIN, password)
        s = self.session("tester", profile=returning_profile("otra@example.com", 2), tester=(user, key, password))
        s.wait_active(LOGIN)
        # The key is shorter than a valid password: the field checks do not apply to the tester.
        s.fill(LOGIN + "/Panel/EmailField", user)
        s.fill(LOGIN + "/Panel/PasswordField", key)
        s.game.call("click", path=LOGIN + "/Panel/LoginButton")
        s.game.wait(scene="TitleScreen")
        self.assertEqual(s.read("HeaderData.json"), {"a": "", "r": "", "e": ""}, "the tester's tokens are not kept")


if __name__ == "__main__":
    unittest.main()

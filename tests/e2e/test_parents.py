"""The parent's area through the automation port, against the real backend: the grown-up check, a week
of days as the backend has them, the export file, and the deletion of the account that returns the game
to sign-up. With PASO_SHOTS_DIR set, screenshots of the check, the area and both deletion questions."""

import datetime
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
sys.path.insert(0, os.path.dirname(__file__))
from backend import Backend  # noqa: E402
from pasoclient import GameProcess  # noqa: E402

GAME = os.environ["PASO_GAME"]
SERVER = os.environ["PASO_SERVER"]
SHOTS = os.environ.get("PASO_SHOTS_DIR")
EMAIL = "lucia@example.com"
PASSWORD = "Caracol-Verde-42"
# The phone and the backend on one calendar, whatever the machine's zone.
ZONE = "America/Mexico_City"
WEEK = [(6000, 3), (8200, 4), (4300, 5), (10500, 3), (7600, 4), (9100, 5), (5200, 2)]


def thousands(n):
    return "{:,}".format(n).replace(",", ".")


class ParentsAreaTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = os.path.join(self.tmp.name, "data")
        os.makedirs(self.data)
        self.backend = Backend(SERVER, self.tmp.name, ["--upload-days-back", "30", "--time-zone", ZONE])
        self.assertEqual(self.backend.sign_up("Lucía", EMAIL, PASSWORD), 200)
        status, headers, _ = self.backend.call("POST", "users/login", {"email": EMAIL, "password": PASSWORD})
        self.assertEqual(status, 200)
        headers = {k.lower(): v for k, v in headers.items()}
        self.auth = headers["auth"]
        with open(os.path.join(self.data, "HeaderData.json"), "w", encoding="utf-8") as f:
            json.dump({"a": headers["auth"], "r": headers["rauth"], "e": headers["encrypted"]}, f)
        with open(os.path.join(self.data, "PlayerData.json"), "w", encoding="utf-8") as f:
            json.dump({"name": "Lucía", "email": EMAIL, "accountStatus": 3, "avatar": {"rank": 2}}, f)
        # The last seven days before today, uploaded as the game does, with the phone's day.
        _, _, clock = self.backend.call("GET", "users/time")
        self.today = datetime.date.fromisoformat(json.loads(clock)["TimeMx"].split("/")[0])
        self.days = {}
        for back, (steps, rating) in zip(range(7, 0, -1), WEEK):
            day = (self.today - datetime.timedelta(days=back)).isoformat()
            body = {"steps": steps, "distance": 3.0, "calories": 120.0, "date": day,
                    "sleepData": {"sleepDuration": 540, "deepSleep": 120, "lightSleep": 400, "interruptions": 1,
                                  "sleepRating": rating}}
            self.assertEqual(self.backend.call("POST", "wristband", body, {"auth": self.auth})[0], 200)
            self.days[day] = (steps, rating)
        env = dict(os.environ, TZ=ZONE)
        self.game = GameProcess(GAME, self.data, ["--scene", "HomeScreen", "--api", self.backend.url], env=env)
        self.game.start()

    def tearDown(self):
        self.game.stop()
        self.backend.stop()
        self.tmp.cleanup()

    def shot(self, name):
        if SHOTS:
            self.game.call("screenshot", file=name)

    def answer_gate(self, right, by_return=False):
        question = self.game.call("text", path="Question")["text"]
        first, second = question.replace("¿Cuánto es ", "").rstrip("?").split(" + ")
        value = int(first) + int(second) + (0 if right else 1)
        self.game.call("type", path="Answer", text=str(value), end=by_return)
        if not by_return:
            self.game.call("click", path="EnterButton")
        self.game.call("frames", n=3)
        return question

    def test_the_week_the_export_and_the_deletion(self):
        self.game.call("frames", n=20)
        self.game.call("click", path="SettingsButton")
        self.game.wait(active="ParentsButton", value=True)
        self.game.call("seconds", t=0.5)
        self.game.call("click", path="ParentsButton")
        self.game.wait(active="ParentalGate", value=True)
        self.shot("gate.png")
        # A wrong sum keeps the area closed and asks another one.
        self.answer_gate(right=False)
        self.assertEqual(self.game.call("scenes")["current"], "HomeScreen")
        self.assertIn("no es la respuesta", self.game.call("text", path="Warning")["text"])
        # Return in the answer field sends it, as the Enter button does.
        self.answer_gate(right=True, by_return=True)
        self.game.wait(scene="ParentsScreen")
        self.game.call("seconds", t=1.0)
        self.shot("parents.png")

        rows = self.game.call("inspect", path="ParentsArea")["components"]["ParentsAreaBehaviour"]["rows"]
        self.assertEqual(len(rows), 30)
        self.assertEqual(rows[0]["day"], self.today.isoformat())
        first = min(self.days)
        for row in rows:
            if row["day"] in self.days:
                steps, rating = self.days[row["day"]]
                self.assertEqual((row["steps"], row["sleepRating"]), (steps, rating), row["day"])
            else:
                # The backend lists the days since the first upload, empty ones as zeros; none before.
                self.assertEqual(row["steps"], 0 if row["day"] > first else -1, row["day"])
                self.assertEqual(row["sleepRating"], -1, row["day"])
        caption = self.game.call("text", path="MainCanvas/ParentsArea/Chart/Caption")["text"]
        self.assertIn(thousands(max(s for s, _ in WEEK)), caption)
        self.assertIn("1.000 pasos", self.game.call("text", path="MainCanvas/ParentsArea/Rules/Text")["text"])

        # The export: a JSON file in the data folder with the account and its seven days.
        self.game.call("click", path="ExportButton")
        self.game.wait(log="the account's data was saved to")
        exported = self.game.call("inspect", path="ParentsArea")["components"]["ParentsAreaBehaviour"]["exportedFile"]
        with open(exported, encoding="utf-8") as f:
            document = json.load(f)
        self.assertEqual(document["account"]["email"], EMAIL)
        self.assertEqual(len(document["days"]), 7)
        self.assertEqual(oct(os.stat(exported).st_mode & 0o777), "0o600")

        # Deletion asks twice: whether, then the password.
        self.game.call("click", path="DeleteButton")
        self.game.wait(active="ConfirmDelete", value=True)
        self.shot("confirm-delete.png")
        self.game.call("click", path="YesButton")
        self.game.wait(active="PasswordDelete", value=True)
        self.game.call("type", path="PasswordField", text="no-es-esta-1", end=False)
        self.game.call("click", path="DeleteForeverButton")
        self.game.wait(text="MainCanvas/PasswordDelete/Panel/Warning", equals="Contraseña incorrecta.")
        self.shot("password-delete.png")
        self.game.call("type", path="PasswordField", text=PASSWORD, end=False)
        self.game.call("click", path="DeleteForeverButton")
        self.game.wait(scene="StartScreen")
        self.game.wait(active="StartCanvas/SigninPanel", value=True)

        self.assertEqual(self.backend.call("GET", "users/account", None, {"auth": self.auth})[0], 401)
        self.assertEqual(self.backend.call("POST", "users/login", {"email": EMAIL, "password": PASSWORD})[0], 404)
        with open(os.path.join(self.data, "PlayerData.json"), encoding="utf-8") as f:
            self.assertEqual(json.load(f)["email"], "")
        with open(os.path.join(self.data, "HeaderData.json"), encoding="utf-8") as f:
            self.assertEqual(json.load(f)["a"], "")


if __name__ == "__main__":
    unittest.main()

"""The quiz through the automation port, against the real backend: locked until a grown-up opens it in the
parent's area, then reached from the home screen; three right answers of five win two gems, in the profile
file at once and in the backend's copy after the next upload; two right lose and pay nothing. With
PASO_SHOTS_DIR set, screenshots of the lock, the switch, both kinds of question, both feedbacks and both
end windows (also at 4:3 and 21:9, and with the longest question of the pool)."""

import json
import os
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
sys.path.insert(0, os.path.dirname(__file__))
from backend import Backend  # noqa: E402
from pasoclient import GameProcess  # noqa: E402

GAME = os.environ["PASO_GAME"]
SERVER = os.environ["PASO_SERVER"]
SHOTS = os.environ.get("PASO_SHOTS_DIR")
EMAIL = "sofia@example.com"
PASSWORD = "Tortuga-Azul-27"
GEMS = 3
QUIZ = "QuizCanvas/Quiz"
PANELS = {0: ("AbcPanel", ["Answer0", "Answer1", "Answer2"]), 1: ("YesOrNoPanel", ["YesButton", "NoButton"])}


class QuizTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = os.path.join(self.tmp.name, "data")
        os.makedirs(self.data)
        self.backend = Backend(SERVER, self.tmp.name)
        self.assertEqual(self.backend.sign_up("Sofía", EMAIL, PASSWORD), 200)
        status, headers, body = self.backend.call("POST", "users/login", {"email": EMAIL, "password": PASSWORD})
        self.assertEqual(status, 200, body)
        headers = {k.lower(): v for k, v in headers.items()}
        self.tokens = {"a": headers["auth"], "r": headers["rauth"], "e": headers["encrypted"]}
        self.write("HeaderData.json", self.tokens)
        self.write("PlayerData.json", {"name": "Sofía", "email": EMAIL, "accountStatus": 3, "coins": 100,
                                       "gems": GEMS})
        self.game = None

    def tearDown(self):
        if self.game:
            self.game.stop()
        self.backend.stop()
        self.tmp.cleanup()

    def write(self, name, record):
        with open(os.path.join(self.data, name), "w", encoding="utf-8") as f:
            json.dump(record, f)

    def read(self, name):
        with open(os.path.join(self.data, name), encoding="utf-8") as f:
            return json.load(f)

    def start(self, scene="HomeScreen"):
        self.game = GameProcess(GAME, self.data, ["--scene", scene, "--api", self.backend.url])
        self.game.start()
        self.game.wait(scene=scene)
        self.game.call("frames", n=5)

    def shot(self, name):
        if SHOTS:
            self.game.call("frames", n=2)
            self.game.call("screenshot", file=name)

    def manager(self):
        return self.game.call("inspect", path=QUIZ)["components"]["QuizGameManager"]

    def open_quiz(self):
        self.game.call("click", path="RoadCanvas/QuizButton")
        self.game.wait(scene="QuizScreen")
        self.game.call("frames", n=2)

    def answer(self, number, right, shots=None, double=False):
        """Waits for question `number` (from 0) and its buttons, then taps the right or a wrong answer
        (with `double`, twice, as a child's double tap)."""
        self.game.wait(field=QUIZ, component="QuizGameManager", name="currentQuestion", equals=number, timeout=30)
        self.game.wait(field=QUIZ, component="QuizGameManager", name="answered", equals=False, timeout=30)
        question = self.manager()["chosen"][number]
        panel, buttons = PANELS[question["questionType"]]
        self.game.wait(active=QUIZ + "/" + panel, value=True, timeout=30)
        self.game.call("seconds", t=0.5)
        if shots:
            self.game.wait(text="%s/QuestionPanel/Question%d/Text" % (QUIZ, number), equals=question["questionText"])
        if shots is True:
            kind = "yesno" if question["questionType"] == 1 else "abc"
            shots = ("quiz-question-%s.png" % kind, "quiz-%s-%s.png" % ("right" if right else "wrong", kind))
        if shots:
            self.shot(shots[0])
        texts = {}
        for name in buttons:
            path = "%s/%s/%s" % (QUIZ, panel, name)
            texts[path] = self.game.call("inspect", path=path)["components"]["QuizBtn"]["answerText"]
        self.assertIn(question["correctAnswers"], texts.values(), "the right answer has a button")
        if question["questionType"] == 1:
            self.assertEqual(list(texts.values()), ["Sí", "No"], "Sí on the left, No on the right")
        target = next(p for p, t in texts.items() if (t == question["correctAnswers"]) == right)
        self.game.call("doubleclick" if double else "click", path=target)
        self.game.wait(field=QUIZ, component="QuizGameManager", name="answered", equals=True)
        if shots:
            self.game.call("seconds", t=1.5)
            self.shot(shots[1])
        return question

    def play(self, right_answers, shots=False, double=False):
        """Plays a whole quiz with the first `right_answers` answers right; returns the end window's path."""
        self.open_quiz()
        if shots:
            self.game.call("seconds", t=1.0)
            self.shot("quiz-hello.png")
        for number in range(5):
            self.answer(number, number < right_answers, shots, double)
            marks = self.manager()
            self.assertEqual((marks["currentQuestion"], marks["correctAnswers"]),
                             (number + 1, min(number + 1, right_answers)), "one answer per question")
        end = "MainCanvas/" + ("WinPanel" if right_answers >= 3 else "LosePanel")
        # The circle covers the screen while the quiz gives way to the window.
        self.game.wait(active="TransitionCanvas/CircleTransition", value=True, timeout=30)
        self.assertFalse(self.game.call("active", path=end)["active"])
        if shots:
            self.game.call("frames", n=3)
            self.shot("quiz-transition.png")
        self.game.wait(active=end, value=True, timeout=30)
        self.game.wait(active="TransitionCanvas/CircleTransition", value=False, timeout=30)
        self.game.call("seconds", t=0.5)
        self.assertFalse(self.game.call("active", path=QUIZ)["active"], "the quiz hands over to the window")
        self.assertTrue(self.game.call("active", path="MainCanvas/TopBar")["active"], "the top bar is back")
        return end

    def backend_copy(self):
        status, _, body = self.backend.call("GET", "users/account", headers={"auth": self.tokens["a"]})
        self.assertEqual(status, 200, body)
        return json.loads(body)

    def test_a_grown_up_opens_the_quiz(self):
        self.start()
        self.assertTrue(self.game.call("active", path="RoadCanvas/QuizButton/Lock")["active"], "locked at first")
        self.game.call("click", path="RoadCanvas/QuizButton")
        self.game.call("frames", n=5)
        self.assertEqual(self.game.call("scenes")["current"], "HomeScreen", "the lock takes the tap")
        self.assertTrue(self.game.call("active", path="RoadCanvas/QuizLockedHint")["active"])
        self.shot("quiz-locked.png")

        # Ajustes, Para padres, the sum, the switch.
        self.game.call("click", path="RoadCanvas/TopBar/SettingsButton")
        self.game.call("click", path="RoadCanvas/PopUpSettings/Panel/ParentsButton")
        question = self.game.call("text", path="Question")["text"]
        first, second = question.replace("¿Cuánto es ", "").rstrip("?").split(" + ")
        self.game.call("type", path="Answer", text=str(int(first) + int(second)), end=False)
        self.game.call("click", path="EnterButton")
        self.game.wait(scene="ParentsScreen")
        self.game.call("frames", n=3)
        switch = "MainCanvas/ParentsArea/QuizSwitch"
        self.assertTrue(self.game.call("active", path=switch + "/Closed")["active"])
        mark = self.game.call("mark")["mark"]
        self.game.call("click", path=switch)
        self.game.call("frames", n=3)
        self.assertFalse(self.game.call("active", path=switch + "/Closed")["active"])
        self.shot("quiz-parents-switch.png")
        self.game.call("frames", n=60)
        lines = [l["text"] for l in self.game.call("log", since=mark)["lines"]]
        self.assertEqual([l for l in lines if l.startswith("PF")], ["PF1"], "the lock logs a change once")

        self.game.call("load", scene="HomeScreen")
        self.game.call("frames", n=3)
        self.assertFalse(self.game.call("active", path="RoadCanvas/QuizButton/Lock")["active"])
        self.open_quiz()
        self.assertEqual(self.game.call("scenes")["current"], "QuizScreen")

        # Closed again, it stays closed after a restart.
        self.game.call("load", scene="ParentsScreen")
        self.game.call("frames", n=3)
        self.game.call("click", path=switch)
        self.game.call("frames", n=3)
        self.assertEqual(self.game.stop(), 0)
        self.assertEqual(self.read("settings.json")["UnlockedQuestions"], 0)
        self.start()
        self.assertTrue(self.game.call("active", path="RoadCanvas/QuizButton/Lock")["active"])

    def test_three_right_win_two_gems_saved_and_uploaded(self):
        self.write("settings.json", {"UnlockedQuestions": 1})
        self.start()
        end = self.play(3, shots=True)
        self.shot("quiz-win.png")
        self.assertEqual(self.read("PlayerData.json")["gems"], GEMS + 2, "saved as the quiz is won")
        self.assertEqual(self.game.call("text", path="MainCanvas/TopBar/Gems/Value")["text"], str(GEMS + 2))
        self.assertEqual(self.game.call("text", path=end + "/Panel/Score")["text"], "Acertaste 3 de 5")

        # The next upload (the app going to the background) carries the gems to the backend.
        self.game.call("pause", paused=True)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and self.backend_copy().get("gems") != GEMS + 2:
            self.game.call("frames", n=5)
        self.assertEqual(self.backend_copy()["gems"], GEMS + 2)
        self.game.call("pause", paused=False)

        # "Otra vez" starts a new quiz from its first question.
        self.game.call("click", path=end + "/Panel/AgainButton")
        self.game.wait(field=QUIZ, component="QuizGameManager", name="currentQuestion", equals=0)
        self.assertEqual(self.manager()["correctAnswers"], 0)

    def test_two_right_lose_and_pay_nothing(self):
        self.write("settings.json", {"UnlockedQuestions": 1})
        self.start()
        # Double taps, as small fingers do: each answers once.
        end = self.play(2, shots=True, double=True)
        self.shot("quiz-lose.png")
        self.assertEqual(self.game.call("text", path=end + "/Panel/Score")["text"], "Acertaste 2 de 5")
        self.assertEqual(self.read("PlayerData.json")["gems"], GEMS)
        self.game.call("click", path=end + "/Panel/HomeButton")
        self.game.wait(scene="HomeScreen")
        self.game.call("frames", n=3)
        self.assertEqual(self.game.call("text", path="RoadCanvas/TopBar/Gems/Value")["text"], str(GEMS))

    def assets_with_pool(self, text):
        """The game's assets with another question pool."""
        source = os.path.join(os.path.dirname(GAME), "assets")
        assets = os.path.join(self.tmp.name, "assets")
        os.makedirs(os.path.join(assets, "data"))
        for name in os.listdir(source):
            if name != "data":
                os.symlink(os.path.join(source, name), os.path.join(assets, name))
        for name in os.listdir(os.path.join(source, "data")):
            if name != "questions.json":
                os.symlink(os.path.join(source, "data", name), os.path.join(assets, "data", name))
        with open(os.path.join(assets, "data", "questions.json"), "w", encoding="utf-8") as f:
            f.write(text)
        return assets

    def long_question_assets(self):
        """The game's assets with a pool of the longest questions and answers only."""
        with open(os.path.join(os.path.dirname(GAME), "assets", "data", "questions.json"), encoding="utf-8") as f:
            pool = json.load(f)
        # Whichever question comes first, the screen shows the longest texts of the pool together.
        questions = pool["questions"]
        texts = sorted((q["questionText"] for q in questions), key=len)[-5:]
        answers = sorted({a for q in questions if q["questionType"] == 0 for a in [q["correctAnswers"]] +
                          q["wrongAnswers"]}, key=len)[-3:]
        feedback = max((q[k] for q in questions for k in ("correctFeedback", "wrongFeedback")), key=len)
        pool["questions"] = [{"questionType": 0, "questionText": t, "correctAnswers": answers[0],
                              "wrongAnswers": answers[1:], "correctFeedback": feedback, "wrongFeedback": feedback}
                             for t in texts]
        return self.assets_with_pool(json.dumps(pool, ensure_ascii=False))

    def test_a_broken_pool_is_reported_and_asks_nothing(self):
        self.write("settings.json", {"UnlockedQuestions": 1})
        broken = '{"version": 1, "questions": [{"questionType": 1, "questionText": "¿Sí?", "correctAnswers": "Vale"}]}'
        self.game = GameProcess(GAME, self.data, ["--scene", "HomeScreen", "--api", self.backend.url,
                                                  "--assets-dir", self.assets_with_pool(broken)])
        self.game.start()
        self.game.wait(scene="HomeScreen")
        mark = self.game.call("mark")["mark"]
        self.open_quiz()
        self.game.call("frames", n=3)
        self.assertTrue(self.game.call("active", path="MainCanvas/Unavailable")["active"])
        self.assertFalse(self.game.call("active", path=QUIZ)["active"])
        self.assertTrue(self.game.call("active", path="MainCanvas/TopBar")["active"], "the way home stays")
        errors = [l["text"] for l in self.game.call("log", since=mark)["lines"] if l["level"] == "error"]
        self.assertTrue(any(e.startswith("question pool data/questions.json: ") for e in errors), errors)
        self.shot("quiz-unavailable.png")
        self.assertEqual(self.read("PlayerData.json")["gems"], GEMS)

    def test_other_screen_shapes_and_the_longest_questions(self):
        if not SHOTS:
            self.skipTest("only makes the reference pictures")
        self.write("settings.json", {"UnlockedQuestions": 1})
        self.game = GameProcess(GAME, self.data, ["--scene", "HomeScreen", "--api", self.backend.url,
                                                  "--assets-dir", self.long_question_assets()])
        self.game.start()
        self.game.wait(scene="HomeScreen")
        for name, (width, height) in (("4x3", (1024, 768)), ("21x9", (1680, 720)), ("long", (1280, 720))):
            self.game.call("resize", width=width, height=height, n=3)
            self.game.call("load", scene="HomeScreen")
            self.game.call("frames", n=3)
            if name != "long":
                self.shot("home-%s.png" % name)
            self.open_quiz()
            self.answer(0, name == "4x3", ("quiz-question-%s.png" % name, "quiz-feedback-%s.png" % name))


if __name__ == "__main__":
    unittest.main()

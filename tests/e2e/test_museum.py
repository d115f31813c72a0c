"""The museum through the automation port, against the real backend and its coupon service: the coupons
split by the child's steps, and a medal and a coupon claimed, paid, saved and still claimed after a
restart. With PASO_SHOTS_DIR set, screenshots of both tabs and the claim window go there."""

import json
import os
import subprocess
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
PAGE = "MainCanvas/Museum/MedalsPanel/Page/"
COUPON_STATUS = "MainCanvas/Museum/RewardsPanel/Status"
# The coupon card templates' heights, as the screen authors them.
AHEAD_HEIGHT = 270.0
COUPONS = "MainCanvas/Museum/RewardsPanel/Viewport/Content/"
# The badge each medal state shows besides the medal's shade, for a child who cannot read the goal or
# tells colours apart badly: a padlock still to earn, the "!" when met, the tick once claimed.
MEDAL_BADGES = ("LockIcon", "Alert", "Claimed")
MEDAL_SHOWS = {"to earn": {"LockIcon"}, "met": {"Alert"}, "claimed": {"Claimed"}}


class MuseumTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = os.path.join(self.tmp.name, "data")
        os.makedirs(self.data)
        self.backend = Backend(SERVER, self.tmp.name)
        self.assertEqual(self.backend.sign_up("Lucía", EMAIL, PASSWORD), 200)
        status, headers, _ = self.backend.call("POST", "users/login", {"email": EMAIL, "password": PASSWORD})
        self.assertEqual(status, 200)
        headers = {k.lower(): v for k, v in headers.items()}
        with open(os.path.join(self.data, "HeaderData.json"), "w", encoding="utf-8") as f:
            json.dump({"a": headers["auth"], "r": headers["rauth"], "e": headers["encrypted"]}, f)
        self.game = None

    def tearDown(self):
        self.stop_game()
        self.backend.stop()
        self.tmp.cleanup()

    def coupons(self, *rows):
        """Replaces the backend's coupons with (id, steps) rows, through the operator's command."""
        out = subprocess.run([SERVER, "--database", self.backend.database, "coupons", "list"],
                             check=True, capture_output=True, text=True).stdout
        for line in out.splitlines():
            if line.strip():
                subprocess.run([SERVER, "--database", self.backend.database, "coupons", "remove",
                                json.loads(line)["_id"]], check=True, capture_output=True)
        for coupon_id, steps, title in rows:
            subprocess.run([SERVER, "--database", self.backend.database, "coupons", "add", "--id", coupon_id,
                            "--reward-id", "1", "--title", title, "--total-steps", str(steps), "--total", "20",
                            "--expiration-date", "2099-12-31"], check=True, capture_output=True)

    def stop_game(self):
        if self.game:
            self.game.stop()
            self.game = None

    def profile(self, **fields):
        self.stop_game()  # it saves its profile as it quits
        record = {"name": "Lucía", "email": EMAIL, "coins": 100, "gems": 0, "accountStatus": 3}
        record.update(fields)
        with open(os.path.join(self.data, "PlayerData.json"), "w", encoding="utf-8") as f:
            json.dump(record, f)

    def saved(self):
        with open(os.path.join(self.data, "PlayerData.json"), encoding="utf-8") as f:
            return json.load(f)

    def open_museum(self):
        """Starts the game on the home screen and opens the museum through its button."""
        self.stop_game()
        self.game = GameProcess(GAME, self.data, ["--scene", "HomeScreen", "--api", self.backend.url,
                                                  "--coupons", self.backend.url + "coupons/v1/rewards"])
        self.game.start()
        self.game.call("frames", n=20)
        self.home_mark = self.game.call("active", path="RoadCanvas/MuseumButton/ReadyMark")["active"]
        self.game.call("click", path="MuseumButton")
        self.game.wait(scene="MuseumScreen")
        self.game.wait(exists=PAGE + "Medal0", value=True)
        self.game.call("seconds", t=0.5)

    def coupons_tab(self):
        self.game.call("click", path="RewardsTab")
        self.game.wait(log="Form upload complete!")
        self.game.call("seconds", t=0.5)
        return self.game.call("inspect", path="RewardsPanel")["components"]["RewardsDisplayHandler"]

    def status_shown(self):
        reply = self.game.call("active", path=COUPON_STATUS)
        self.assertTrue(reply["exists"])
        return reply["active"]

    def card(self, index):
        return self.game.call("inspect", path=PAGE + "Medal%d" % index)["components"]["MedalContainerHandler"]

    def shot(self, name):
        if SHOTS:
            self.game.call("screenshot", file=name)

    def assert_medals(self, states):
        """Each medal card (by place on the page) is in its state and shows that state's badge alone."""
        for index, state in states.items():
            shown = {b for b in MEDAL_BADGES
                     if self.game.call("active", path=PAGE + "Medal%d/%s" % (index, b))["active"]}
            card = self.card(index)
            self.assertEqual((card["claimed"], card["canTouch"], shown),
                             (state == "claimed", state == "met", MEDAL_SHOWS[state]), "medal %d" % index)

    def test_coupons_split_by_the_step_total(self):
        # (steps, claimed ids, coupons, reached, ahead, container height)
        cases = [
            ("the goal itself is reached, one step more is ahead", 5000, [],
             [("a", 5000, "Helado"), ("b", 5001, "Cine")], ["a"], ["b"], 1.1 * 180 + 1.1 * AHEAD_HEIGHT),
            ("a claimed coupon has no card", 9000, ["a"],
             [("a", 5000, "Helado"), ("b", 8000, "Cine")], ["b"], [], 1.1 * 180),
            ("four ahead make two rows", 0, [],
             [("a", 10, "A"), ("b", 20, "B"), ("c", 30, "C"), ("d", 40, "D")], [], ["a", "b", "c", "d"],
             2 * 1.1 * AHEAD_HEIGHT),
            ("three ahead make one full row", 0, [],
             [("a", 10, "A"), ("b", 20, "B"), ("c", 30, "C")], [], ["a", "b", "c"], 1.1 * AHEAD_HEIGHT),
        ]
        for name, steps, claimed, rows, reached, ahead, height in cases:
            with self.subTest(name):
                self.profile(medalConditions={"steps": steps}, rewards=claimed)
                self.coupons(*rows)
                self.open_museum()
                panel = self.coupons_tab()
                self.assertEqual(panel["owned"], reached)
                self.assertEqual(panel["available"], ahead)
                self.assertAlmostEqual(panel["containerHeight"], height, places=2)
                self.assertFalse(self.status_shown())

        # No coupons at all: an empty list, fetched again at the next opening of the panel.
        self.profile(medalConditions={"steps": 100})
        self.coupons()
        self.open_museum()
        panel = self.coupons_tab()
        self.assertEqual((panel["cards"], panel["containerHeight"]), (0, 0.0))
        self.assertIn("no hay cupones", self.game.call("text", path=COUPON_STATUS)["text"])
        self.coupons(("late", 50, "Llegó después"))
        self.game.call("click", path="MedalsTab")
        self.game.call("seconds", t=1.0)
        self.assertEqual(self.coupons_tab()["owned"], ["late"])
        self.assertFalse(self.status_shown())

    def test_a_medal_and_a_coupon_claimed_stay_claimed(self):
        # 12,000 steps: past the 10,000-step medal as well as at the 1,000-step one.
        self.profile(medalConditions={"steps": 12000, "sleepRating": 4.0})
        self.coupons(("helado", 5000, "Un helado en el parque"), ("bici", 30000, "Un paseo en bici"))
        self.open_museum()
        self.assertTrue(self.home_mark, "the home screen's museum button shows that medals wait")
        self.shot("medals.png")
        first, second, third = self.card(0), self.card(1), self.card(2)
        self.assertEqual((first["medalID"], first["alert"], first["requirement"]), (1, True, "1000"))
        self.assertEqual((second["medalID"], second["alert"]), (2, True), "a counter past its goal earns it")
        self.assertEqual((third["medalID"], third["alert"]), (3, False))
        self.assert_medals({0: "met", 1: "met", 2: "to earn"})

        # A double tap on the card and on its claim button pays once.
        self.game.call("click", path=PAGE + "Medal0")
        self.game.call("click", path=PAGE + "Medal0")
        self.game.wait(field=PAGE + "Medal0", component="MedalContainerHandler", name="canPressButton",
                       equals=True)
        self.shot("medal-open.png")
        self.game.call("click", path=PAGE + "Medal0/Details/ClaimButton")
        # The second tap of a double tap lands on the card, closing under the finger.
        self.game.call("click", path=PAGE + "Medal0")
        self.game.call("seconds", t=0.5)
        self.assert_medals({0: "claimed", 1: "met", 2: "to earn"})
        self.assertEqual(self.game.call("text", path="MainCanvas/TopBar/Coins/Value")["text"], "120")
        self.assertEqual((self.saved()["coins"], self.saved()["medals"]), (120, [1]))

        panel = self.coupons_tab()
        self.assertEqual((panel["owned"], panel["available"]), (["helado"], ["bici"]))
        # A coupon still ahead wears a padlock; a reached one shows its gift instead.
        self.assertTrue(self.game.call("active", path=COUPONS + "AvailableCoupon/LockIcon")["active"])
        self.assertFalse(self.game.call("active", path=COUPONS + "OwnedCoupon/LockIcon")["exists"])
        self.shot("coupons.png")
        card = COUPONS + "OwnedCoupon/ClaimButton"
        self.game.call("click", path=card)
        self.game.wait(active="ClaimGiftPanel", value=True)
        self.shot("claim-window.png")
        self.game.call("click", path="MainCanvas/ClaimGiftPanel/Frame/AcceptButton")
        self.game.wait(active="ClaimGiftPanel", value=False)
        self.assertEqual(self.saved()["rewards"], ["helado"])

        # After a restart: the medal shows claimed and pays no more; the coupon is not offered again.
        self.open_museum()
        self.assert_medals({0: "claimed", 1: "met"})
        panel = self.coupons_tab()
        self.assertEqual((panel["owned"], panel["available"]), ([], ["bici"]))
        self.assertEqual((self.saved()["coins"], self.saved()["medals"], self.saved()["rewards"]),
                         (120, [1], ["helado"]))


if __name__ == "__main__":
    unittest.main()

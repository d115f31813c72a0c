"""The progress panel through the automation port: the rank-up seen on the bar, and continue pressed
while the bar still fills. (Continue during the old rank's fill needs a day from the band; the
in-process progress tests cover it.)"""

import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
from pasoclient import GameProcess  # noqa: E402

GAME = os.environ["PASO_GAME"]
PANEL = "Canvas/AvatarProgressionPanel"
HANDLER = "AvatarProgressionHandler"


def profile(rank, total_exp, energy):
    """A profile file as a first start writes it, at the given rank and experience."""
    return {
        "name": "", "lastname": "", "gender": "", "age": 0, "email": "", "wristBandMac": "",
        "currentLevel": 0, "totalExp": total_exp, "team": "", "coins": 100, "gems": 0, "accountStatus": 0,
        "avatar": {"nickName": "Avatar", "rank": rank, "gender": 0, "hairStyle": 0, "currentEnergy": energy,
                   "skinTone": 0, "skin": 0, "itemSlot": 0},
        "medalConditions": {"steps": 0, "sleepRating": 0.0, "avatarRank": "", "levelsPlayed": 0,
                            "beatedEnemies": 0, "beatedRodiri": 0, "beatedZorariz": 0, "beatedVivired": 0,
                            "collectedMedals": 0},
        "hairStyles": [{"itemID": 0}], "equipment": [{"itemID": 0}], "inventory": [],
        "map": {"levels": [], "currentLevelSections": [], "currentMapIndex": 0, "currentLevel": 0,
                "playerCurrentPos": 0, "currentVillain": 0, "nextVillain": 1, "difficulty": 0},
        "rewards": [], "medals": [], "config": {"notifications": True, "musicVolume": 1.0, "soundVolume": 1.0},
    }


class ProgressTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        # Rank "E" with 3900 experience: 187 past the 3713 that fill it, so opening the panel ranks up
        # even without a day from the band.
        with open(os.path.join(self.tmp.name, "PlayerData.json"), "w", encoding="utf-8") as f:
            json.dump(profile(1, 3900, 1.5), f)
        self.game = GameProcess(GAME, self.tmp.name, ["--scene", "AvatarProgressionScreen"])
        self.game.start()

    def tearDown(self):
        code = self.game.stop()
        self.tmp.cleanup()
        self.assertEqual(code, 0)

    def handler(self):
        return self.game.call("inspect", path=PANEL)["components"][HANDLER]

    def text(self, part):
        return self.game.call("text", path=PANEL + "/Panel/" + part)["text"]

    def saved(self):
        with open(os.path.join(self.tmp.name, "PlayerData.json"), encoding="utf-8") as f:
            return json.load(f)

    def test_rank_up_refills_the_bar_to_187_of_9335(self):
        g = self.game
        # The first frame converts and draws the old rank's full bar; the rank-up follows in the next.
        g.call("frames", n=1)
        self.assertEqual(self.text("CurrentRank/Letter"), "E")
        self.assertEqual(self.text("NextRank/Letter"), "D")
        g.wait(field=PANEL, component=HANDLER, name="shownRank", equals=2)
        self.assertEqual(self.text("CurrentRank/Letter"), "D")
        self.assertEqual(self.text("NextRank/Letter"), "C")
        g.wait(text=PANEL + "/Panel/ExpText", equals="187 / 9335")
        h = self.handler()
        self.assertAlmostEqual(h["expFillWidth"], 187 / 9335 * h["expBgdWidth"], places=2)
        self.assertFalse(h["remainingPending"])
        # 1.5 slots of energy: one slot icon full, the others hollow, not only tinted.
        self.assertEqual(h["emptySlots"], h["slots"] - 1)

    def test_continue_while_the_bar_refills_keeps_the_new_rank(self):
        g = self.game
        g.call("frames", n=3)
        h = self.handler()
        self.assertEqual(h["shownRank"], 2)
        self.assertLess(h["expFillWidth"], 187 / 9335 * h["expBgdWidth"] - 1, "the new rank's bar is still filling")
        g.call("click", path=PANEL + "/Panel/ContinueButton")
        g.wait(scene="TitleScreen")
        saved = self.saved()
        self.assertEqual(saved["avatar"]["rank"], 2)
        self.assertEqual(saved["totalExp"], 187)
        self.assertEqual(saved["medalConditions"]["avatarRank"], "D")


if __name__ == "__main__":
    unittest.main()

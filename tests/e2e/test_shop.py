"""The shop through the automation port against the real backend: from the home screen into the shop,
a hair style bought with coins and a potion with gems (a double tap buys one), the profile file and
the backend's copy in agreement after the next upload, and a restart that shows both owned; and a
packaged catalogue that is inconsistent stops the start with the file named. With
PASO_SHOTS_DIR set, each tab is kept as a screenshot."""

import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(__file__)
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
from backend import Backend  # noqa: E402
from pasoclient import GameProcess  # noqa: E402

GAME = os.environ["PASO_GAME"]
SERVER = os.environ["PASO_SERVER"]
SHOTS = os.environ.get("PASO_SHOTS_DIR")
WRITE_ENV = os.path.join(HERE, "..", "..", "tools", "write-env.py")
EMAIL = "tienda@example.com"
PASSWORD = "Secreta123"
CANVAS = "MainCanvas/"
CONTENT = CANVAS + "ShopScroll/Viewport/Content/"
COINS = CANVAS + "TopBar/Coins/Value"
GEMS = CANVAS + "TopBar/Gems/Value"
# The catalogues' prices, read from the packaged files.
ASSETS = os.path.join(os.path.dirname(GAME), "assets", "data")


def catalogue(name):
    with open(os.path.join(ASSETS, name), encoding="utf-8") as f:
        return json.load(f)


HAIR_PRICE = catalogue("hair_styles.json")["boy"][2]["price"]
POTION = catalogue("potions.json")["potions"][1]
TABS = ("HairTab", "SkinTab", "PotionsTab")
# What a card shows in each state besides its shade, so that owned and too dear never look alike to a
# child who tells colours apart badly: ticks in place of the price and button, or a padlock.
CARD_PARTS = ("AcquiredSign", "OwnedMark", "LockIcon", "CurrencyIcon", "ElementPrice", "BuyButton")
CARD_SHOWS = {"owned": {"AcquiredSign", "OwnedMark"},
              "too dear": {"LockIcon", "CurrencyIcon", "ElementPrice", "BuyButton"},
              "for sale": {"CurrencyIcon", "ElementPrice", "BuyButton"}}


class ShopTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.backend = Backend(SERVER, cls.tmp.name)
        cls.tokens = cls.backend.new_player("Leo", EMAIL, PASSWORD)
        cls.folder = os.path.join(cls.tmp.name, "player")
        os.makedirs(cls.folder)
        env = dict(os.environ, PASO_TEST_USER="", PASO_TEST_KEY="", PASO_TEST_PASSWORD="")
        subprocess.run([sys.executable, WRITE_ENV, "--output", os.path.join(cls.folder, "env")], env=env, check=True)

    @classmethod
    def tearDownClass(cls):
        cls.backend.stop()
        cls.tmp.cleanup()

    def write(self, name, record):
        with open(os.path.join(self.folder, name), "w", encoding="utf-8") as f:
            json.dump(record, f)

    def read(self, name):
        with open(os.path.join(self.folder, name), encoding="utf-8") as f:
            return json.load(f)

    def start(self, scene):
        game = GameProcess(GAME, self.folder, ["--api", self.backend.url, "--scene", scene])
        game.start()
        game.wait(scene=scene)
        game.call("frames", n=2)
        return game

    def shot(self, game, name, four_by_three=False):
        if SHOTS:
            game.call("frames", n=2)
            game.call("screenshot", file=name)
            if four_by_three:
                game.call("resize", width=1024, height=768, n=3)
                game.call("screenshot", file=name.replace(".png", "-4x3.png"))
                game.call("resize", width=1280, height=720, n=3)

    def card(self, game, item_id):
        return game.call("inspect", path=CONTENT + "ShopItem%d" % item_id)["components"]["ShopScrollItemBehaviour"]

    def open_tab(self, game, tab, first_card):
        game.call("click", path=CANVAS + tab)
        game.wait(exists=CONTENT + "ShopItem%d" % first_card, value=True)
        game.call("frames", n=2)
        pointers = [t for t in TABS if game.call("active", path=CANVAS + t + "/SelectedMark")["active"]]
        self.assertEqual(pointers, [tab], "only the open tab points at the list")

    def assert_cards(self, game, states):
        """Each card (by item id) is in its state and shows that state's marks and no others."""
        for item_id, state in states.items():
            card = self.card(game, item_id)
            shown = {part for part in CARD_PARTS
                     if game.call("active", path=CONTENT + "ShopItem%d/%s" % (item_id, part))["active"]}
            self.assertEqual((card["acquired"], card["canBuy"], shown),
                             (state == "owned", state == "for sale", CARD_SHOWS[state]), "item %d" % item_id)

    def backend_copy(self):
        status, _, body = self.backend.call("GET", "users/account", headers={"auth": self.tokens["a"]})
        self.assertEqual(status, 200, body)
        return json.loads(body)

    def test_buy_with_coins_and_gems_then_sync_and_restart(self):
        coins, gems = HAIR_PRICE + 40, POTION["price"] + 2
        self.write("PlayerData.json", {"name": "Leo", "email": EMAIL, "accountStatus": 3, "coins": coins,
                                       "gems": gems, "hairStyles": [{"itemID": 0}], "equipment": [{"itemID": 0}],
                                       "inventory": []})
        self.write("HeaderData.json", self.tokens)

        game = self.start("HomeScreen")
        game.call("click", path="RoadCanvas/ShopButton")
        game.wait(scene="ShopScreen")
        game.call("frames", n=2)
        self.shot(game, "shop-start.png")
        self.assertEqual([t for t in TABS if game.call("active", path=CANVAS + t + "/SelectedMark")["active"]], [],
                         "no tab is open yet")

        self.open_tab(game, "SkinTab", 0)
        self.shot(game, "shop-skins.png")
        self.open_tab(game, "HairTab", 0)
        self.shot(game, "shop-hair.png")
        self.assert_cards(game, {0: "owned", 1: "for sale", 2: "for sale", 3: "too dear", 5: "too dear"})
        game.call("click", path=CONTENT + "ShopItem2/BuyButton")
        game.wait(text=COINS, equals=str(coins - HAIR_PRICE))
        # The bought style cannot be bought again, and what is left no longer pays for the cheaper one.
        self.assert_cards(game, {2: "owned", 1: "too dear"})
        self.shot(game, "shop-hair-bought.png", four_by_three=True)

        self.open_tab(game, "PotionsTab", 0)
        self.assert_cards(game, {0: "too dear", 1: "for sale"})
        game.call("doubleclick", path=CONTENT + "ShopItem1/BuyButton")
        game.wait(text=GEMS, equals=str(gems - POTION["price"]))
        game.call("seconds", t=1)
        self.assertEqual(game.call("text", path=GEMS)["text"], str(gems - POTION["price"]),
                         "a double tap buys one potion")
        self.shot(game, "shop-potions.png")

        saved = self.read("PlayerData.json")
        self.assertEqual((saved["coins"], saved["gems"]), (coins - HAIR_PRICE, gems - POTION["price"]))
        self.assertEqual([h["itemID"] for h in saved["hairStyles"]], [0, 2])
        self.assertEqual(saved["inventory"], [{"itemID": POTION["ID"], "quantity": 1}])

        # The next upload (the app going to the background) carries the purchases to the backend.
        game.call("pause", paused=True)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and self.backend_copy().get("coins") != saved["coins"]:
            game.call("frames", n=5)
        copy = self.backend_copy()
        for key in ("coins", "gems", "hairStyles", "equipment", "inventory"):
            self.assertEqual(copy[key], saved[key], key)
        game.call("pause", paused=False)
        self.assertEqual(game.stop(), 0)

        # A new start shows both as owned.
        game = self.start("ShopScreen")
        self.addCleanup(lambda: game.proc and game.stop())
        self.assertEqual(game.call("text", path=COINS)["text"], str(coins - HAIR_PRICE))
        self.open_tab(game, "HairTab", 0)
        self.assert_cards(game, {2: "owned"})
        owned = game.call("inspect", path="Items")["components"]["ItemsSpecs"]["ownedPotionsData"]
        self.assertEqual(owned, [{"ID": POTION["ID"], "quantity": 1}])
        self.assertEqual(game.stop(), 0)

    def test_a_broken_catalogue_stops_the_start_naming_the_file(self):
        # The packaged assets with one catalogue whose girl list lost an entry.
        assets = os.path.join(self.tmp.name, "broken-assets")
        packaged = os.path.dirname(ASSETS)
        os.makedirs(os.path.join(assets, "data"))
        for name in os.listdir(packaged):
            if name != "data":
                os.symlink(os.path.join(packaged, name), os.path.join(assets, name))
        for name in os.listdir(ASSETS):
            if name not in ("hair_styles.json", "skins.json", "potions.json"):
                os.symlink(os.path.join(ASSETS, name), os.path.join(assets, "data", name))
                continue
            data = catalogue(name)
            if name == "skins.json":
                data["girl"].pop()
            with open(os.path.join(assets, "data", name), "w", encoding="utf-8") as f:
                json.dump(data, f)
        run = subprocess.run([GAME, "--headless", "--data-dir", os.path.join(self.tmp.name, "broken-data"),
                              "--assets-dir", assets], capture_output=True, timeout=60,
                             env=dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy"))
        self.assertEqual(run.returncode, 1)
        self.assertIn("item catalogue data/skins.json: the \"boy\" list has 6 entries and the \"girl\" list 5",
                      run.stderr.decode("utf-8", "replace"))


if __name__ == "__main__":
    unittest.main()

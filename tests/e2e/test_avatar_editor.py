"""The avatar editor through the automation port against the real backend: from the home screen into
the editor, a hair style, a skin, a tone and the other gender put on, a potion used (the bar fills and
spills into the next slot), a new nickname with a letter outside ASCII and an emoji, the stats pop-up;
after a restart every change is still there, and after the next upload the backend's copy agrees
with the profile file. In a real window on a virtual X display (skipped without Xvfb and xdotool):
a real double click on "Usar" uses one potion, a long name typed on the real keyboard stops at the
field's limit, and Escape leaves for the home screen. With PASO_SHOTS_DIR set, the editor, its lists
and the stats pop-up are kept as screenshots, also at 4:3 and 21:9."""

import json
import os
import shutil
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
from xwindow import VirtualDisplay  # noqa: E402

GAME = os.environ["PASO_GAME"]
SERVER = os.environ["PASO_SERVER"]
SHOTS = os.environ.get("PASO_SHOTS_DIR")
WRITE_ENV = os.path.join(HERE, "..", "..", "tools", "write-env.py")
EMAIL = "avatar@example.com"
PASSWORD = "Secreta123"
CANVAS = "MainCanvas/"
PANEL = CANVAS + "StatsPanel/"
CONTENT = CANVAS + "Inventory/Viewport/Content/"
ASSETS = os.path.join(os.path.dirname(GAME), "assets", "data")
# Typed with an emoji the name's font has no picture for: the field leaves it out (and the space
# before it goes when the name is kept).
TYPED_NAME = "Begoña 😀"
NEW_NAME = "Begoña"


def catalogue(name):
    with open(os.path.join(ASSETS, name), encoding="utf-8") as f:
        return json.load(f)


POTION = catalogue("potions.json")["potions"][0]
START_ENERGY = 0.75


def sanitizer():
    """The sanitizer runtime the game is linked with, if any."""
    try:
        libraries = subprocess.run(["ldd", GAME], capture_output=True, text=True).stdout
    except OSError:
        return None
    return next((name for name in ("asan", "tsan") if "lib%s" % name in libraries), None)


class AvatarEditorTest(unittest.TestCase):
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
        game.call("frames", n=3)
        return game

    def shot(self, game, name):
        if SHOTS:
            game.call("frames", n=2)
            game.call("screenshot", file=name)

    def inspect(self, game, path, component):
        return game.call("inspect", path=path)["components"][component]

    def open_slot(self, game, slot, item):
        game.call("click", path=CANVAS + slot)
        game.wait(exists=CONTENT + "EditorItem%d" % item, value=True)
        game.call("frames", n=2)

    def slot_looks(self, game, count):
        """Which of the energy panel's slot marks show full and which hollow: the two differ by their
        picture, not only by their tint."""
        looks = {"art/profile/energy_slot.svg": "full", "art/profile/energy_slot_empty.svg": "empty"}
        return [looks.get(self.inspect(game, PANEL + "Slots/EnergySlot%d" % i, "Image")["sprite"])
                for i in range(count)]

    def wait_bar(self, game):
        game.wait(field=PANEL[:-1], component="StatsPanelBehaviour", name="canUpdateEnergyFill", equals=False,
                  timeout=20)

    def backend_copy(self):
        status, _, body = self.backend.call("GET", "users/account", headers={"auth": self.tokens["a"]})
        self.assertEqual(status, 200, body)
        return json.loads(body)

    def test_every_change_is_kept_and_reaches_the_backend(self):
        self.write("PlayerData.json", {
            "name": "Leo", "email": EMAIL, "accountStatus": 3, "coins": 100, "gems": 0,
            "hairStyles": [{"itemID": 0}, {"itemID": 2}], "equipment": [{"itemID": 0}, {"itemID": 1}],
            "inventory": [{"itemID": POTION["ID"], "quantity": 2}], "totalExp": 1900,
            "medalConditions": {"steps": 48250, "levelsPlayed": 6, "beatedEnemies": 23, "beatedRodiri": 1,
                                "collectedMedals": 4},
            "avatar": {"nickName": "Leo1", "rank": 1, "gender": 0, "hairStyle": 0, "currentEnergy": START_ENERGY,
                       "skinTone": 0, "skin": 0, "itemSlot": 0}})
        self.write("HeaderData.json", self.tokens)

        game = self.start("HomeScreen")
        game.call("click", path="RoadCanvas/AvatarButton")
        game.wait(scene="AvatarScreen")
        game.call("frames", n=3)
        self.assertEqual(game.call("text", path=PANEL + "NameField")["text"], "Leo1")
        self.assertEqual(game.call("text", path=PANEL + "EnergyText")["text"], "75 / 100")
        self.shot(game, "editor.png")

        # Hair, then a tone from the hair list's tone panel.
        self.open_slot(game, "HairSlot", 2)
        self.assertTrue(self.inspect(game, CONTENT + "EditorItem0", "ScrollViewImageBehaviour")["selected"],
                        "the worn style is the chosen one")
        game.call("click", path=CONTENT + "EditorItem2")
        game.call("click", path=CANVAS + "Inventory/SkinTonePanel/Tone2")
        game.call("frames", n=3)
        self.shot(game, "editor-hair.png")
        saved = self.read("PlayerData.json")["avatar"]
        self.assertEqual((saved["hairStyle"], saved["skinTone"]), (2, 2), "each change is saved at once")
        self.assertEqual(self.inspect(game, "Player", "Player")["hairColor"], 2)
        game.call("click", path=CANVAS + "Inventory/OkButton")
        game.wait(active=CANVAS + "Inventory", value=False)

        # Skin, then the other gender: the ids stay, the girl's variants show.
        self.open_slot(game, "SkinSlot", 1)
        game.call("click", path=CONTENT + "EditorItem1")
        game.call("click", path=CANVAS + "Inventory/OkButton")
        game.wait(active=CANVAS + "Inventory", value=False)
        game.call("click", path=CANVAS + "FemaleButton")
        game.call("frames", n=3)
        self.assertFalse(game.call("field", path=CANVAS + "FemaleButton", component="Button",
                                   field="interactable")["value"])
        saved = self.read("PlayerData.json")["avatar"]
        self.assertEqual((saved["gender"], saved["hairStyle"], saved["skin"], saved["skinTone"]), (1, 2, 1, 2))

        # A potion from the energy button: 0.75 plus its healing spills into the next slot.
        self.assertEqual(self.slot_looks(game, 3), ["empty", "empty", "empty"])
        game.call("click", path=PANEL + "EnergyButton")
        game.wait(exists=CONTENT + "EditorItem%d" % POTION["ID"], value=True)
        game.call("click", path=CONTENT + "EditorItem%d" % POTION["ID"])
        game.wait(active=CANVAS + "Inventory/UseButton", value=True)
        self.shot(game, "editor-potions.png")
        game.call("click", path=CANVAS + "Inventory/UseButton")
        self.wait_bar(game)
        healed = START_ENERGY + POTION["healingValue"] / 100.0
        expected_text = "%d / 100" % int(round((healed % 1.0) * 100)) if healed % 1.0 else "100 / 100"
        self.assertEqual(game.call("text", path=PANEL + "EnergyText")["text"], expected_text)
        self.assertEqual(self.slot_looks(game, 3), ["full", "empty", "empty"])
        saved = self.read("PlayerData.json")
        self.assertAlmostEqual(saved["avatar"]["currentEnergy"], healed, places=4)
        self.assertEqual(saved["inventory"], [{"itemID": POTION["ID"], "quantity": 1}])
        self.assertEqual(self.inspect(game, CONTENT + "EditorItem%d" % POTION["ID"],
                                      "ScrollViewImageBehaviour")["quantity"], 1)
        game.call("click", path=CONTENT + "EditorItem%d" % POTION["ID"])  # deselects: OK comes back
        game.call("click", path=CANVAS + "Inventory/OkButton")
        game.wait(active=CANVAS + "Inventory", value=False)

        # A new nickname; then one too short, which is refused.
        game.call("click", path=PANEL + "EditNameButton")
        game.call("type", path=PANEL + "NameField", text=TYPED_NAME)
        game.call("frames", n=2)
        self.assertEqual(self.read("PlayerData.json")["avatar"]["nickName"], NEW_NAME)
        game.call("click", path=PANEL + "EditNameButton")
        game.call("type", path=PANEL + "NameField", text="Bea")
        game.call("frames", n=2)
        self.assertEqual(game.call("text", path=PANEL + "NameField")["text"], NEW_NAME)
        self.assertEqual(game.call("text", path=PANEL + "NameWarning")["text"], "Usa 4 letras o más")
        self.assertEqual(self.read("PlayerData.json")["avatar"]["nickName"], NEW_NAME)
        self.shot(game, "editor-changed.png")

        game.call("click", path=PANEL + "StatsButton")
        game.wait(active=CANVAS + "PanelStats", value=True)
        game.call("seconds", t=0.5)
        popup = CANVAS + "PanelStats/Panel/"
        shown = [game.call("text", path=popup + name + "Text")["text"] for name in ("Steps", "Levels", "Enemies", "Rodiri")]
        self.assertEqual(shown, ["48250", "6", "23", "1"])
        self.assertEqual(game.call("text", path=popup + "NextRank/Letter")["text"], "D")
        self.shot(game, "stats.png")
        game.call("click", path=CANVAS + "PanelStats/Panel/CloseButton")
        game.wait(active=CANVAS + "PanelStats", value=False)

        # The next upload (the app going to the background) carries the changes to the backend.
        saved = self.read("PlayerData.json")
        game.call("pause", paused=True)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and self.backend_copy().get("avatar", {}).get("nickName") != NEW_NAME:
            game.call("frames", n=5)
        copy = self.backend_copy()
        for key in ("gender", "hairStyle", "skin", "skinTone", "nickName"):
            self.assertEqual(copy["avatar"][key], saved["avatar"][key], key)
        self.assertAlmostEqual(copy["avatar"]["currentEnergy"], saved["avatar"]["currentEnergy"], places=4)
        self.assertEqual(copy["inventory"], saved["inventory"])
        game.call("pause", paused=False)
        self.assertEqual(game.stop(), 0)

        # A new start shows every change.
        game = self.start("AvatarScreen")
        self.addCleanup(lambda: game.proc and game.stop())
        self.assertEqual(game.call("text", path=PANEL + "NameField")["text"], NEW_NAME)
        self.assertEqual(game.call("text", path=PANEL + "EnergyText")["text"], expected_text)
        avatar = self.inspect(game, "Player", "Player")
        self.assertEqual((avatar["gender"], avatar["hairColor"], avatar["skinArmor"], avatar["skinTone"]),
                         (1, 2, 1, 2))
        for slot, item in (("HairSlot", 2), ("SkinSlot", 1)):
            self.assertEqual(self.inspect(game, CANVAS + slot, "ContainerTouchBehaviour")["elementID"], item)
        self.assertTrue(game.call("field", path=CANVAS + "MaleButton", component="Button",
                                  field="interactable")["value"])
        if SHOTS:
            for name, width, height in (("editor-4x3.png", 1024, 768), ("editor-21x9.png", 1680, 720)):
                game.call("resize", width=width, height=height, n=3)
                self.shot(game, name)
            game.call("resize", width=1280, height=720, n=3)
        self.assertEqual(game.stop(), 0)

    @unittest.skipUnless(all(shutil.which(t) for t in ("Xvfb", "xdotool")), "needs Xvfb and xdotool")
    @unittest.skipIf(sanitizer() == "tsan", "the X and GL libraries are not built for the thread sanitizer")
    def test_a_real_pointer_and_keyboard(self):
        screen = VirtualDisplay()
        self.addCleanup(screen.stop)
        self.assertTrue(screen.started(), "Xvfb did not start")
        env = screen.env

        folder = os.path.join(self.tmp.name, "window")
        os.makedirs(folder)
        shutil.copy(os.path.join(self.folder, "env"), folder)
        with open(os.path.join(folder, "PlayerData.json"), "w", encoding="utf-8") as f:
            json.dump({"name": "Leo", "email": EMAIL, "accountStatus": 3, "hairStyles": [{"itemID": 0}],
                       "equipment": [{"itemID": 0}], "inventory": [{"itemID": POTION["ID"], "quantity": 3}],
                       "avatar": {"nickName": "Leo1", "rank": 1, "currentEnergy": 0.5}}, f)
        with open(os.path.join(folder, "HeaderData.json"), "w", encoding="utf-8") as f:
            json.dump(self.tokens, f)
        game = GameProcess(GAME, folder, ["--api", self.backend.url, "--scene", "AvatarScreen"], env=env,
                           headless=False)
        game.start()
        self.addCleanup(lambda: game.proc and game.proc.poll() is None and game.stop())
        game.wait(scene="AvatarScreen")
        game.call("resize", width=1280, height=720, n=10)

        def x(*args):
            return subprocess.run(args, env=env, capture_output=True, text=True, check=True, timeout=20).stdout

        window = screen.find_window()

        def click(path, times=1, gap=100):
            box = game.call("rect", path=path)
            x("xdotool", "mousemove", "--window", window, str(int(box["x"] + box["width"] / 2)),
              str(int(box["y"] + box["height"] / 2)), "click", "--repeat", str(times), "--delay", str(gap), "1")
            game.call("seconds", t=0.5)

        def saved():
            with open(os.path.join(folder, "PlayerData.json"), encoding="utf-8") as f:
                return json.load(f)

        click(PANEL + "EnergyButton")
        game.wait(exists=CONTENT + "EditorItem%d" % POTION["ID"], value=True)
        game.call("seconds", t=0.3)
        click(CONTENT + "EditorItem%d" % POTION["ID"])
        game.wait(active=CANVAS + "Inventory/UseButton", value=True)
        game.call("seconds", t=0.3)
        # Two taps 0.35 s apart: past the buttons' guard against double taps, but while the bar still
        # moves, when no input is taken.
        self.assertGreater(POTION["healingValue"] / 100.0 * 440 / 300, 0.5, "the bar moves longer than the gap")
        click(CANVAS + "Inventory/UseButton", times=2, gap=350)
        self.wait_bar(game)
        game.call("seconds", t=0.5)
        self.assertEqual(saved()["inventory"], [{"itemID": POTION["ID"], "quantity": 2}], "one potion for two taps")
        self.assertAlmostEqual(saved()["avatar"]["currentEnergy"], 0.5 + POTION["healingValue"] / 100.0, places=4)
        # A tap on the chosen potion lets it go and brings OK back, which closes the list.
        click(CONTENT + "EditorItem%d" % POTION["ID"])
        click(CANVAS + "Inventory/OkButton")
        game.wait(active=CANVAS + "Inventory", value=False)

        # The pencil, then a name longer than the field takes, typed on the real keyboard.
        click(PANEL + "EditNameButton")
        x("xdotool", "type", "--delay", "30", "Maximiliano Sol Luna")
        x("xdotool", "key", "Return")
        game.call("seconds", t=0.5)
        self.assertEqual(saved()["avatar"]["nickName"], "Maximiliano Sol", "16 characters, the space after dropped")
        self.assertEqual(game.call("text", path=PANEL + "NameField")["text"], "Maximiliano Sol")
        box = game.call("rect", path=PANEL + "NameField")
        panel = game.call("rect", path=PANEL[:-1])
        self.assertLessEqual(box["x"] + box["width"], panel["x"] + panel["width"], "the field stays in its panel")
        if SHOTS:
            game.call("screenshot", file="editor-long-name.png")

        x("xdotool", "key", "Escape")
        game.wait(scene="HomeScreen")
        self.assertEqual(game.stop(), 0)


if __name__ == "__main__":
    unittest.main()

"""Every screen and pop-up with the keys and a game controller only, through the automation port: on each,
the d-pad (walked in every direction from where its first press shows the focus) and Tab reach every
control a tap could use in the front panel, with the highlight showing, and B or Escape closes the
pop-up or goes back. A table of screens, each opened as a player opens it; no backend is needed to
show them. With PASO_SHOTS_DIR set, a picture of each screen with its focus highlight goes there."""

import collections
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
from pasoclient import GameProcess  # noqa: E402

GAME = os.environ["PASO_GAME"]
SHOTS = os.environ.get("PASO_SHOTS_DIR")
# The components that take taps: the engine's controls and the game's cards, tabs, slots and tones.
TAP_TARGETS = {"Button", "Toggle", "Slider", "InputField", "MuseumTagsHandler", "MedalContainerHandler",
               "ContainerTouchBehaviour", "SkinToneBehaviour", "ScrollViewImageBehaviour"}
DIRECTIONS = ("up", "down", "left", "right")
# The headless frame's size in pixels.
WINDOW = (1280, 720)
PROFILE = {"name": "Mando", "email": "", "accountStatus": 2, "coins": 900,
           "hairStyles": [{"itemID": 0}, {"itemID": 1}], "equipment": [{"itemID": 0}], "inventory": [],
           "avatar": {"nickName": "Mando", "rank": 3, "gender": 0, "hairStyle": 0, "currentEnergy": 4.0,
                      "skinTone": 2, "skin": 0, "itemSlot": 0}}
# (name, scene, taps that open it (a number waits that many seconds), what B does: ("scene", NAME) goes
# there, ("closes", PATH) hides it).
# A fifth item names the controls that something drawn over them hides or takes the taps of: the focus
# must not go there.
SCREENS = [
    ("sign-up", "StartScreen", [], None),
    ("login", "StartScreen", ["StartCanvas/SigninPanel/Panel/HaveAccountButton"], None),
    ("recover", "StartScreen", ["StartCanvas/SigninPanel/Panel/HaveAccountButton",
                                "StartCanvas/LoginPanel/Panel/RecoverButton"],
     ("closes", "StartCanvas/RecoverPanel")),
    ("title", "TitleScreen", [], None),
    # The quiz is closed until an adult opens it: its lock takes the button's taps, and its keys too.
    ("home", "HomeScreen", [], None, {"RoadCanvas/QuizButton"}),
    ("settings", "HomeScreen", ["RoadCanvas/TopBar/SettingsButton"], ("closes", "RoadCanvas/PopUpSettings")),
    ("parents' gate", "HomeScreen", ["RoadCanvas/TopBar/SettingsButton",
                                     "RoadCanvas/PopUpSettings/Panel/ParentsButton"],
     ("closes", "RoadCanvas/ParentalGate")),
    ("daily gift", "HomeScreen", ["RoadCanvas/DailyButton"], ("closes", "RoadCanvas/DailyRewardPopUp")),
    ("shop", "ShopScreen", ["MainCanvas/HairTab"], ("scene", "HomeScreen")),
    ("museum", "MuseumScreen", [], ("scene", "HomeScreen")),
    ("avatar", "AvatarScreen", [], ("scene", "HomeScreen")),
    ("avatar's hair list", "AvatarScreen", ["MainCanvas/HairSlot"], ("closes", "MainCanvas/Inventory"),
     {"MainCanvas/FemaleButton", "MainCanvas/StatsPanel/EnergyButton"}),
    ("avatar's stats", "AvatarScreen", ["MainCanvas/StatsPanel/StatsButton"], ("closes", "MainCanvas/PanelStats")),
    ("parents", "ParentsScreen", [], ("scene", "HomeScreen")),
    ("quiz's question", "QuizScreen", [8.0], ("scene", "HomeScreen")),
    ("world map", "RoadmapScreen", [], ("scene", "HomeScreen")),
    ("level's pause", "GeneratedLevelScreen", ["MainCanvas/TopBar/PauseButton"], ("closes", "MainCanvas/PopUpPause")),
    ("boss's pause", "ViviredBossScreen", ["MainCanvas/TopBar/PauseButton"], ("closes", "MainCanvas/PopUpPause")),
]


class FocusReachTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def open(self, name, scene, taps):
        folder = os.path.join(self.tmp.name, name)
        os.makedirs(folder)
        with open(os.path.join(folder, "PlayerData.json"), "w", encoding="utf-8") as f:
            json.dump(PROFILE, f)
        self.game = GameProcess(GAME, folder, ["--scene", scene], screenshot_dir=SHOTS)
        self.game.start()
        self.addCleanup(self.game.stop)
        g = self.game
        g.call("frames", n=30)
        for step in taps:
            if isinstance(step, str):
                g.call("click", path=step)
                g.call("frames", n=40)
            else:
                g.call("seconds", t=step)
        return g

    def focus(self):
        return self.game.call("inspect", path="EventSystem")["components"]["EventSystem"]

    def press(self, key):
        self.game.call("key", key=key)
        self.game.call("frames", n=2)
        return self.focus()["selected"]

    def tap_targets(self, panel):
        """The controls of the front panel a tap could use now: shown, usable and on the screen, and not
        under a control of their own that takes the taps at their middle (a lock over a button)."""
        g = self.game
        width, height = WINDOW
        boxes = {}
        for o in g.call("objects")["objects"]:
            kinds = set(o["components"]) & TAP_TARGETS
            if not o["active"] or not kinds or (panel and not o["path"].startswith(panel + "/")):
                continue
            fields = g.call("inspect", path=o["path"])["components"]
            if any(fields.get(k, {}).get("interactable") is False for k in kinds):
                continue
            r = g.call("rect", path=o["path"])
            x, y, w, h = r["x"], r["y"], r["width"], r["height"]
            if w > 0 and h > 0 and x + w > 0 and y + h > 0 and x < width and y < height:
                boxes[o["path"]] = (x + w / 2, y + h / 2, x, y, x + w, y + h)
        return {path for path, (cx, cy, *_) in boxes.items()
                if not any(other.startswith(path + "/") and b[2] <= cx <= b[4] and b[3] <= cy <= b[5]
                           for other, b in boxes.items())}

    def walk_pad(self):
        """Every control the d-pad reaches: from where the first press shows the focus, each way from
        each control reached, going back along the moves already seen."""
        start = self.press("pad_down")
        self.assertTrue(self.focus()["focusVisible"])
        moves = collections.defaultdict(dict)
        at = start
        for _ in range(600):
            # The nearest control with a way not yet tried, by the moves known.
            paths, queue, route = {at: []}, collections.deque([at]), None
            while queue and route is None:
                node = queue.popleft()
                untried = [d for d in DIRECTIONS if d not in moves[node]]
                if untried:
                    route = paths[node] + [untried[0]]
                    break
                for d, to in moves[node].items():
                    if to not in paths:
                        paths[to] = paths[node] + [d]
                        queue.append(to)
            if route is None:
                break
            for d in route:
                to = self.press("pad_" + d)
                moves[at][d] = to
                at = to
        return {start} | {to for m in moves.values() for to in m.values()}

    def walk_tab(self):
        seen = []
        for _ in range(60):
            at = self.press("tab")
            if at in seen:
                break
            seen.append(at)
        return set(seen)

    def test_every_control_is_reached_by_the_pad_and_by_tab_and_b_goes_back(self):
        for name, scene, taps, back, *hidden in SCREENS:
            with self.subTest(screen=name):
                hidden = hidden[0] if hidden else set()
                g = self.open(name.replace(" ", "-").replace("'", ""), scene, taps)
                panel = g.call("inspect", path="EventSystem")["components"]["EventSystem"]["panel"]
                targets = self.tap_targets(panel) - hidden
                self.assertTrue(targets, "the screen shows controls")
                by_pad, by_tab = self.walk_pad(), self.walk_tab()
                self.assertFalse(targets - by_pad, "the d-pad does not reach these")
                self.assertFalse(targets - by_tab, "Tab does not reach these")
                self.assertFalse(hidden & (by_pad | by_tab), "the focus goes under what covers these")
                if SHOTS:
                    g.call("screenshot", file="focus-%s.png" % name.replace(" ", "-").replace("'", ""))
                if back is None:
                    continue
                g.call("frames", n=20)
                g.call("key", key="pad_b")
                if back[0] == "scene":
                    g.wait(scene=back[1], timeout=20)
                else:
                    g.call("frames", n=40)
                    self.assertFalse(g.call("active", path=back[1])["active"], "B closes it")
                    self.assertEqual(g.call("scenes")["current"], scene, "and stays on its screen")
                self.assertEqual(self.game.stop(), 0)


if __name__ == "__main__":
    unittest.main()

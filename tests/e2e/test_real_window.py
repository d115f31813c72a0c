"""The game in a real window on a virtual X display (Xvfb), driven by a real pointer and keyboard
(xdotool) as a child uses it: double clicks in the first run land on each panel once, and F11 fits
the picture to what the window really got, with a window manager and without one. Skips when Xvfb
or xdotool is missing; ./test installs them."""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(__file__)
sys.path.insert(0, HERE)
from backend import Backend, write_player  # noqa: E402
from test_account_screens import CANVAS, CHARACTER, PASSWORD, SIGNIN, Session  # noqa: E402
from xwindow import VirtualDisplay  # noqa: E402

SERVER = os.environ["PASO_SERVER"]
TOOLS = ("Xvfb", "xdotool", "xwininfo")
SCREEN = (1280, 720)
WINDOW = (900, 560)
INFO = CANVAS + "AvatarProgressionInfo"


def sanitizer():
    """The sanitizer runtime the game is linked with, if any."""
    try:
        libraries = subprocess.run(["ldd", os.environ["PASO_GAME"]], capture_output=True, text=True).stdout
    except OSError:
        return None
    return next((name for name in ("asan", "tsan") if "lib%s" % name in libraries), None)


def png_size(path):
    with open(path, "rb") as f:
        return struct.unpack(">II", f.read(24)[16:24])


@unittest.skipUnless(all(shutil.which(t) for t in TOOLS), "needs Xvfb, xdotool and xwininfo")
@unittest.skipIf(sanitizer() == "tsan", "the X and GL libraries are not built for the thread sanitizer")
class RealWindowTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.screen = VirtualDisplay(SCREEN)
        self.assertTrue(self.screen.started(), "Xvfb did not start")
        self.env = self.screen.env
        self.wm = None
        self.backend = Backend(SERVER, self.tmp.name)

    def tearDown(self):
        self.backend.stop()
        if self.wm is not None:
            self.wm.terminate()
            self.wm.wait(timeout=10)
        self.screen.stop()
        self.tmp.cleanup()

    def x(self, *args):
        return subprocess.run(args, env=self.env, capture_output=True, text=True, check=True, timeout=20).stdout

    def start(self, name, **session):
        s = Session(os.path.join(self.tmp.name, name), self.backend, window_env=self.env, **session)
        self.addCleanup(lambda: s.game.proc and s.game.proc.poll() is None and s.stop())
        s.game.call("resize", width=WINDOW[0], height=WINDOW[1], n=10)
        self.window = self.screen.find_window()
        return s

    def window_size(self):
        out = self.x("xwininfo", "-id", self.window)
        values = dict(line.strip().split(": ", 1) for line in out.splitlines() if line.strip().startswith(("Width:", "Height:")))
        return int(values["Width"]), int(values["Height"])

    def double_click(self, s, path):
        """Two presses of the real pointer 0.1 s apart at the middle of the object."""
        box = s.game.call("rect", path=path)
        x, y = int(box["x"] + box["width"] / 2), int(box["y"] + box["height"] / 2)
        self.x("xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "--repeat", "2",
               "--delay", "100", "1")
        s.game.call("seconds", t=0.6)

    def settle(self, s, path):
        """Waits for a panel to be shown, and for a player's look at it."""
        s.game.wait(active=path, value=True, timeout=20)
        s.game.call("seconds", t=0.4)

    def test_double_clicks_of_a_real_pointer_land_on_each_panel_once(self):
        s = self.start("first-run")
        self.settle(s, SIGNIN)
        panel = SIGNIN + "/Panel/"
        # The real keyboard: a click in the first field, then Tab from field to field.
        box = s.game.call("rect", path=panel + "NameField")
        self.x("xdotool", "mousemove", "--window", self.window, str(int(box["x"] + 40)),
               str(int(box["y"] + box["height"] / 2)), "click", "1")
        s.game.call("seconds", t=0.2)
        for text in ["Elena", "elena@example.com", PASSWORD, PASSWORD]:
            self.x("xdotool", "type", "--delay", "30", text)
            self.x("xdotool", "key", "Tab")
            s.game.call("seconds", t=0.2)
        for flag in ["isNameCorrect", "isEmailCorrect", "ispasswordCorrect", "isConfirmCorrect"]:
            self.assertTrue(s.flag(SIGNIN, "SigninBehaviour", flag), flag)

        self.double_click(s, panel + "TermsToggle/Label")
        self.assertTrue(s.flag(SIGNIN, "SigninBehaviour", "termsAreAccepted"), "the double click ticked it twice")
        self.double_click(s, panel + "CreateAccountButton")
        self.settle(s, SIGNIN + "/SeccessfulPanel")
        s.game.call("seconds", t=1.0)
        self.assertTrue(s.active(SIGNIN + "/SeccessfulPanel"))

        self.double_click(s, SIGNIN + "/SeccessfulPanel/Panel/ContinueButton")
        self.settle(s, CHARACTER)
        card = CHARACTER + "/Panel/"
        s.fill(card + "NickNameField", "Estrella")
        s.fill(card + "AgeField", "8")
        self.double_click(s, card + "CreateCharacterButton")
        self.assertTrue(s.active(CANVAS + "ResultPanel"), "the result panel was skipped")
        self.double_click(s, CANVAS + "ResultPanel/Panel/NextButton")
        self.assertTrue(s.active(INFO))
        self.assertEqual(s.game.call("text", path=INFO + "/Panel/Title")["text"], "Experiencia")
        self.double_click(s, INFO + "/Panel/ContinueButton")
        self.assertTrue(s.active(INFO), "one double click closed the explanation")
        self.assertEqual(s.game.call("text", path=INFO + "/Panel/Title")["text"], "Energía")
        self.assertEqual(s.stop(), 0)

    def click(self, s, path):
        box = s.game.call("rect", path=path)
        self.x("xdotool", "mousemove", "--window", self.window, str(int(box["x"] + box["width"] / 2)),
               str(int(box["y"] + box["height"] / 2)), "click", "1")
        s.game.call("seconds", t=0.5)

    def test_a_grown_up_answers_the_gate_with_the_keyboard_and_return(self):
        s = self.start("gate", profile={"name": "Ana", "email": "ana@example.com", "accountStatus": 3},
                       extra_args=["--scene", "HomeScreen"])
        s.game.call("seconds", t=0.5)
        self.click(s, "SettingsButton")
        self.click(s, "ParentsButton")
        self.settle(s, "ParentalGate")
        first, second = s.game.call("text", path="Question")["text"].strip("¿?").split(" es ")[1].split(" + ")
        self.click(s, "Answer")
        self.x("xdotool", "type", "--delay", "40", str(int(first) + int(second)))
        self.x("xdotool", "key", "Return")
        s.game.wait(scene="ParentsScreen", timeout=20)
        self.assertEqual(s.stop(), 0)

    def check_f11(self, s, name):
        shot = name + ".png"
        self.assertEqual(self.window_size(), WINDOW)
        self.x("xdotool", "key", "--window", self.window, "F11")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and self.window_size() != SCREEN:
            s.game.call("seconds", t=0.1)
        self.assertEqual(self.window_size(), SCREEN, "the window did not cover the display")
        s.game.call("seconds", t=0.2)
        written = s.game.call("screenshot", file=shot)["file"]
        self.assertEqual(png_size(written), self.window_size(), "the picture is laid out for another size")
        self.x("xdotool", "key", "--window", self.window, "F11")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and self.window_size() != WINDOW:
            s.game.call("seconds", t=0.1)
        self.assertEqual(self.window_size(), WINDOW, "F11 again gives the window its size back")
        s.game.call("seconds", t=0.2)
        written = s.game.call("screenshot", file=shot)["file"]
        self.assertEqual(png_size(written), WINDOW)

    def test_f11_fits_what_the_window_got_without_a_window_manager(self):
        s = self.start("bare")
        s.game.call("seconds", t=0.5)
        self.check_f11(s, "bare")
        self.assertEqual(s.stop(), 0)

    @unittest.skipUnless(shutil.which("openbox"), "needs openbox")
    def test_f11_fits_what_the_window_got_with_a_window_manager(self):
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        s = self.start("managed")
        s.game.call("seconds", t=0.5)
        self.check_f11(s, "managed")
        self.assertEqual(s.stop(), 0)

    # A child who minimises the window mid-level: the profile is saved and uploaded at once, the level
    # stands still (no gap takes the avatar while nobody looks), and once the window is back it waits
    # behind its pause pop-up for the child.
    @unittest.skipUnless(shutil.which("openbox"), "needs openbox")
    def test_minimising_the_window_saves_uploads_and_holds_the_level(self):
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
        tokens = self.backend.new_player("Lucía", "lucia@example.com", PASSWORD)
        folder = os.path.join(self.tmp.name, "away")
        os.makedirs(folder)
        write_player(folder, {"name": "Lucía", "email": "lucia@example.com", "accountStatus": 3, "coins": 300,
                              "avatar": {"nickName": "Lucía", "rank": 1, "currentEnergy": 4.0}}, tokens)
        s = self.start("away", extra_args=["--scene", "GeneratedLevelScreen"])
        g = s.game
        g.wait(active="Player", value=True, timeout=20)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and g.call("position", path="Player")["x"] < 12:
            time.sleep(0.05)
        self.x("xdotool", "windowminimize", "--sync", self.window)
        time.sleep(0.5)
        held = g.call("position", path="Player")["x"]
        time.sleep(2.0)
        self.assertEqual(g.call("position", path="Player")["x"], held, "the level ran on in the background")
        saved = s.read("PlayerData.json")
        self.assertLess(saved["avatar"]["currentEnergy"], 4.0, "the run so far is saved")
        copy = {}
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and copy.get("avatar", {}).get("currentEnergy") != saved["avatar"]["currentEnergy"]:
            status, _, body = self.backend.call("GET", "users/account", headers={"auth": tokens["a"]})
            copy = json.loads(body) if status == 200 else {}
            time.sleep(0.2)
        self.assertEqual(copy["avatar"]["currentEnergy"], saved["avatar"]["currentEnergy"], "and uploaded")
        # Back, the level waits behind its pause pop-up until the child taps "Seguir".
        self.x("xdotool", "windowactivate", "--sync", self.window)
        time.sleep(0.5)
        self.assertTrue(s.active("MainCanvas/PopUpPause"))
        self.assertEqual(g.call("position", path="Player")["x"], held)
        self.click(s, "MainCanvas/PopUpPause/Panel/ResumeButton")
        self.assertGreater(g.call("position", path="Player")["x"], held + 2, "the level goes on")
        self.assertEqual(s.stop(), 0)


if __name__ == "__main__":
    unittest.main()

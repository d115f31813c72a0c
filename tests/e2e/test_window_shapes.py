"""Screens stay usable when the window takes another shape, from 4:3 to 21:9 (headless, through `resize`)."""

import os
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
from pasoclient import GameProcess  # noqa: E402

GAME = os.environ["PASO_GAME"]
SHAPES = [(1024, 768), (1280, 720), (1680, 720), (900, 900)]


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    return struct.unpack(">II", header[16:24])


class WindowShapesTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.game = GameProcess(GAME, self.tmp.name)
        self.game.start()

    def tearDown(self):
        code = self.game.stop()
        self.tmp.cleanup()
        self.assertEqual(code, 0)

    # A layout that does not follow the new size leaves buttons off screen or under others: the pause
    # button and the pop-up's resume button must still take clicks after each change of shape.
    def test_level_pause_and_resume_at_every_shape(self):
        g = self.game
        g.call("load", scene="LevelScreen")
        g.call("frames", n=2)
        for width, height in SHAPES:
            with self.subTest(shape=(width, height)):
                g.call("resize", width=width, height=height)
                shot = g.call("screenshot", file="level-%dx%d.png" % (width, height))["file"]
                self.assertEqual(png_size(shot), (width, height))
                g.call("click", path="MainCanvas/TopBar/PauseButton")
                g.call("frames", n=2)
                self.assertTrue(g.call("active", path="MainCanvas/PopUpPause")["active"])
                g.call("click", path="MainCanvas/PopUpPause/Panel/ResumeButton")
                g.call("frames", n=2)
                self.assertFalse(g.call("active", path="MainCanvas/PopUpPause")["active"])

    def test_home_play_button_after_a_wide_resize(self):
        g = self.game
        g.call("load", scene="HomeScreen")
        g.call("resize", width=1680, height=720)
        g.call("click", path="RoadCanvas/PlayButton")
        g.wait(scene="RoadmapScreen")

    def test_sizes_without_area_are_refused(self):
        for width, height in [(0, 720), (1280, -1)]:
            reply = self.game.call("resize", check=False, width=width, height=height)
            self.assertFalse(reply["ok"], (width, height))


if __name__ == "__main__":
    unittest.main()

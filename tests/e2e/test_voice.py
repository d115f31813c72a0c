"""Spoken prompts in the running game: the settings pop-up says its title as it opens, a row says its
caption when the controller's focus reaches it (the pop-up's cross, a picture, says "Cerrar"), and the "Voz" switch silences both, also on the next run.
The game runs on SDL's dummy audio device, which plays the clips in real time without a sound card."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
from pasoclient import GameProcess  # noqa: E402

GAME = os.environ["PASO_GAME"]
POPUP = "RoadCanvas/PopUpSettings"
PANEL = POPUP + "/Panel/"


class VoiceTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        self.start()

    def start(self):
        self.game = GameProcess(GAME, self.tmp.name)
        self.game.start()
        self.addCleanup(lambda: self.game.proc is None or self.assertEqual(self.game.stop(), 0))
        self.game.call("load", scene="HomeScreen")
        self.game.call("frames", n=2)

    def voice(self):
        return self.game.call("inspect", path="Voice")["components"]["VoicePrompts"]

    def open_settings(self):
        self.game.call("click", path="RoadCanvas/TopBar/SettingsButton")
        self.game.call("frames", n=2)
        self.assertTrue(self.game.call("active", path=POPUP)["active"])

    def close_settings(self):
        self.game.call("click", path=PANEL + "ExitButton")
        self.game.wait(active=POPUP, value=False)

    def test_the_settings_title_speaks_and_voz_off_silences_it_also_after_a_restart(self):
        g = self.game
        before = self.voice()
        self.assertTrue(before["on"], "the voice is on at first")
        self.open_settings()
        after = self.voice()
        self.assertEqual(after["lastClip"], "voice/settings_title.wav")
        self.assertEqual(after["lastText"], "Ajustes")
        self.assertEqual(after["started"], before["started"] + 1, "the voice channel started the clip")

        # The controller walks the rows; each row says its caption as the focus reaches it.
        heard = {}
        for _ in range(6):
            g.call("key", key="pad_down")
            g.call("frames", n=20)
            selected = g.call("inspect", path="EventSystem")["components"]["EventSystem"]["selected"] or ""
            heard[selected] = self.voice()["lastText"]
        # The pop-up's cross has no words: it says its name.
        self.assertEqual(heard.pop(PANEL + "ExitButton", None), "Cerrar", heard)
        self.assertIn(PANEL + "VoiceSlider", heard, "the d-pad reaches the short switch between two sliders")
        self.assertGreaterEqual(len(heard), 4, "the focus walked the rows: %s" % heard)
        for path, text in heard.items():
            self.assertEqual(text, g.call("text", path=path + "Label")["text"], path)

        # A tap flips "Voz" off: the pop-up's title is no longer said.
        g.call("click", path=PANEL + "VoiceSlider")
        g.call("frames", n=2)
        self.assertFalse(self.voice()["on"])
        self.assertEqual(self.voice()["speaking"], "")
        self.close_settings()
        silent = self.voice()
        self.open_settings()
        self.assertEqual(self.voice()["said"], silent["said"])
        self.assertEqual(self.voice()["started"], silent["started"])
        self.close_settings()

        # The switch is kept for the next run of the game.
        self.assertEqual(g.stop(), 0)
        self.start()
        self.assertFalse(self.voice()["on"])
        self.open_settings()
        self.assertEqual(self.voice()["started"], 0)
        value = self.game.call("field", path=PANEL + "VoiceSlider", component="Slider", field="value")["value"]
        self.assertEqual(value, 0.0)


if __name__ == "__main__":
    unittest.main()

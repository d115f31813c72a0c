"""The headless game answers on its automation port and runs a scene on the virtual clock."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
from pasoclient import AutomationError, GameProcess  # noqa: E402

GAME = os.environ["PASO_GAME"]


class FoundationTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.game = GameProcess(GAME, self.tmp.name, ["--scene", "Demo"])
        self.game.start()

    def tearDown(self):
        code = self.game.stop()
        self.tmp.cleanup()
        self.assertEqual(code, 0)

    def test_time_advances_only_when_asked_and_a_routine_finishes(self):
        g = self.game
        self.assertEqual(g.call("scenes")["current"], "Demo")
        before = g.call("time")["frame"]
        self.assertEqual(g.call("time")["frame"], before, "a headless game driven by the port must not run on its own")

        mark = g.call("mark")["mark"]
        g.call("seconds", t=1.0)
        self.assertFalse(g.call("field", path="Counter", component="DemoCounter", field="ready")["value"])
        g.wait(field="Counter", component="DemoCounter", name="ready", equals=True)
        fields = g.call("inspect", path="Counter")["components"]["DemoCounter"]
        self.assertEqual(fields["message"], "¡Listo!")
        self.assertGreaterEqual(fields["frames"], 119)
        lines = [l["text"] for l in g.call("log", since=mark)["lines"]]
        self.assertIn("DEMO READY", lines)

    def test_reload_and_errors_are_replies(self):
        g = self.game
        g.call("frames", n=10)
        g.call("load", scene="Demo")
        self.assertLess(g.call("field", path="Counter", component="DemoCounter", field="frames")["value"], 3)
        for cmd, args in [("load", {"scene": "Nope"}), ("field", {"path": "Nobody"}), ("bogus", {}),
                          ("frames", {"n": "many"}), ("wait", {"until": {"scene": "Never"}, "timeout": 0.2})]:
            with self.assertRaises(AutomationError, msg=cmd):
                g.call(cmd, **args)
        self.assertTrue(g.call("ping")["ok"], "the port still answers after errors")


if __name__ == "__main__":
    unittest.main()

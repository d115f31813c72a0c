"""Who may drive the game and what it leaves on disk: the automation port wants the run's secret
first, writes screenshots only below its folder, the data folder and the profile are the player's
only, and SIGTERM or SIGINT quit the headless game the way the application quits (saving first)."""

import json
import os
import signal
import socket
import stat
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
from pasoclient import AutomationError, GameProcess  # noqa: E402

GAME = os.environ["PASO_GAME"]
# Nothing answers there: the start scene's account check fails at once instead of reaching a backend.
NO_BACKEND = ["--api", "http://127.0.0.1:9/"]


def mode(path):
    return stat.S_IMODE(os.stat(path).st_mode)


class AutomationPortTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = os.path.join(self.tmp.name, "data")
        os.makedirs(self.data)
        os.chmod(self.data, 0o755)  # as a umask of 022 would leave it
        self.game = GameProcess(GAME, self.data, NO_BACKEND)
        self.game.start()
        self.game.call("frames", n=2)

    def tearDown(self):
        self.game.stop()
        self.tmp.cleanup()

    def disconnect(self):
        self.game.reader.close()
        self.game.sock.close()
        self.game.sock = None

    def test_a_client_must_first_send_the_runs_secret(self):
        secret = self.game.secret
        self.assertRegex(secret, "^[0-9a-f]{32}$")
        self.disconnect()
        wrong = ("0" if secret[0] != "0" else "1") + secret[1:]
        cases = [
            ("a command before hello", {"cmd": "ping"}),
            ("hello without a secret", {"cmd": "hello"}),
            ("a secret one digit off", {"cmd": "hello", "secret": wrong}),
            ("the secret with more after it", {"cmd": "hello", "secret": secret + "0"}),
        ]
        for name, request in cases:
            with self.subTest(name):
                with socket.create_connection(("127.0.0.1", self.game.port), timeout=10) as s:
                    s.sendall((json.dumps(request) + "\n" + json.dumps({"cmd": "ping"}) + "\n").encode())
                    reader = s.makefile("rb")
                    reply = json.loads(reader.readline())
                    self.assertFalse(reply["ok"])
                    self.assertIn("secret", reply["error"])
                    self.assertEqual(reader.readline(), b"", "the connection stays open after a wrong hello")
        self.game.connect()
        self.assertTrue(self.game.call("ping")["ok"], "the run's secret still opens the port")

    def test_screenshots_are_written_only_below_their_folder(self):
        shots = os.path.join(self.data, "screenshots")
        outside = os.path.join(self.tmp.name, "outside.png")
        for name in [outside, "../outside.png", "a/../../outside.png", "..", ""]:
            with self.subTest(name=name):
                with self.assertRaises(AutomationError):
                    self.game.call("screenshot", file=name)
        self.assertFalse(os.path.exists(outside))
        for name in ["one.png", "start/two.png"]:
            with self.subTest(name=name):
                written = self.game.call("screenshot", file=name)["file"]
                self.assertEqual(os.path.realpath(written), os.path.realpath(os.path.join(shots, name)))
                with open(written, "rb") as f:
                    self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")

    def test_the_data_folder_and_the_profile_are_the_players_only(self):
        self.assertEqual(mode(self.data), 0o700)
        profile = os.path.join(self.data, "PlayerData.json")
        self.assertEqual(mode(profile), 0o600)
        self.assertEqual(self.game.stop(), 0)  # quitting saves, which keeps the old file as the backup
        self.assertEqual(mode(profile), 0o600)
        self.assertEqual(mode(profile + ".bak"), 0o600)

    def test_sigterm_and_sigint_save_and_quit(self):
        for number in (signal.SIGTERM, signal.SIGINT):
            with self.subTest(signal=number.name):
                if self.game.proc is None:
                    self.game.start()
                    self.game.call("frames", n=2)
                profile = os.path.join(self.data, "PlayerData.json")
                os.remove(profile)
                started = time.monotonic()
                self.game.proc.send_signal(number)
                self.assertEqual(self.game.proc.wait(timeout=10), 0)
                self.assertLess(time.monotonic() - started, 5)
                self.assertTrue(os.path.exists(profile), "the game did not save on its way out")
                self.game.stop()
        with open(self.game.stderr_path, encoding="utf-8", errors="replace") as f:
            self.assertIn("quit signal received", f.read())


if __name__ == "__main__":
    unittest.main()

"""The daily gift on the home screen, on the backend's clock (moved by the test through its clock-offset
file): a claim pays and locks until the server's next day, a second claim the same day pays nothing,
the countdown follows the server's time, a server date before the stored claim changes nothing, a time
request that fails is tried again until it succeeds, and the event window counts down to its opening.
With PASO_SHOTS_DIR set, screenshots of the open and the locked gift."""

import datetime
import json
import os
import socket
import socketserver
import sys
import tempfile
import threading
import unittest
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))
sys.path.insert(0, os.path.dirname(__file__))
from backend import Backend  # noqa: E402
from pasoclient import GameProcess  # noqa: E402

GAME = os.environ["PASO_GAME"]
SERVER = os.environ["PASO_SERVER"]
SHOTS = os.environ.get("PASO_SHOTS_DIR")
ZONE = "America/Mexico_City"
POPUP = "RoadCanvas/DailyRewardPopUp"
COINS = 50


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class LateProxy:
    """A loopback port that refuses connections until started, then forwards HTTP to the backend."""

    def __init__(self, backend_url):
        self.port = free_port()
        self.backend_url = backend_url
        self.server = None

    def start(self):
        target = self.backend_url

        class Forward(socketserver.StreamRequestHandler):
            def handle(self):
                line = self.rfile.readline().decode()
                while self.rfile.readline() not in (b"\r\n", b""):
                    pass
                path = line.split(" ")[1].lstrip("/")
                with urllib.request.urlopen(target + path, timeout=10) as reply:
                    body = reply.read()
                self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: %d\r\n"
                                 b"Connection: close\r\n\r\n%s" % (len(body), body))

        socketserver.TCPServer.allow_reuse_address = True
        self.server = socketserver.ThreadingTCPServer(("127.0.0.1", self.port), Forward)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        if self.server:
            self.server.shutdown()
            self.server.server_close()


class DailyRewardTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = os.path.join(self.tmp.name, "data")
        os.makedirs(self.data)
        self.clock = os.path.join(self.tmp.name, "clock-offset")
        self.set_server_time(datetime.datetime(2026, 3, 10, 10, 0, 0))
        self.backend = Backend(SERVER, self.tmp.name, ["--clock-offset-file", self.clock, "--time-zone", ZONE])
        with open(os.path.join(self.data, "PlayerData.json"), "w", encoding="utf-8") as f:
            json.dump({"name": "Lucía", "email": "lucia@example.com", "coins": 100, "accountStatus": 3}, f)
        self.game = None

    def tearDown(self):
        if self.game:
            self.game.stop()
        self.backend.stop()
        self.tmp.cleanup()

    def set_server_time(self, local):
        """Moves the backend's clock so that its local time in ZONE (UTC-6, no summer time) is `local`."""
        utc = local + datetime.timedelta(hours=6)
        now = datetime.datetime.now(datetime.timezone.utc).replace(tzinfo=None)
        with open(self.clock, "w") as f:
            f.write(str(int((utc - now).total_seconds())))

    def start(self, api=None):
        self.game = GameProcess(GAME, self.data, ["--scene", "HomeScreen", "--api", api or self.backend.url])
        self.game.start()
        self.game.call("frames", n=10)

    def open_gift(self):
        """Opens the home screen again and its gift, once the server's time has been read."""
        self.game.call("load", scene="HomeScreen")
        self.game.call("click", path="DailyButton")
        return self.checked()

    def checked(self):
        """The gift's state once its own time check has ended."""
        self.game.call("frames", n=1)
        self.game.wait(field=POPUP, component="DailyReward", name="checking", equals=False, timeout=20)
        return self.reward()

    def reward(self):
        return self.game.call("inspect", path=POPUP)["components"]["DailyReward"]

    def coins(self):
        self.game.call("frames", n=1)
        with open(os.path.join(self.data, "PlayerData.json"), encoding="utf-8") as f:
            return json.load(f)["coins"]

    def shot(self, name):
        if SHOTS:
            self.game.call("screenshot", file=name)

    def home_mark(self):
        """Whether the home screen's gift button shows that today's gift waits."""
        self.game.call("seconds", t=1.1)
        return self.game.call("active", path="RoadCanvas/DailyButton/ReadyMark")["active"]

    def test_claim_once_a_day_on_the_servers_clock(self):
        self.start()
        self.assertTrue(self.home_mark(), "never claimed: the gift's button shows it waits")
        self.game.call("click", path="DailyButton")
        self.game.call("frames", n=5)
        self.assertFalse(self.reward()["locked"], "never claimed: the gift is open")
        self.shot("daily-open.png")
        self.game.call("click", path=POPUP + "/Panel/ClaimButton")
        state = self.checked()
        self.assertTrue(state["locked"])
        self.assertEqual(state["date"], 20260310)
        self.assertIn(state["timer"], ("10:00:00", "10:00:01", "10:00:02"), "the server's time of the claim")
        self.assertEqual(self.coins(), 100 + COINS)
        self.shot("daily-locked.png")

        # A tap on the locked gift, the same day, pays nothing.
        self.game.call("click", path=POPUP + "/Panel/Lock")
        self.assertEqual(self.coins(), 100 + COINS)
        self.game.call("load", scene="HomeScreen")
        self.assertFalse(self.home_mark(), "claimed today: no mark")

        # Later the same day: locked, counting down what is left of the day's wait.
        self.set_server_time(datetime.datetime(2026, 3, 10, 11, 30, 0))
        state = self.open_gift()
        self.assertTrue(state["locked"])
        self.assertIn(state["Timeformat"][:4], ("22:2", "22:3"), state["Timeformat"])

        # A server date before the claim is logged and changes nothing.
        self.set_server_time(datetime.datetime(2026, 3, 9, 12, 0, 0))
        mark = self.game.call("mark")["mark"]
        self.assertTrue(self.open_gift()["locked"])
        lines = [l["text"] for l in self.game.call("log", since=mark)["lines"]]
        self.assertIn("error with date", lines)

        # Just after midnight of the next day the gift opens again, and pays again.
        self.set_server_time(datetime.datetime(2026, 3, 11, 0, 5, 0))
        self.assertFalse(self.open_gift()["locked"])
        self.game.call("load", scene="HomeScreen")
        self.assertTrue(self.home_mark(), "the next day, on the server's date: the mark is back")
        self.game.call("click", path="DailyButton")
        self.checked()
        self.game.call("click", path=POPUP + "/Panel/ClaimButton")
        self.checked()
        self.assertEqual(self.coins(), 100 + 2 * COINS)

    def test_a_failed_time_request_is_tried_again(self):
        proxy = LateProxy(self.backend.url)
        try:
            self.start(api="http://127.0.0.1:%d/" % proxy.port)
            self.game.call("click", path="DailyButton")
            self.game.call("seconds", t=3)
            lines = [l["text"] for l in self.game.call("log", since=0)["lines"]]
            self.assertIn("NO INTERNET", lines)
            self.assertGreaterEqual(
                self.game.call("inspect", path="TimeManager")["components"]["TimeManager"]["attempts"], 2)
            # The pauses grow: a few tries in a minute, not one a frame.
            self.game.call("seconds", t=60)
            attempts = self.game.call("inspect", path="TimeManager")["components"]["TimeManager"]["attempts"]
            self.assertLess(attempts, 20)
            proxy.start()
            self.game.wait(log="The date is : 2026-03-10", timeout=90)
            self.assertEqual(
                self.game.call("inspect", path="TimeManager")["components"]["TimeManager"]["currentDate"],
                "2026-03-10")
        finally:
            proxy.stop()

    def test_the_event_counts_down_to_its_opening(self):
        # The event window opens at 17:00; at 15:55 the label counts down 1:05.
        self.set_server_time(datetime.datetime(2026, 3, 10, 15, 55, 0))
        self.start()
        self.game.call("click", path="DailyButton")
        self.game.wait(log="==> Time check complete!")
        self.game.call("frames", n=2)
        event = self.game.call("inspect", path=POPUP)["components"]["DailyEventTimer"]
        # The seconds the test itself takes run on the server's clock too.
        self.assertRegex(event["label"], r"^Starting Soon : 01:0[45]:\d\d$")
        self.assertFalse(event["interactable"])


if __name__ == "__main__":
    unittest.main()

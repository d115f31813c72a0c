"""A small client for the game's automation port (standard library only).

    with GameProcess(game_path, data_dir) as game:
        game.call("load", scene="Demo")
        game.call("seconds", t=3)
        print(game.call("field", path="Counter", component="DemoCounter", field="ready")["value"])

The client reads the run's secret from the line that announces the port and sends it first ("hello"):
the game drops a connection that does not. Screenshots are written below one folder (screenshot_dir,
else PASO_SHOTS_DIR, else "screenshots" in the data folder) under relative names; the reply's "file"
is where the picture went.
"""

import json
import os
import re
import socket
import subprocess
import time


class AutomationError(RuntimeError):
    """The game answered a command with ok=false."""


class GameProcess:
    """Starts the headless game (or, with headless=False, the game in a window on the environment's
    display) with a loopback automation port and talks to it."""

    def __init__(self, game, data_dir, extra_args=(), env=None, timeout=30.0, screenshot_dir=None,
                 headless=True):
        self.game = game
        self.data_dir = data_dir
        self.extra_args = list(extra_args)
        self.screenshot_dir = screenshot_dir or os.environ.get("PASO_SHOTS_DIR")
        if self.screenshot_dir:
            self.extra_args += ["--screenshot-dir", self.screenshot_dir]
        self.env = dict(os.environ if env is None else env)
        self.env.setdefault("SDL_VIDEODRIVER", "offscreen")
        self.env.setdefault("SDL_AUDIODRIVER", "dummy")
        self.timeout = timeout
        self.headless = headless
        self.proc = None
        self.sock = None
        self.reader = None
        self.secret = None
        self.port = None
        self.next_id = 1
        self.stderr_path = os.path.join(data_dir, "game-stderr.log")

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        os.makedirs(self.data_dir, exist_ok=True)
        self._stderr = open(self.stderr_path, "ab")
        mode = ["--headless"] if self.headless else []
        args = [self.game] + mode + ["--automation", "0", "--data-dir", self.data_dir] + self.extra_args
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=self._stderr, env=self.env)
        deadline = time.monotonic() + self.timeout
        self.port = self.secret = self.sock = self.reader = None
        while self.port is None:
            if time.monotonic() > deadline or self.proc.poll() is not None:
                raise RuntimeError("the game did not open its automation port; see " + self.stderr_path)
            line = self.proc.stdout.readline().decode("utf-8", "replace").strip()
            found = re.match(r"automation listening on 127\.0\.0\.1:(\d+) secret ([0-9a-f]+)$", line)
            if found:
                self.port, self.secret = int(found.group(1)), found.group(2)
        self.connect()

    def connect(self, secret=None):
        """Opens a connection to the port and introduces it with the run's secret (or the one given)."""
        if self.sock is not None:
            self.reader.close()
            self.sock.close()
        self.sock = socket.create_connection(("127.0.0.1", self.port), timeout=self.timeout)
        self.reader = self.sock.makefile("rb")
        self.call("hello", secret=self.secret if secret is None else secret)

    def call(self, cmd, check=True, **args):
        """Sends one command and returns its reply; raises AutomationError on ok=false when check is set."""
        request = dict(args, cmd=cmd, id=self.next_id)
        self.next_id += 1
        self.sock.sendall((json.dumps(request) + "\n").encode("utf-8"))
        line = self.reader.readline()
        if not line:
            raise RuntimeError("the game closed the automation port; see " + self.stderr_path)
        reply = json.loads(line)
        if check and not reply.get("ok"):
            raise AutomationError("%s: %s" % (cmd, reply.get("error")))
        return reply

    def wait(self, timeout=10.0, **until):
        return self.call("wait", until=until, timeout=timeout)

    def stop(self, timeout=10.0):
        """Quits the game through the port (so its quit hooks run) and waits for it to end."""
        if self.proc is None:
            return None
        try:
            if self.proc.poll() is None and self.sock is not None:
                self.call("quit", check=False)
        except (OSError, RuntimeError, ValueError):
            pass
        try:
            code = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            code = self.proc.wait()
        for handle in (self.reader, self.sock, self.proc.stdout, self._stderr):
            if handle is not None:
                handle.close()
        self.proc = self.sock = self.reader = None
        return code

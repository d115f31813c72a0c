"""A small client for the game's automation port (standard library only).

    with GameProcess(game_path, data_dir) as game:
        game.call("load", scene="Demo")
        game.call("seconds", t=3)
        print(game.call("field", path="Counter", component="DemoCounter", field="ready")["value"])
"""

import json
import os
import socket
import subprocess
import time


class AutomationError(RuntimeError):
    """The game answered a command with ok=false."""


class GameProcess:
    """Starts the headless game with a loopback automation port and talks to it."""

    def __init__(self, game, data_dir, extra_args=(), env=None, timeout=30.0):
        self.game = game
        self.data_dir = data_dir
        self.extra_args = list(extra_args)
        self.env = dict(os.environ if env is None else env)
        self.env.setdefault("SDL_VIDEODRIVER", "offscreen")
        self.env.setdefault("SDL_AUDIODRIVER", "dummy")
        self.timeout = timeout
        self.proc = None
        self.sock = None
        self.reader = None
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
        args = [self.game, "--headless", "--automation", "0", "--data-dir", self.data_dir] + self.extra_args
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=self._stderr, env=self.env)
        deadline = time.monotonic() + self.timeout
        port = None
        while port is None:
            if time.monotonic() > deadline or self.proc.poll() is not None:
                raise RuntimeError("the game did not open its automation port; see " + self.stderr_path)
            line = self.proc.stdout.readline().decode("utf-8", "replace").strip()
            if line.startswith("automation listening on "):
                port = int(line.rsplit(":", 1)[1])
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=self.timeout)
        self.reader = self.sock.makefile("rb")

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
        self.proc = None
        return code

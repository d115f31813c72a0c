"""The real backend for end-to-end tests: started on a free loopback port with its own SQLite file."""

import json
import os
import subprocess
import sys
import urllib.error
import urllib.request

WRITE_ENV = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "write-env.py")


def write_player(folder, profile, tokens):
    """The data folder of a player who has signed up: the profile, the session's tokens and the game's
    env file without the tester's shortcut account."""
    for name, record in (("PlayerData.json", profile), ("HeaderData.json", tokens)):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            json.dump(record, f)
    env = dict(os.environ, PASO_TEST_USER="", PASO_TEST_KEY="", PASO_TEST_PASSWORD="")
    subprocess.run([sys.executable, WRITE_ENV, "--output", os.path.join(folder, "env")], env=env, check=True)


class Backend:
    def __init__(self, binary, folder, extra_args=()):
        self.database = os.path.join(folder, "backend.db")
        self._log = open(os.path.join(folder, "backend.log"), "ab")
        self.proc = subprocess.Popen(
            [binary, "--host", "127.0.0.1", "--port", "0", "--database", self.database] + list(extra_args),
            stdout=subprocess.PIPE, stderr=self._log)
        # The first line is "listening on HOST:PORT".
        line = self.proc.stdout.readline().decode("utf-8", "replace").strip()
        if not line.startswith("listening on "):
            self.stop()
            raise RuntimeError("the backend did not start: " + line)
        self.url = "http://%s/" % line[len("listening on "):]

    def call(self, method, path, body=None, headers=None):
        """One request to the API; returns (status, reply headers, body text)."""
        data = None if body is None else json.dumps(body).encode("utf-8")
        request = urllib.request.Request(self.url + "v1/" + path, data=data, method=method,
                                         headers=dict({"Content-Type": "application/json"}, **(headers or {})))
        try:
            with urllib.request.urlopen(request, timeout=10) as reply:
                return reply.status, dict(reply.headers), reply.read().decode("utf-8")
        except urllib.error.HTTPError as e:
            return e.code, dict(e.headers), e.read().decode("utf-8")

    def sign_up(self, name, email, password):
        status, _, _ = self.call("POST", "users/signup", {"name": name, "email": email, "password": password})
        return status

    def new_player(self, name, email, password):
        """Signs a player up and logs in: the session's tokens as the game keeps them in HeaderData.json."""
        status = self.sign_up(name, email, password)
        assert status in (200, 201), status
        status, headers, body = self.call("POST", "users/login", {"email": email, "password": password})
        assert status == 200, body
        lower = {k.lower(): v for k, v in headers.items()}
        return {"a": lower["auth"], "r": lower["rauth"], "e": lower["encrypted"]}

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc.stdout.close()
        self._log.close()

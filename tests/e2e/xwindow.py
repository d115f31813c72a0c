"""A virtual X display (Xvfb) for the tests that open the game in a real window, and the game's window
on it, found by its title."""

import os
import subprocess
import tempfile
import time


class VirtualDisplay:
    """Xvfb on a display it picks itself; its messages are kept so a failure can say why it went."""

    def __init__(self, size=(1280, 720)):
        self.log = tempfile.NamedTemporaryFile(prefix="xvfb-", suffix=".log", delete=False)
        read, write = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % size,
                                      "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                                     stderr=self.log)
        os.close(write)
        with os.fdopen(read) as pipe:
            self.display = ":" + pipe.readline().strip()
        self.env = dict(os.environ, DISPLAY=self.display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        # The X and GL libraries keep memory to the end of the process; memory errors are still reported.
        self.env["ASAN_OPTIONS"] = self.env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"

    def started(self):
        return self.display != ":"

    def state(self):
        code = self.proc.poll()
        with open(self.log.name, encoding="utf-8", errors="replace") as f:
            tail = f.read()[-600:].strip()
        return "Xvfb %s on %s; its log: %s" % ("running" if code is None else "gone (%s)" % code, self.display,
                                               tail or "(empty)")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=10)
        self.log.close()
        os.unlink(self.log.name)

    def find_window(self, title="Paso a Paso", timeout=60.0):
        """Polls for the window rather than one long `xdotool search --sync`: on a loaded machine the
        search can outlast any single call's time-out, and a poll leaves each call short."""
        deadline = time.monotonic() + timeout
        last = ""
        while True:
            try:
                found = subprocess.run(["xdotool", "search", "--name", title], env=self.env, capture_output=True,
                                       text=True, timeout=10)
                out, last = found.stdout.split(), "exit %d: %s" % (found.returncode, found.stderr.strip())
            except subprocess.TimeoutExpired:
                out, last = [], "xdotool search timed out"
            if out:
                return out[-1]
            if time.monotonic() > deadline:
                raise AssertionError("no window named %r within %.0f s (last search: %s); %s"
                                     % (title, timeout, last, self.state()))
            time.sleep(0.25)

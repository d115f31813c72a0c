"""A loopback TCP relay in front of the backend, for end-to-end tests that need the backend to be
unreachable for a while or a reply to come late: it drops every connection while down, and holds a
request whose bytes contain a given text for a given time before passing it on."""

import socket
import threading
import time


class Relay:
    def __init__(self, backend_url):
        host_port = backend_url.split("//", 1)[1].rstrip("/")
        host, port = host_port.rsplit(":", 1)
        self.target = (host, int(port))
        self.up = True
        self.hold_text = None
        self.hold_seconds = 0.0
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(16)
        self.url = "http://127.0.0.1:%d/" % self.listener.getsockname()[1]
        self.closed = False
        threading.Thread(target=self._accept, daemon=True).start()

    def hold(self, text, seconds):
        """Requests containing `text` reach the backend `seconds` late (None: none are held)."""
        self.hold_text = None if text is None else text.encode("utf-8")
        self.hold_seconds = seconds

    def close(self):
        self.closed = True
        self.listener.close()

    def _accept(self):
        while not self.closed:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            if not self.up:
                # Accepted and closed at once: the client sees no reply at all.
                client.close()
                continue
            try:
                server = socket.create_connection(self.target, timeout=10)
            except OSError:
                client.close()
                continue
            threading.Thread(target=self._pump, args=(client, server, True), daemon=True).start()
            threading.Thread(target=self._pump, args=(server, client, False), daemon=True).start()

    def _pump(self, source, sink, upstream):
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                if upstream and self.hold_text is not None and self.hold_text in data:
                    time.sleep(self.hold_seconds)
                sink.sendall(data)
        except OSError:
            pass
        finally:
            for s in (source, sink):
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass
                s.close()

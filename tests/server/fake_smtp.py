#!/usr/bin/env python3
"""A minimal SMTP receiver on a free loopback port for the mail test.

Prints the port on its first line, then appends each received message to the file given as argument.
"""
import socket
import sys


def serve(listener, out_path):
    while True:
        conn, _ = listener.accept()
        with conn, conn.makefile("rwb") as f:
            def reply(line):
                f.write(line.encode() + b"\r\n")
                f.flush()

            reply("220 localhost ESMTP test")
            while True:
                line = f.readline()
                if not line:
                    break
                verb = line.decode(errors="replace").strip().upper()
                if verb.startswith("EHLO") or verb.startswith("HELO"):
                    reply("250 localhost")
                elif verb.startswith("DATA"):
                    reply("354 end with .")
                    data = b""
                    while not data.endswith(b"\r\n.\r\n"):
                        chunk = f.readline()
                        if not chunk:
                            break
                        data += chunk
                    with open(out_path, "ab") as out:
                        out.write(data)
                    reply("250 queued")
                elif verb.startswith("QUIT"):
                    reply("221 bye")
                    break
                else:
                    reply("250 ok")


def main():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    print(listener.getsockname()[1], flush=True)
    serve(listener, sys.argv[1])


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the game's environment file: an MS-NRBF stream (the format of .NET's BinaryFormatter)
whose root is the record EnvManager+Env with the string members TEST_USER, TEST_KEY, TEST_PASSWORD,
API and API_VERSION.

The tester's values come from the environment variables PASO_TEST_USER, PASO_TEST_KEY and
PASO_TEST_PASSWORD, else from a local settings file of KEY=VALUE lines with the same keys (never
committed), else they are empty. They are never given on the command line, where other users of the
machine could read them.

    tools/write-env.py --output build/dev/bin/assets/env [--settings tools/tester.env] [--api URL]
"""
import argparse
import os
import struct
import sys
import tempfile

KEYS = ("PASO_TEST_USER", "PASO_TEST_KEY", "PASO_TEST_PASSWORD")
LIBRARY = "PasoAPaso, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"
CLASS_NAME = "EnvManager+Env"
MEMBERS = ("TEST_USER", "TEST_KEY", "TEST_PASSWORD", "API", "API_VERSION")
API_VERSION = "v1/"


def length_prefixed(text):
    data = text.encode("utf-8")
    length = len(data)
    prefix = bytearray()
    while True:
        byte = length & 0x7F
        length >>= 7
        if length:
            prefix.append(byte | 0x80)
        else:
            prefix.append(byte)
            break
    return bytes(prefix) + data


def encode(values):
    """The stream for one Env record; `values` holds the five members in order."""
    root_id, library_id = 1, 2
    out = bytearray()
    out += struct.pack("<BiiII", 0, root_id, -1, 1, 0)  # serialization header
    out += struct.pack("<Bi", 12, library_id) + length_prefixed(LIBRARY)
    out += struct.pack("<Bi", 5, root_id) + length_prefixed(CLASS_NAME)  # class with members and types
    out += struct.pack("<i", len(MEMBERS))
    for name in MEMBERS:
        out += length_prefixed(name)
    out += bytes([1] * len(MEMBERS))  # every member is a string
    out += struct.pack("<i", library_id)
    for index, value in enumerate(values):
        out += struct.pack("<Bi", 6, root_id + 2 + index) + length_prefixed(value)
    out += bytes([11])  # message end
    return bytes(out)


def read_settings(path):
    settings = {}
    if not path or not os.path.exists(path):
        return settings
    with open(path, encoding="utf-8") as handle:
        for number, line in enumerate(handle, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            key, sep, value = line.partition("=")
            if not sep:
                sys.exit(f"{path}:{number}: expected KEY=VALUE")
            settings[key.strip()] = value.strip()
    return settings


def tester_values(settings_path):
    settings = read_settings(settings_path)
    return [os.environ.get(key, settings.get(key, "")) for key in KEYS]


def write_if_changed(path, data):
    try:
        with open(path, "rb") as handle:
            if handle.read() == data:
                return
    except FileNotFoundError:
        pass
    folder = os.path.dirname(os.path.abspath(path))
    os.makedirs(folder, exist_ok=True)
    # The file may carry the tester's password: readable by the user only, replaced atomically.
    fd, temporary = tempfile.mkstemp(dir=folder, prefix=".env-")
    try:
        with os.fdopen(fd, "wb") as handle:
            handle.write(data)
        os.chmod(temporary, 0o600)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", required=True)
    parser.add_argument("--settings", help="local KEY=VALUE file with the tester's values")
    parser.add_argument("--api", default="", help="base address recorded in the file (the game ignores it)")
    args = parser.parse_args()
    values = tester_values(args.settings) + [args.api, API_VERSION]
    write_if_changed(args.output, encode(values))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Speaks every text of the voice table with espeak-ng into one clip per id.

    tools/make-voice.py TABLE OUTPUT_FOLDER STAMP

Each clip is trimmed of espeak-ng's leading and trailing silence and converted by sox to the
format of the other sounds (44.1 kHz, mono, 16 bit). A clip is made again only when its text or
voice changed (kept beside it in ID.txt), so an edit of the table costs one clip, not all of them;
clips whose id left the table are removed.
"""
import json
import pathlib
import subprocess
import sys
import tempfile

SPEED = "140"  # words per minute: a little slower than espeak-ng's 175, for young listeners


def make_clip(voice: str, text: str, wav: pathlib.Path) -> None:
    with tempfile.TemporaryDirectory() as tmp:
        raw = pathlib.Path(tmp) / "raw.wav"
        subprocess.run(["espeak-ng", "-v", voice, "-s", SPEED, "-w", str(raw), text], check=True)
        subprocess.run(["sox", str(raw), "-r", "44100", "-c", "1", "-b", "16", str(wav),
                        "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse",
                        "pad", "0.05", "0.1"], check=True)


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    table = json.loads(pathlib.Path(sys.argv[1]).read_text(encoding="utf-8"))
    out = pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    voice = table["voice"]
    ids = set()
    for clip in table["clips"]:
        ids.add(clip["id"])
        wav = out / (clip["id"] + ".wav")
        key = out / (clip["id"] + ".txt")
        wanted = voice + "\n" + clip["text"]
        if wav.exists() and key.exists() and key.read_text(encoding="utf-8") == wanted:
            continue
        make_clip(voice, clip["text"], wav)
        key.write_text(wanted, encoding="utf-8")
    for old in out.glob("*.wav"):
        if old.stem not in ids:
            old.unlink()
            (out / (old.stem + ".txt")).unlink(missing_ok=True)
    pathlib.Path(sys.argv[3]).touch()
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Speaks every clip of the voice table with espeak-ng into one sound file per id.

    tools/make-voice.py TABLE OUTPUT_FOLDER STAMP

A clip says its "say" words when it has them (a text with a variable part, a text that is not
Spanish), else its text without the * that stand for variable parts. Each clip is trimmed of espeak-ng's leading and trailing silence and
converted by sox to the format of the other sounds (44.1 kHz, mono, 16 bit). A clip is made again
only when its words or the voice changed (kept beside it in ID.txt), so an edit of the table costs
one clip, not all of them; clips whose id left the table are removed. Clips are made in parallel,
PASO_JOBS at a time (else one per core).
"""
import concurrent.futures
import json
import os
import pathlib
import subprocess
import sys
import tempfile

SPEED = "140"  # words per minute: a little slower than espeak-ng's 175, for young listeners


def spoken(clip) -> str:
    # A * stands for a variable part of the shown text; without a "say" the fixed words are spoken.
    return clip.get("say", " ".join(clip["text"].replace("*", " ").split()))


def make_clip(voice: str, words: str, wav: pathlib.Path, key: pathlib.Path, wanted: str) -> None:
    with tempfile.TemporaryDirectory() as tmp:
        raw = pathlib.Path(tmp) / "raw.wav"
        done = pathlib.Path(tmp) / "clip.wav"
        subprocess.run(["espeak-ng", "-v", voice, "-s", SPEED, "-w", str(raw), words], check=True)
        # Every clip peaks at -1 dB: as loud as the others, with room for the resampling's overshoot.
        subprocess.run(["sox", str(raw), "-r", "44100", "-c", "1", "-b", "16", str(done), "gain", "-n", "-1",
                        "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse",
                        "pad", "0.05", "0.1"], check=True)
        # Moved into place whole: a build stopped halfway leaves no half-written clip behind.
        os.replace(done, wav)
    key.write_text(wanted, encoding="utf-8")


def main() -> int:
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    table = json.loads(pathlib.Path(sys.argv[1]).read_text(encoding="utf-8"))
    out = pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    voice = table["voice"]
    ids = set()
    jobs = []
    for clip in table["clips"]:
        ids.add(clip["id"])
        wav = out / (clip["id"] + ".wav")
        key = out / (clip["id"] + ".txt")
        wanted = voice + "\n" + spoken(clip)
        if wav.exists() and key.exists() and key.read_text(encoding="utf-8") == wanted:
            continue
        key.unlink(missing_ok=True)
        jobs.append((voice, spoken(clip), wav, key, wanted))
    workers = int(os.environ.get("PASO_JOBS") or os.cpu_count() or 1)
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        for done in [pool.submit(make_clip, *job) for job in jobs]:
            done.result()
    for old in out.glob("*.wav"):
        if old.stem not in ids:
            old.unlink()
            (out / (old.stem + ".txt")).unlink(missing_ok=True)
    pathlib.Path(sys.argv[3]).touch()
    return 0


if __name__ == "__main__":
    sys.exit(main())

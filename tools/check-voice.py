#!/usr/bin/env python3
"""Checks the spoken prompts against the texts they speak.

    tools/check-voice.py BUILT_ASSETS_FOLDER

The table (assets/voice/lines.json) has one clip per text and one text per clip; every clip was
made, and its length fits its text (espeak-ng at the table's speed says a letter in about a tenth
of a second). The table claims the screens named in "covers": for each, the captions written in
its builder function must all be in the table, and every text of the table must be on one of them.
"""
import json
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "assets" / "voice" / "lines.json"
KIT = ROOT / "src" / "scenes" / "ShellSceneKit.cpp"
# The screens the table covers so far, by the function that builds each one.
SCREENS = {
    "settings pop-up": "PopUpSettings& ShellSceneKit::AddSettingsPopUp(",
    "pause pop-up": "PopUpPause& ShellSceneKit::AddPausePopUp(",
}
# Builder calls whose second string is shown to the player: (parent, "ObjectName", "Caption", ...).
CAPTION = re.compile(r'\b(?:AddTitle|AddSettingsRow|AddWideButton)\(\s*[^,]+,\s*"[^"]*",\s*"([^"]*)"')
SECONDS_PER_LETTER = (0.04, 0.2)
SLACK = 0.5  # seconds: the clip's lead-in and tail, and the pause a word boundary adds


def screen_texts(source: str, signature: str) -> set:
    start = source.find(signature)
    if start < 0:
        return None
    end = source.find("\n}\n", start)
    return set(CAPTION.findall(source[start:end]))


def duration(wav: pathlib.Path) -> float:
    out = subprocess.run(["soxi", "-D", str(wav)], check=True, capture_output=True, text=True)
    return float(out.stdout)


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    built = pathlib.Path(sys.argv[1]) / "voice"
    table = json.loads(TABLE.read_text(encoding="utf-8"))
    faults = []
    by_text = {}
    ids = set()
    for clip in table["clips"]:
        if clip["id"] in ids:
            faults.append(f'clip id "{clip["id"]}" is in the table twice')
        ids.add(clip["id"])
        if clip["text"] in by_text:
            faults.append(f'text "{clip["text"]}" has two clips: {by_text[clip["text"]]} and {clip["id"]}')
        by_text[clip["text"]] = clip["id"]

        wav = built / (clip["id"] + ".wav")
        if not wav.exists():
            faults.append(f"clip {clip['id']} was not made ({wav.name} is missing)")
            continue
        letters = len(clip["text"].replace(" ", ""))
        low, high = (letters * s for s in SECONDS_PER_LETTER)
        seconds = duration(wav)
        if not low <= seconds <= high + SLACK:
            faults.append(f'clip {clip["id"]} lasts {seconds:.2f} s for "{clip["text"]}" '
                          f"({letters} letters: {low:.2f} to {high + SLACK:.2f} s expected)")

    source = KIT.read_text(encoding="utf-8")
    shown = set()
    for screen in table["covers"]:
        if screen not in SCREENS:
            faults.append(f'the table covers "{screen}", which this check does not know')
            continue
        texts = screen_texts(source, SCREENS[screen])
        if texts is None:
            faults.append(f"the builder of the {screen} was not found: {SCREENS[screen]}")
            continue
        shown |= texts
        for text in sorted(texts - by_text.keys()):
            faults.append(f'"{text}" on the {screen} has no clip in assets/voice/lines.json')
    for text in sorted(by_text.keys() - shown):
        faults.append(f'clip {by_text[text]} speaks "{text}", which no covered screen shows')

    for fault in faults:
        print(fault)
    print(f"{len(by_text)} clips, {len(shown)} texts on {len(table['covers'])} screens, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

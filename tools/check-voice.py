#!/usr/bin/env python3
"""Checks the voice table against every text the player can see, and the clips against their texts.

    tools/check-voice.py BUILT_ASSETS_FOLDER SCENE_TEXTS_PROGRAM
    tools/check-voice.py --add SCENE_TEXTS_PROGRAM    (appends a clip for each text that has none)

The texts are found, not listed by hand (docs/voice.md says why each source is read):
  - every label of every registered scene, shown or waiting inactive, as SCENE_TEXTS_PROGRAM prints
    them after building each scene headless;
  - every Spanish string literal of the game's code (texts that code writes into labels later:
    messages, errors, hints), with comments and log lines left out and adjacent literals joined;
  - the shown fields of the JSON catalogues (quiz, medals, items, world maps) and the dialog lines of
    the Tiled levels.
Rich-text tags are removed and the ends trimmed; a text with fewer than two letters (a number, a
sign) is not spoken. Each text must have a clip in assets/voice/lines.json or stand in its
"unspoken" list with the reason; each clip and each unspoken entry must still match a found text.
Each clip must have been made, and last about as long as espeak-ng takes to say its text.
"""
import json
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import unicodedata

ROOT = pathlib.Path(__file__).resolve().parent.parent
# PASO_VOICE_TABLE: another table, for the check's own test.
TABLE = pathlib.Path(os.environ.get("PASO_VOICE_TABLE") or ROOT / "assets" / "voice" / "lines.json")
SOURCES = ROOT / "src"
# The engine layer knows no game and shows no Spanish; the rest of src/ is read.
SOURCE_SKIP = ("platform/",)
# The fields of the catalogues that screens show, by file (relative to assets/).
CATALOGUES = {
    "data/questions.json": ("questionText", "correctAnswers", "wrongAnswers", "correctFeedback", "wrongFeedback"),
    "data/medals.json": ("title",),
    "data/potions.json": ("potionName", "description"),
    "data/hair_styles.json": ("hairstyleName", "description"),
    "data/skins.json": ("skinName", "description"),
    "worldmap/maps.json": ("name",),
}
# The properties of Tiled objects that are shown as text (the dialog triggers' lines, and the line a
# hint shows instead in one-button play).
TILED_TEXT_PROPERTIES = ("text", "oneButtonText")

SECONDS_PER_LETTER = (0.04, 0.2)  # for each letter or digit
SLACK = 0.5  # seconds: the clip's lead-in and tail, and the pause a word boundary adds

# Words that tell Spanish from the English of log lines, loader errors and command-line help.
SPANISH_WORDS = set("""de del la las el los tu tus un una unos unas y en con para por que se es no mi mis al
lo su sus otra otro vez mas hay te ya muy pero como cuando sin este esta estas estos eso esa ahora hoy
nos le les son ser bien cada cuenta tengo datos""".split())
ENGLISH_WORDS = set("""the of an is are was were be been to for and in on with from this that it its at by as
has have had must can not into than then there when which will would should got day time now complete
check checking failed finished sending scan or if info passed done without message end header object
holds json serialization reply""".split())
# Names, keys, paths and file names: one word of letters, digits and _ . / - with at least one of those.
IDENTIFIER = re.compile(r"[\w.\-/]*[_./-][\w.\-/]*")
SPANISH_MARKS = set("áéíóúüñÁÉÍÓÚÜÑ¿¡…")
WORD = re.compile(r"[A-Za-zÁÉÍÓÚÜÑáéíóúüñ]+")
TAG = re.compile(r"</?(?:b|uppercase|font|color(?:=[^>]*)?|size(?:=[^>]*)?)>")
# A literal written into a field named like a text (label->text = ..., button->titleText = ...) or
# passed to a setter of one is shown whatever its words.
TEXT_FIELD = re.compile(r"(?:->|\.)\w*(?:[Tt]ext|[Tt]itle|[Mm]essage|[Cc]aption)\s*=(?!=)([^;]*)$")
TEXT_SETTER = re.compile(r"\b(?:SetText|SetTitle|SetButton|ShowMessage)\s*\([^;]*$")
SKIPPED_CALLS = re.compile(r"\bLog::(?:Info|Error)\s*\($|\b(?:add_option|add_flag|add_subcommand)\s*\($")


def normal(text: str) -> str:
    return " ".join(TAG.sub("", text).split())


def written_into_label(statement: str) -> bool:
    field = TEXT_FIELD.search(statement)
    # The literal is the value itself (maybe joined with others), not an argument of a builder call
    # whose result is stored: label->text = "..." + n, not card.rewardText = AddLabel(d, "RewardText").
    if field and field.group(1).count("(") == field.group(1).count(")"):
        return True
    return bool(TEXT_SETTER.search(statement))


def speakable(text: str) -> bool:
    return len(WORD.findall(text)) > 0 and sum(len(w) for w in WORD.findall(text)) >= 2


def spanish(text: str) -> bool:
    words = [w.lower() for w in WORD.findall(text)]
    es = sum(1 for w in words if w in SPANISH_WORDS or set(w) & SPANISH_MARKS)
    es += 1 if set(text) & set("¿¡…«»") else 0
    en = sum(1 for w in words if w in ENGLISH_WORDS)
    return es > en


def tokens(source: str):
    """The code with comments dropped and each string literal replaced by a quote pair, and the
    literals' values with where their quote pair sits in that code."""
    i, n = 0, len(source)
    code, found = [], []
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            i = source.find("\n", i)
            i = n if i < 0 else i
            continue
        if source.startswith("/*", i):
            i = source.find("*/", i + 2)
            i = n if i < 0 else i + 2
            continue
        if c == "'":
            j = i + 1
            while j < n and source[j] != "'":
                j += 2 if source[j] == "\\" else 1
            code.append("' '")
            i = j + 1
            continue
        raw = re.match(r'R"([^(]*)\(', source[i:i + 20]) if c == "R" and not source[i - 1:i].isalnum() else None
        if c == '"' or raw:
            if raw:
                close = ")" + raw.group(1) + '"'
                j = source.find(close, i + raw.end())
                value, i = source[i + raw.end():j], j + len(close)
            else:
                j, parts = i + 1, []
                while j < n and source[j] != '"':
                    if source[j] == "\\":
                        parts.append({"n": "\n", "t": "\t"}.get(source[j + 1], source[j + 1]))
                        j += 2
                    else:
                        parts.append(source[j])
                        j += 1
                value, i = "".join(parts), j + 1
            found.append((value, len(code)))
            code.append('""')
            continue
        code.append(c)
        i += 1
    return code, found


def literals(source: str):
    """Yields (text, code of its statement before it) for each text the code writes: adjacent literals
    joined, and literals joined by + around a value ("Acertaste " + n + " de " + m) into one text with
    a * for each value ("Acertaste * de *")."""
    code, found = tokens(source)
    k = 0
    while k < len(found):
        value, at = found[k]
        before = "".join(code[max(0, at - 400):at])
        statement = before[max(before.rfind(c) for c in ";{}") + 1:]
        text = ("*" if statement.rstrip().endswith("+") else "") + value
        while k + 1 < len(found):
            between = "".join(code[at + 1:found[k + 1][1]])
            joined = between.strip()
            if joined == "":
                text += found[k + 1][0]
            elif (joined.startswith("+") and joined.endswith("+") and len(joined) > 1
                  and not set(joined) & set(";{},") and joined.count("(") == joined.count(")")):
                text += "*" + found[k + 1][0]
            else:
                break
            k += 1
            at = found[k][1]
        after = "".join(code[at + 1:at + 40]).lstrip()
        if after.startswith("+") and not after.startswith("++"):
            text += "*"
        yield text, statement
        k += 1


def code_texts(source: str):
    """The texts a C++ source shows: its Spanish literals and those it writes into labels."""
    for value, statement in literals(source):
        if SKIPPED_CALLS.search(statement) or IDENTIFIER.fullmatch(value.strip("* ")):
            continue
        text = normal(value)
        if speakable(text) and (spanish(text) or written_into_label(statement)):
            yield text


def source_texts(skipped):
    found = {}
    for path in sorted(SOURCES.rglob("*")):
        rel = path.relative_to(SOURCES).as_posix()
        if path.suffix not in (".cpp", ".h") or rel.startswith(SOURCE_SKIP) or ("src/" + rel) in skipped:
            continue
        for text in code_texts(path.read_text(encoding="utf-8")):
            found.setdefault(text, "src/" + rel)
    return found


def catalogue_texts(assets: pathlib.Path):
    found = {}

    def walk(node, fields, where):
        if isinstance(node, dict):
            for key, value in node.items():
                if key in fields and isinstance(value, str):
                    found.setdefault(normal(value), where)
                elif key in fields and isinstance(value, list):
                    for item in value:
                        if isinstance(item, str):
                            found.setdefault(normal(item), where)
                else:
                    walk(value, fields, where)
        elif isinstance(node, list):
            for item in node:
                walk(item, fields, where)

    for name, fields in CATALOGUES.items():
        walk(json.loads((assets / name).read_text(encoding="utf-8")), fields, "assets/" + name)
    for tmj in sorted((assets / "levels").rglob("*.tmj")):
        where = tmj.relative_to(ROOT).as_posix()
        for layer in json.loads(tmj.read_text(encoding="utf-8")).get("layers", []):
            for obj in layer.get("objects", []) or []:
                for prop in obj.get("properties", []) or []:
                    if prop.get("name") in TILED_TEXT_PROPERTIES and isinstance(prop.get("value"), str):
                        found.setdefault(normal(prop["value"]), where)
    return {t: w for t, w in found.items() if speakable(t)}


def scene_texts(program: str, skipped):
    found, scenes = {}, set()
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run([program, data], check=True, capture_output=True, text=True, encoding="utf-8")
    for line in out.stdout.splitlines():
        label = json.loads(line)
        scenes.add(label["scene"])
        if "text" not in label:
            continue
        text = normal(label["plain"])
        if label["scene"] not in skipped and speakable(text):
            found.setdefault(text, f'{label["scene"]} {label["path"]}')
    return found, scenes


def find_texts(table, program):
    silent = table.get("silent", {})
    labels, scenes = scene_texts(program, silent.get("scenes", {}))
    stale = [f'the silent scene "{s}" is not a scene any more' for s in silent.get("scenes", {}) if s not in scenes]
    stale += [f'the silent source "{s}" is not a file any more' for s in silent.get("sources", {})
              if not (ROOT / s).is_file()]
    found = {}
    for part in (labels, source_texts(silent.get("sources", {})), catalogue_texts(ROOT / "assets")):
        for text, where in part.items():
            found.setdefault(text, where)
    return found, stale


class Matcher:
    """Finds the entry of a text: the same text, else a pattern whose * stand for variable parts."""

    def __init__(self, texts):
        self.used = set()
        self.texts = set(texts)
        self.patterns = [(t, re.compile(".+".join(map(re.escape, t.split("*"))))) for t in texts if "*" in t]

    def match(self, text: str) -> bool:
        if text in self.texts:
            self.used.add(text)
            return True
        for pattern, regex in self.patterns:
            if regex.fullmatch(text):
                self.used.add(pattern)
                return True
        return False

    def unused(self):
        return self.texts - self.used


def durations(wavs):
    if not wavs:
        return []
    out = subprocess.run(["soxi", "-D", *map(str, wavs)], check=True, capture_output=True, text=True)
    return [float(line) for line in out.stdout.split()[:len(wavs)]]


def check(built: pathlib.Path, program: str) -> int:
    table = json.loads(TABLE.read_text(encoding="utf-8"))
    faults = []
    if not table["voice"].startswith("es"):
        faults.append(f'the table speaks with the voice "{table["voice"]}", not a Spanish one')
    by_text, ids = {}, set()
    for clip in table["clips"]:
        if clip["id"] in ids:
            faults.append(f'clip id "{clip["id"]}" is in the table twice')
        ids.add(clip["id"])
        if clip["text"] in by_text:
            faults.append(f'text "{clip["text"]}" has two clips: {by_text[clip["text"]]} and {clip["id"]}')
        by_text[clip["text"]] = clip["id"]
    unspoken = {entry["text"]: entry["why"] for entry in table.get("unspoken", [])}

    made = [c for c in table["clips"] if (built / (c["id"] + ".wav")).exists()]
    for clip in table["clips"]:
        if clip not in made:
            faults.append(f"clip {clip['id']} was not made ({clip['id']}.wav is missing)")
    for clip, seconds in zip(made, durations([built / (c["id"] + ".wav") for c in made])):
        words = clip.get("say", clip["text"].replace("*", ""))
        letters = sum(1 for ch in words if ch.isalnum())
        low, high = (letters * s for s in SECONDS_PER_LETTER)
        if not low <= seconds <= high + SLACK:
            faults.append(f'clip {clip["id"]} lasts {seconds:.2f} s for "{words}" '
                          f"({letters} letters: {low:.2f} to {high + SLACK:.2f} s expected)")

    found, stale = find_texts(table, program)
    faults += stale
    clips, silent = Matcher(by_text), Matcher(unspoken)
    for text, where in sorted(found.items(), key=lambda item: item[1]):
        if not clips.match(text) and not silent.match(text):
            faults.append(f'"{text}" ({where}) has no clip in assets/voice/lines.json')
    for text in sorted(clips.unused()):
        faults.append(f'clip {by_text[text]} speaks "{text}", which no screen, message or catalogue shows')
    for text in sorted(silent.unused()):
        faults.append(f'the unspoken entry "{text}" matches no text any more')

    for fault in faults:
        print(fault)
    if any("has no clip" in f for f in faults):
        print("add them with tools/check-voice.py --add SCENE_TEXTS_PROGRAM, then review (docs/voice.md)")
    print(f"{len(found)} texts found, {len(by_text)} clips, {len(unspoken)} unspoken, {len(faults)} faults")
    return 1 if faults else 0


def slug(text: str, where: str) -> str:
    ascii_text = unicodedata.normalize("NFKD", text).encode("ascii", "ignore").decode().lower()
    words = re.findall(r"[a-z0-9]+", ascii_text)[:5]
    place = re.sub(r"(Screen|Behaviour|Handler|Controller)$", "", pathlib.Path(where.split()[0]).stem)
    return re.sub(r"(?<!^)(?=[A-Z])", "_", place).lower() + "_" + "_".join(words)


def add_missing(program: str) -> int:
    table = json.loads(TABLE.read_text(encoding="utf-8"))
    clips = Matcher({c["text"] for c in table["clips"]})
    silent = Matcher({u["text"] for u in table.get("unspoken", [])})
    ids = {c["id"] for c in table["clips"]}
    added = 0
    for text, where in sorted(find_texts(table, program)[0].items(), key=lambda item: item[1]):
        if clips.match(text) or silent.match(text):
            continue
        base = slug(text, where)
        clip_id, k = base, 2
        while clip_id in ids:
            clip_id, k = f"{base}_{k}", k + 1
        ids.add(clip_id)
        table["clips"].append({"id": clip_id, "text": text})
        added += 1
    write_table(table)
    print(f"{added} clips added")
    return 0


def write_table(table) -> None:
    def rows(entries):
        if not entries:
            return ""
        return "\n" + ",\n".join("    " + json.dumps(e, ensure_ascii=False) for e in entries)

    head = {k: v for k, v in table.items() if k not in ("clips", "unspoken")}
    text = "{\n" + "".join(f'  "{k}": ' + json.dumps(v, ensure_ascii=False, indent=2).replace("\n", "\n  ") + ",\n"
                            for k, v in head.items())
    text += '  "unspoken": [' + rows(table.get("unspoken", [])) + "\n  ],\n"
    text += '  "clips": [\n' + rows(table["clips"]) + "\n  ]\n}\n"
    TABLE.write_text(text, encoding="utf-8")


def main() -> int:
    if len(sys.argv) == 3 and sys.argv[1] == "--add":
        return add_missing(sys.argv[2])
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    return check(pathlib.Path(sys.argv[1]) / "voice", sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())

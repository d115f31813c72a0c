"""The voice check finds the texts the code writes and reports, by name, a text without a clip and a
clip without a text."""

import importlib.machinery
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import types
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "tools" / "check-voice.py"
# The tool's file name has a hyphen, so it is loaded from its path rather than imported.
loader = importlib.machinery.SourceFileLoader("check_voice", str(SCRIPT))
check_voice = types.ModuleType(loader.name)
check_voice.__file__ = str(SCRIPT)
loader.exec_module(check_voice)


class SourceScan(unittest.TestCase):
    # Each case is a fault the scan once had or could have: a text cut in two, a value's text lost,
    # a log line or a file name taken for a text, a commented-out text counted.
    cases = [
        ('label->text = "Hola, " "amigo";', ["Hola, amigo"]),
        ('s = "Acertaste " + std::to_string(a) + " de " + std::to_string(b);', ["Acertaste * de *"]),
        ('availability->text = std::to_string(n) + " Cupones disponibles.";', ["* Cupones disponibles."]),
        ('t = "<uppercase>Estas listo para " + name + "</uppercase>";', ["Estas listo para *"]),
        ('Log::Info("no se encontró la pulsera: " + why);', []),
        ('Log::Error("the quiz has no answer panel");', []),
        ('sprite = "art/shell/button_no.svg";', []),
        ('// label->text = "Texto viejo";\nint x = 0; /* "Otro texto" */', []),
        ('w.Key("message"); button->title = "Salir";', ["Salir"]),
        ('card.rewardText = AddLabel(d, "RewardText", "", 56);', []),
        ('Fail(".correctAnswers of a \\"Sí\\" question must be \\"Sí\\" or \\"No\\"");', []),
        ('char c = \'"\'; label->text = "¡Sí!";', ["¡Sí!"]),
        ('const char* k = R"(¿Cómo estás?)";', ["¿Cómo estás?"]),
        ('const std::string kFetching = "Buscando cupones…";', ["Buscando cupones…"]),
        ('SetButton(false, "Event is over, comeback tomorrow");', ["Event is over, comeback tomorrow"]),
    ]

    def test_cases(self):
        for code, expected in self.cases:
            with self.subTest(code=code):
                self.assertEqual(list(check_voice.code_texts(code)), expected)


@unittest.skipUnless(os.environ.get("PASO_SCENE_TEXTS"), "needs the built scene_texts program")
class TableFaults(unittest.TestCase):
    def test_a_text_without_clip_and_a_clip_without_text_are_named(self):
        table = json.loads((ROOT / "assets" / "voice" / "lines.json").read_text(encoding="utf-8"))
        table["clips"] = [c for c in table["clips"] if c["text"] != "¡A jugar!"]
        table["clips"].append({"id": "nobody", "text": "Texto que nadie muestra"})
        table["unspoken"].append({"text": "Otro texto que ya no existe", "why": "a test"})
        with tempfile.TemporaryDirectory() as tmp:
            path = pathlib.Path(tmp) / "lines.json"
            path.write_text(json.dumps(table, ensure_ascii=False), encoding="utf-8")
            env = dict(os.environ, PASO_VOICE_TABLE=str(path))
            run = subprocess.run([sys.executable, str(SCRIPT), os.environ["PASO_ASSETS"], os.environ["PASO_SCENE_TEXTS"]],
                                 env=env, capture_output=True, text=True, encoding="utf-8")
        self.assertEqual(run.returncode, 1, run.stdout)
        self.assertIn('"¡A jugar!" (HomeScreen', run.stdout)
        self.assertIn('clip nobody speaks "Texto que nadie muestra", which no screen', run.stdout)
        self.assertIn('the unspoken entry "Otro texto que ya no existe" matches no text', run.stdout)
        self.assertIn("clip nobody was not made", run.stdout)


if __name__ == "__main__":
    unittest.main()

// Builds every registered scene headless and prints each label it holds, shown or not (pop-ups, end
// windows and panels wait inactive in their scene), one JSON object a line, after a line that names
// the scene:
//     {"scene": "HomeScreen"}
//     {"scene": "HomeScreen", "path": "MainCanvas/Title", "text": "¡Hola!", "plain": "¡Hola!"}
// The voice check reads these lines to find the texts that need a spoken clip.
//
// The spoken names of picture buttons are printed as labels too.
//
// The label of an input field is left out: it shows what the player typed (a name, an e-mail), not a
// text of the game; the field's placeholder is printed.
//
//     scene_texts DATA_FOLDER
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "scenes/GameScenes.h"
#include "shell/SpokenName.h"

namespace {

// Frames run after a build so that what components write into their labels at Start is seen too.
constexpr int kSettleFrames = 3;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: scene_texts DATA_FOLDER\n");
        return 2;
    }
    // The scenes read and write the profile and the settings in the data folder, never the player's.
    paso::Files::SetDataFolder(std::filesystem::path(argv[1]));
    paso::Engine engine;
    paso::game::RegisterGameScenes(engine);
    for (const std::string& scene : engine.SceneNames()) {
        if (!engine.LoadSceneNow(scene)) {
            std::fprintf(stderr, "scene %s did not build\n", scene.c_str());
            return 1;
        }
        engine.RunFrames(kSettleFrames);
        std::cout << nlohmann::json{{"scene", scene}}.dump() << '\n';
        std::set<const paso::Text*> typed;
        for (const paso::InputField* field : engine.FindObjectsOfType<paso::InputField>(true)) {
            typed.insert(field->textComponent.Get());
        }
        for (const paso::Text* label : engine.FindObjectsOfType<paso::Text>(true)) {
            if (typed.contains(label)) continue;
            nlohmann::json line = {{"scene", scene},
                                   {"path", label->gameObject().Path()},
                                   {"text", label->text},
                                   {"plain", paso::RichText::PlainText(label->text)}};
            std::cout << line.dump() << '\n';
        }
        for (const paso::game::SpokenName* name : engine.FindObjectsOfType<paso::game::SpokenName>(true)) {
            const nlohmann::json line = {{"scene", scene},
                                         {"path", name->gameObject().Path()},
                                         {"text", name->text},
                                         {"plain", name->text}};
            std::cout << line.dump() << '\n';
        }
    }
    return 0;
}

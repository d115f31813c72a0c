#pragma once

#include <string>
#include <string_view>

#include "platform/Ref.h"
#include "profile/SceneLoader.h"
#include "shell/MedalsCheck.h"

namespace paso::game {

// The scene loader every screen goes through, and the scene names the whole game uses.
class ScenesController : public SceneLoader {
public:
    static constexpr const char* kTitleScreen = "TitleScreen";
    static constexpr const char* kHomeScreen = "HomeScreen";
    static constexpr const char* kRoadmapScreen = "RoadmapScreen";
    static constexpr const char* kMuseumScreen = "MuseumScreen";

    // Replaces the current scene at the end of the frame; the museum re-evaluates the medals first.
    void Load(std::string sceneName) override;
    const std::string& CurrentScene() const { return currentScene; }

    std::string Inspect() const override;

    std::string currentScene;
    // The scene loaded before the current one, where a level's end windows lead back to.
    std::string previousScene;
    paso::Ref<MedalsCheck> medalsHandler;
    bool isInit = false;

protected:
    void Awake() override;
};

}  // namespace paso::game

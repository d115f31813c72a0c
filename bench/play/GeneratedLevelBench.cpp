// A generated level streamed end to end: the scene's world (scenery, generator, kill zone, camera,
// avatar) built as GeneratedLevelScreen builds it for a level in the middle of a map (difficulty 1),
// played to the chest by the content test's bot, one physics step of 0.02 s per frame. For each level
// length it prints the worst and the median frame's CPU time (logic + physics, the generator switching
// sections included) and the most physics colliders live at once, against the level's total: the live
// count stays that of about three sections whatever the length.
//   build/release/bin/generated_level_bench 2>/dev/null   (the game's log goes to standard error)

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SectionBot.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Input.h"
#include "play/GenerateRandomLevel.h"
#include "play/LevelSettings.h"
#include "play/Player.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"
#include "scenes/AvatarBuilder.h"
#include "scenes/GeneratedLevelScreen.h"

namespace {

using namespace paso;
using namespace paso::game;

double CpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

struct Result {
    bool won = false;
    int frames = 0;
    double worst = 0, median = 0;
    int mostLive = 0, total = 0, sections = 0;
};

Result Run(int layout, int sections) {
    Engine engine{Clock::Virtual(0.02)};
    engine.AddSystem(std::make_unique<Input>());
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    AvatarBuilder::LevelLayers(engine);
    GameObject& profile = engine.CreateObject("Profile");
    profile.AddComponent<PlayerRanks>();
    auto& data = profile.AddComponent<PlayerDataController>();
    data.UpdateAvatarCurrentEnergy(4.0f);
    data.UpdateMapLevels({layout});
    data.UpdateMapCurrentLevel(4);
    data.UpdateMapPlayerCurrentPos(4);
    GameObject& camera = engine.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    engine.CreateObject("Level").AddComponent<LevelSettings>();
    GenerateRandomLevel& generator = GeneratedLevelScreen::BuildWorld(engine);
    generator.numberOfSections = sections;
    engine.Step();

    Result r;
    r.sections = static_cast<int>(generator.levelSections.size());
    r.total = static_cast<int>(engine.FindObjectsOfType<Collider2D>(true).size());
    std::vector<std::shared_ptr<const TiledMap>> maps;
    std::vector<test::SectionBot::Placed> placed;
    for (std::size_t i = 0; i < generator.levelSections.size(); ++i) {
        const std::string& name = generator.levelSections[i].tilemap.name;
        const auto dash = name.find('-');
        std::string error;
        auto map =
            TiledMap::Load("levels/" + name.substr(0, dash) + "/" + name.substr(dash + 1) + ".tmj", error);
        if (!map) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return r;
        }
        maps.push_back(std::make_shared<const TiledMap>(std::move(*map)));
        placed.push_back({maps.back().get(), static_cast<float>(generator.sectionWidths[i])});
    }
    test::SectionBot bot(placed);
    Player* player = engine.FindObjectOfType<Player>();
    std::vector<double> times;
    for (int frame = 0; frame < 60 * 180 && player && !player->isDead; ++frame) {
        bot.Act(engine, *player);
        const double start = CpuMicros();
        engine.Step();
        times.push_back(CpuMicros() - start);
        int live = 0;
        for (Collider2D* c : engine.FindObjectsOfType<Collider2D>()) live += c->isActiveAndEnabled() ? 1 : 0;
        r.mostLive = std::max(r.mostLive, live);
        if (data.GetMapCurrentLevel() == 5) {
            r.won = true;
            break;
        }
    }
    r.frames = static_cast<int>(times.size());
    if (!times.empty()) {
        r.worst = *std::max_element(times.begin(), times.end());
        std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2),
                         times.end());
        r.median = times[times.size() / 2];
    }
    return r;
}

}  // namespace

int main() {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "paso-generated-level-bench";
    std::filesystem::create_directories(data);
    Files::SetDataFolder(data);
    std::printf("%-8s %-9s %-9s %-6s %-12s %-12s %-10s %-8s\n", "layout", "sections", "frames", "won",
                "worst (us)", "median (us)", "most live", "total");
    for (int layout = 0; layout < 3; ++layout) {
        for (int sections : {3, 6, 12}) {
            const Result r = Run(layout, sections);
            std::printf("%-8d %-9d %-9d %-6s %-12.0f %-12.1f %-10d %-8d\n", layout, r.sections, r.frames,
                        r.won ? "yes" : "no", r.worst, r.median, r.mostLive, r.total);
        }
    }
    std::filesystem::remove_all(data);
    return 0;
}

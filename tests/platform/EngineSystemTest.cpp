#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/EngineSystem.h"

namespace {

using paso::Engine;

// Logs the hooks it receives; at a scene build it also notes whether the old scene is still there,
// which is what a loading frame drawn over the last picture relies on.
class HookLog : public paso::EngineSystem {
public:
    HookLog(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void FrameStart(Engine&) override { log_.push_back(name_ + ".FrameStart"); }
    void Render(Engine&) override { log_.push_back(name_ + ".Render"); }
    void EndOfFrame(Engine&) override { log_.push_back(name_ + ".EndOfFrame"); }
    void BeforeSceneBuild(Engine& engine, const std::string& scene) override {
        log_.push_back(name_ + ".BeforeSceneBuild " + scene +
                       (engine.Find("old") ? " over old" : " over nothing"));
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

struct Rig {
    std::vector<std::string> log;
    Engine engine;
    Rig() {
        engine.AddSystem(std::make_unique<HookLog>(log, "a"));
        engine.AddSystem(std::make_unique<HookLog>(log, "b"));
        engine.RegisterScene("Old", [this](Engine& e) {
            log.push_back("build Old");
            e.CreateObject("old");
        });
        engine.RegisterScene("New", [this](Engine& e) {
            log.push_back("build New");
            e.CreateObject("new");
        });
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
};

// A scene requested during a frame is built after that frame's Render and before its EndOfFrame; the
// hook comes first, every system in the order added, while the old scene still exists.
TEST(EngineSystem, BeforeSceneBuildRunsAfterRenderWhileTheOldSceneStillExists) {
    Rig rig;
    rig.engine.LoadSceneNow("Old");
    rig.Take();
    ASSERT_TRUE(rig.engine.LoadScene("New"));
    rig.engine.Step();
    const std::vector<std::string> expected{
        "a.FrameStart",
        "b.FrameStart",
        "a.Render",
        "b.Render",
        "a.BeforeSceneBuild New over old",
        "b.BeforeSceneBuild New over old",
        "build New",
        "a.EndOfFrame",
        "b.EndOfFrame",
    };
    EXPECT_EQ(rig.Take(), expected);
    EXPECT_EQ(rig.engine.Find("old"), nullptr);
}

// Scenes built at once (the first scene, tools) get the hook too, and a refused name gets none.
TEST(EngineSystem, BeforeSceneBuildForImmediateLoadsOnly) {
    Rig rig;
    struct Case {
        const char* scene;
        std::vector<std::string> expected;
    } cases[] = {
        {"Old", {"a.BeforeSceneBuild Old over nothing", "b.BeforeSceneBuild Old over nothing", "build Old"}},
        {"New", {"a.BeforeSceneBuild New over old", "b.BeforeSceneBuild New over old", "build New"}},
        {"Missing", {}},
    };
    for (const Case& c : cases) {
        rig.engine.LoadSceneNow(c.scene);
        EXPECT_EQ(rig.Take(), c.expected) << c.scene;
    }
    EXPECT_FALSE(rig.engine.LoadScene("Missing"));
    rig.engine.Step();
    for (const std::string& line : rig.Take())
        EXPECT_EQ(line.find("BeforeSceneBuild"), std::string::npos) << line;
}

}  // namespace

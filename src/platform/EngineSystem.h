#pragma once

#include <string>

namespace paso {

class Component;
class Engine;

// A service of the engine (physics, rendering, input, web requests, automation) that takes part in
// the frame. The engine calls the hooks in the order the systems were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Before the physics steps and updates: input, finished web replies.
    virtual void FrameStart(Engine& engine) { (void)engine; }
    // One physics step, after the components' FixedUpdate.
    virtual void FixedStep(Engine& engine, float seconds) {
        (void)engine;
        (void)seconds;
    }
    // After the routines have run: a second chance to deliver replies in the same frame.
    virtual void AfterRoutines(Engine& engine) { (void)engine; }
    virtual void Render(Engine& engine) { (void)engine; }
    virtual void EndOfFrame(Engine& engine) { (void)engine; }
    // Before a scene is built, while the old one is still in place (end of the frame, or at once for
    // LoadSceneNow): building and rasterising a scene's art can take long enough to show a loading frame.
    virtual void BeforeSceneBuild(Engine& engine, const std::string& scene) {
        (void)engine;
        (void)scene;
    }
    // After the components have been told that the application goes to the background (`paused`) or
    // comes back, and after they have been told that it quits.
    virtual void ApplicationPause(Engine& engine, bool paused) {
        (void)engine;
        (void)paused;
    }
    virtual void ApplicationQuit(Engine& engine) { (void)engine; }
    // Just before a component is deleted.
    virtual void OnComponentRemoved(Component& component) { (void)component; }
};

}  // namespace paso

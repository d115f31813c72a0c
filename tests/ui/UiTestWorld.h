#pragma once

#include <memory>

#include "platform/Engine.h"
#include "platform/ui/Input.h"
#include "platform/ui/Renderer.h"

namespace paso::test {

// An engine with a headless renderer and the input service, as the game has them without a display.
struct UiTestWorld {
    explicit UiTestWorld(int width = 960, int height = 540) {
        input = &engine.AddSystem(std::make_unique<Input>());
        renderer =
            &engine.AddSystem(std::make_unique<Renderer>(engine, Renderer::Options{true, width, height}));
    }

    // A press and release at a screen point in one frame, as the automation port clicks.
    void Click(Vector2 at) {
        input->InjectPointerMove(at);
        input->InjectPointerDown(at);
        input->InjectPointerUp(at);
        engine.Step();
    }

    Engine engine;
    Input* input = nullptr;
    Renderer* renderer = nullptr;
};

}  // namespace paso::test

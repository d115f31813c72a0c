#pragma once

#include <memory>
#include <utility>

#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "platform/ui/Renderer.h"

namespace paso::test {

// An engine with a headless renderer and the input service, as the game has them without a display.
struct UiTestWorld {
    explicit UiTestWorld(int width = 960, int height = 540, std::unique_ptr<Clock> clock = Clock::Virtual())
        : engine(std::move(clock)) {
        input = &engine.AddSystem(std::make_unique<Input>());
        renderer =
            &engine.AddSystem(std::make_unique<Renderer>(engine, Renderer::Options{true, width, height}));
    }

    // A press and release at a screen point in one frame, as the automation port clicks: once what
    // lies under the point can take a press (a control that has just appeared ignores presses).
    void Click(Vector2 at) {
        for (int frame = 0; frame < 600; ++frame) {
            const EventSystem* events = engine.FindObjectOfType<EventSystem>();
            GameObject* target = events ? const_cast<EventSystem*>(events)->RaycastObject(at) : nullptr;
            if (!target || events->SecondsUntilReady(*target) <= 0.0f) break;
            engine.Step();
        }
        Tap(at);
    }

    // Lets the guard of controls that have just appeared run out, as a player's first look does.
    void Settle() {
        const int frames = static_cast<int>(EventSystem::pressGuardSeconds * 60.0f) + 1;
        for (int i = 0; i < frames; ++i) engine.Step();
    }

    // The same at once, ready or not: a tap that a child might land at any moment.
    void Tap(Vector2 at) {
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

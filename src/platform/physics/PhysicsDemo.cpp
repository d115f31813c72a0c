#include "platform/physics/PhysicsDemo.h"

#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace paso {

void BuildPhysicsDemo(Engine& engine) {
    if (!engine.GetSystem<PhysicsWorld>()) engine.AddSystem(std::make_unique<PhysicsWorld>());

    GameObject& platform = engine.CreateObject("Platform");
    platform.transform().SetPosition({0.0f, -3.0f, 0.0f});
    platform.AddComponent<BoxCollider2D>().SetSize({16.0f, 0.5f});

    // One column each, dropped from rising heights and slightly turned, so they land on a corner and tip.
    for (int i = 0; i < 8; ++i) {
        GameObject& box = engine.CreateObject("Box" + std::to_string(i));
        box.transform().SetPosition(
            {-3.5f + 1.0f * static_cast<float>(i), 1.0f + 0.9f * static_cast<float>(i), 0.0f});
        box.transform().SetRotation(static_cast<float>(i * 7 % 20) - 10.0f);
        box.AddComponent<Rigidbody2D>();
        box.AddComponent<BoxCollider2D>().SetSize({0.6f, 0.6f});
    }
    // Balls beside the boxes: on the flat platform nothing sets them rolling.
    constexpr float kBallX[] = {-6.0f, -5.0f, 6.0f};
    for (int i = 0; i < 3; ++i) {
        GameObject& ball = engine.CreateObject("Ball" + std::to_string(i));
        ball.transform().SetPosition({kBallX[i], 6.0f, 0.0f});
        ball.AddComponent<Rigidbody2D>();
        ball.AddComponent<CircleCollider2D>().SetRadius(0.3f);
    }
}

}  // namespace paso

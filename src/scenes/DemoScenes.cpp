/*
 * Registers two scenes by name, each with the function that builds it when the scene is loaded.
 * The physics scene sets up a camera, lets the physics demo create its bodies, and then picks a
 * picture for each body by its name.
 */
#include "scenes/DemoScenes.h"

#include <string>

#include "platform/Engine.h"
#include "platform/physics/PhysicsDemo.h"
#include "platform/ui/Camera.h"
#include "platform/ui/SpriteRenderer.h"
#include "scenes/UiDemo.h"

namespace paso::game {

namespace {

void AddSprite(paso::GameObject& object, const std::string& path) {
    auto& sprite = object.AddComponent<paso::SpriteRenderer>();
    sprite.sprite = paso::Sprite{path};
}

// The physics demo's bodies with a picture each; the art is drawn at 100 pixels per world unit,
// the size of the colliders.
void BuildPhysicsDemoScene(paso::Engine& engine) {
    paso::GameObject& camera = engine.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0.0f, 1.0f, -10.0f});
    auto& view = camera.AddComponent<paso::Camera>();
    view.orthographicSize = 6.0f;
    view.backgroundColor = paso::Color::FromBytes(179, 229, 252);

    paso::BuildPhysicsDemo(engine);
    // Runs after the bodies exist and looks at root objects only. The rfind calls with position 0
    // test for a prefix: "Box3" gets the box picture, "BigBox" does not, while "Platform" must
    // match exactly.
    for (const paso::Transform* root : engine.roots()) {
        paso::GameObject& o = root->gameObject();
        const std::string& name = o.name();
        if (name == "Platform") AddSprite(o, "art/demo/platform.svg");
        if (name.rfind("Box", 0) == 0) AddSprite(o, "art/demo/box.svg");
        if (name.rfind("Ball", 0) == 0) AddSprite(o, "art/demo/ball.svg");
    }
}

}  // namespace

void RegisterDemoScenes(paso::Engine& engine) {
    engine.RegisterScene("UiDemo", BuildUiDemo);
    engine.RegisterScene("PhysicsDemo", BuildPhysicsDemoScene);
}

}  // namespace paso::game

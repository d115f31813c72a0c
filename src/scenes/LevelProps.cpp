/*
 * Assembles level props from sprites, trigger colliders and play components, and returns each one
 * ready to use. Positions are local to the given parent, except that a coin is first placed in
 * world space by LevelScreen and then attached. AddSign also builds a dialog through AddDialog,
 * but it finds the canvas by name, so the interface must exist before the signs are added.
 */
#include "scenes/LevelProps.h"

#include <memory>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteRenderer.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "play/Chest.h"
#include "play/DialogPanel.h"
#include "play/DialogTrigger.h"
#include "play/FrictionPuddle.h"
#include "play/SetBush.h"
#include "scenes/AvatarBuilder.h"
#include "scenes/LevelScreen.h"
#include "scenes/ShellSceneKit.h"
#include "shell/MainCanvasController.h"

namespace paso::game {

namespace {

using Controller = AnimatorController;

// A higher pixelsPerUnit draws the picture smaller. The props that stand on the floor pass the
// pivot {0.5, 0}, so their position is the middle of their base.
Sprite Art(const std::string& file, float pixelsPerUnit, Vector2 pivot = {0.5f, 0.5f}) {
    Sprite s{"art/play/" + file};
    s.pixelsPerUnit = pixelsPerUnit;
    s.pivot = pivot;
    return s;
}

GameObject& AddSprite(Engine& engine, Transform* parent, std::string name, Sprite sprite, Vector2 at,
                      int order) {
    GameObject& o = engine.CreateObject(std::move(name), parent);
    o.transform().SetLocalPosition({at.x, at.y, 0});
    auto& renderer = o.AddComponent<SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.sortingOrder = order;
    return o;
}

// Built once and shared by every chest. The tracks address children by the names "Lid" and "Open",
// so AddChest must use the same ones; "Open" is also the trigger's name. No transition leads back,
// so an opened chest stays open.
std::shared_ptr<const Controller> ChestAnimation() {
    static const std::shared_ptr<const Controller> animation = [] {
        Controller c;
        c.parameters = {{"Open", Controller::ParameterType::Trigger, 0.0f}};
        Controller::Layer layer;
        layer.name = "Base";
        Controller::State closed;
        closed.name = "Closed";
        closed.loop = true;
        closed.tracks.push_back({"Lid", Controller::Property::Alpha, {{0, 1}}});
        closed.tracks.push_back({"Open", Controller::Property::Alpha, {{0, 0}}});
        Controller::State open;
        open.name = "Opened";
        open.duration = 0.5f;
        open.tracks.push_back({"Lid", Controller::Property::Alpha, {{0, 1}, {0.2f, 0}}});
        open.tracks.push_back({"Open", Controller::Property::Alpha, {{0, 0}, {0.2f, 1}}});
        open.tracks.push_back({"", Controller::Property::ScaleY, {{0, 1}, {0.15f, 1.2f}, {0.5f, 1}}});
        layer.states = {closed, open};
        layer.transitions = {
            {"Closed", "Opened", {{"Open", Controller::ConditionMode::If, 0}}, std::nullopt}};
        c.layers.push_back(std::move(layer));
        return std::make_shared<const Controller>(std::move(c));
    }();
    return animation;
}

}  // namespace

// The coin is created at a world position, hence the parent's position is added first: a parent at
// (20, 1) and a point (3, 2) give (23, 3). Only the parent's position counts here, not its scale
// or rotation.
GameObject& LevelProps::AddCoin(Engine& engine, Transform* parent, Vector2 at) {
    const Vector3 origin = parent ? parent->position() : Vector3{};
    GameObject& coin = LevelScreen::AddCoin(engine, {origin.x + at.x, origin.y + at.y});
    if (parent) coin.transform().SetParent(parent);
    return coin;
}

// The chest's origin lies on the floor, so the 3 unit high trigger is raised by 1.5 to span from
// the ground to 3 above it.
GameObject& LevelProps::AddChest(Engine& engine, Transform* parent, float x, float ground) {
    GameObject& chest = engine.CreateObject("Chest", parent);
    chest.SetLayer(AvatarBuilder::kPickupLayer);
    chest.transform().SetLocalPosition({x, ground, 0});
    auto& box = chest.AddComponent<BoxCollider2D>();
    box.SetIsTrigger(true);
    box.SetSize({1.6f, 3.0f});
    box.SetOffset({0.0f, 1.5f});
    AddSprite(engine, &chest.transform(), "Lid", Art("chest_closed.svg", 110.0f, {0.5f, 0.0f}), {0, 0}, 4);
    // The open picture starts transparent to match the Closed state, and the animation fades it in
    // as the lid fades out.
    AddSprite(engine, &chest.transform(), "Open", Art("chest_open.svg", 110.0f, {0.5f, 0.0f}), {0, 0}, 4)
        .GetComponent<SpriteRenderer>()
        ->color.a = 0.0f;
    chest.AddComponent<Animator>().SetController(ChestAnimation());
    chest.AddComponent<Chest>();
    return chest;
}

// Needs right greater than left, since the width divides the picture's scale. From 8 to 12 on
// ground 0, the centre is (10, 0.3), the trigger is 4 by 0.6 with its bottom on the ground, and
// the art gets 75 pixels per unit.
GameObject& LevelProps::AddPuddle(Engine& engine, Transform* parent, float left, float right, float ground,
                                  float friction) {
    GameObject& puddle = engine.CreateObject("Puddle", parent);
    puddle.SetLayer(AvatarBuilder::kPickupLayer);
    puddle.transform().SetLocalPosition({(left + right) * 0.5f, ground + 0.3f, 0});
    auto& box = puddle.AddComponent<BoxCollider2D>();
    box.SetIsTrigger(true);
    box.SetSize({right - left, 0.6f});
    puddle.AddComponent<FrictionPuddle>().friction = friction;
    AddSprite(engine, &puddle.transform(), "Mud", Art("puddle.svg", 300.0f / (right - left)), {0, -0.25f}, 4);
    return puddle;
}

GameObject& LevelProps::AddBush(Engine& engine, Transform* parent, float x, float ground) {
    GameObject& bush =
        AddSprite(engine, parent, "Bush", Art("bush_0.svg", 120.0f, {0.5f, 0.0f}), {x, ground - 0.1f}, 3);
    auto& setBush = bush.AddComponent<SetBush>();
    // The variants share one scale and pivot, so swapping one for another keeps the base in place.
    for (int i = 0; i < 3; ++i)
        setBush.bushes.push_back(Art("bush_" + std::to_string(i) + ".svg", 120.0f, {0.5f, 0.0f}));
    return bush;
}

DialogPanel& LevelProps::AddDialog(Transform& canvas, std::string name, std::vector<std::string> sentences) {
    Image& box = UiBuilder::CreateImage(canvas, std::move(name), Sprite{"art/play/dialog_box.svg"},
                                        {1000, 210}, {120, 280});
    // Lets taps through the box to the controls it overlaps.
    box.raycastTarget = false;
    Text& text = UiBuilder::CreateLabel(box.transform(), "Text", "", 48, {920, 170}, {0, 0});
    text.font = Text::kTitleFont;
    text.color = ShellSceneKit::kInk;
    text.alignment = TextAnchor::MiddleCenter;
    auto& dialog = box.gameObject().AddComponent<DialogPanel>();
    dialog.textDisplay = text;
    dialog.sentences = std::move(sentences);
    dialog.typingSpeed = 0.025f;
    dialog.automaticScrolling = true;
    // The listener holds a Ref and checks it, so it does nothing once the dialog is gone.
    const Ref<DialogPanel> self(dialog);
    dialog.onDialogEnd.AddListener([self] {
        if (self) self->Desactive();
    });
    box.gameObject().SetActive(false);
    return dialog;
}

// Without a canvas the sign is still built, but its trigger has no dialog and the sentences are
// dropped.
GameObject& LevelProps::AddSign(Engine& engine, Transform* parent, float x, float ground,
                                std::vector<std::string> sentences, std::string dialogName) {
    GameObject& sign =
        AddSprite(engine, parent, "Sign", Art("sign.svg", 100.0f, {0.5f, 0.0f}), {x, ground}, 3);
    sign.SetLayer(AvatarBuilder::kPickupLayer);
    auto& box = sign.AddComponent<BoxCollider2D>();
    box.SetIsTrigger(true);
    box.SetSize({1.0f, 12.0f});
    auto& trigger = sign.AddComponent<DialogTrigger>();
    if (GameObject* canvas = engine.Find(MainCanvasController::kCanvasName)) {
        // The box draws under the windows and pop-ups that the canvas holds after it.
        DialogPanel& dialog = AddDialog(canvas->transform(), std::move(dialogName), std::move(sentences));
        dialog.transform().SetSiblingIndex(0);
        trigger.dialog = dialog;
    }
    return sign;
}

}  // namespace paso::game
